// Operations that text layout calls and that belong to neighbouring stages: field results,
// revision display, list markers, drop caps, tab stops and leaders, bidirectional text,
// hyphenation, run decorations, headings, frames and floating objects, cell measuring and the
// vector-shape drawer. Each is declared here with the contract layout relies on; until its
// stage lands, an interim version (pending_*.cpp) keeps text flowing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docx/types.h"
#include "render/atoms.h"
#include "render/renderer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// ---- fields and revisions ------------------------------------------------------------------

// The runs with every field run sequence replaced by its result runs (computed or cached).
std::vector<docx::Run> flattenFields(const std::vector<docx::Run>& runs, fieldVars vars);
// The runs as the revision display shows them (accepted view unless revisions are shown).
std::vector<docx::Run> applyRevisionPolicy(const renderer& r, std::vector<docx::Run> runs);

// ---- lists, drop caps, headings ------------------------------------------------------------

struct listMarker {
    std::string text;
    std::shared_ptr<const image::Picture> image;
    docx::RunProps props;
    std::string fontFamily;
    std::string jc;
    double leftIndent = 0;  // points
    double hanging = 0;     // points
};
// The marker of a list item (and counts the item); an empty marker when the reference names
// no numbering or level.
listMarker resolveListMarker(renderer& r, int numID, int level);

// A new run list with the drop cap applied; the input is not changed.
std::vector<docx::Run> applyDropCap(renderer& r, const std::vector<docx::Run>& runs, int lines);

// The outline title of a heading paragraph (empty for body text) and its level (1..9).
std::string headingTitle(const renderer& r, const docx::Paragraph& p);
int outlineLevelFromStyle(const renderer& r, const docx::Paragraph& p);

// ---- tabs ----------------------------------------------------------------------------------

struct tabStopHit {
    std::string leader;
    std::string alignment;
    bool found = false;
    double position = 0;  // points from the line's start x
};
tabStopHit nextTabAfterWithAlign(const renderer& r, double offset, const docx::RunProps& props);
void drawBarTabsForLine(renderer& r, double lineX, double y, double height);
void drawTabLeader(renderer& r, const std::string& leader, double x1, double x2, double baseline,
                   double defaultSize, const docx::RunProps& props);

// ---- bidirectional text and hyphenation ----------------------------------------------------

// The word's characters in visual order (paragraph level right-to-left when `rtl`).
std::string reorderBidi(const std::string& text, bool rtl);
// Arabic letters replaced by their contextual presentation forms.
std::string shapeArabic(const std::string& text);
// Byte offsets into the UTF-8 text where a hyphen may stand; empty when none.
std::vector<std::size_t> hyphenateForLang(const std::string& text, const std::string& lang);

// ---- run decorations -----------------------------------------------------------------------

void drawUnderline(renderer& r, double x, double baseline, const atom& a);
void drawEmphasisMark(renderer& r, double x, double baseline, const atom& a);
void drawRunTextBorder(renderer& r, const std::string& style, const std::string& color,
                       const std::string& art, double width, double x, double top, double w,
                       double h);

// ---- tracked-change marks ------------------------------------------------------------------

void drawRevisionChangeBar(renderer& r, double top, double bottom);
void drawPrChangeBadge(renderer& r, const std::string& letter, const docx::PrChange& change,
                       double top);

// ---- frames and floating objects -----------------------------------------------------------

// Draws a paragraph with text-frame properties; throws the paragraph's drawing error.
void drawFrame(renderer& r, const docx::Paragraph& p);
void drawFloatingShapeBehind(renderer& r, const atom& a);
void drawFloatingShapeWithWrap(renderer& r, const atom& a);
// For a line starting at y with left edge x and width w: the narrowed edge and width beside
// the float band, when the band covers y.
struct bandAdjust {
    bool applied = false;
    double x = 0;
    double w = 0;
};
bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w);

// ---- tables --------------------------------------------------------------------------------

// Column widths (points) for a table of n grid columns inside contentW.
std::vector<double> resolveColumnWidths(renderer& r, int n, const docx::Table& t);
// Estimated height of a cell's content at the given width.
double measureCell(renderer& r, const docx::TableCell& cell, double width);

// ---- shapes --------------------------------------------------------------------------------

// Draws the vector shape into the box with top-left (x, y); nothing for a box of zero or
// negative size.
void drawVMLShape(renderer& r, const docx::VMLShape& shape, double x, double y, double w, double h);

}  // namespace tessaro::render
