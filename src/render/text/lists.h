// List markers: the number or bullet of a list paragraph, and the counters behind them.
//
// Counters live in the renderer (r.numbering.counters) for the whole pass, one map of levels
// per numbering instance (w:num), and are never reset by sections, stories or tables. Each
// resolved marker counts its item; measuring that resolves markers puts the counters back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// What a list paragraph shows before its text.
struct listMarker {
    std::string text;                             // the label; empty for no marker
    std::shared_ptr<const image::Picture> image;  // a picture bullet, or null
    model::RunProps props;                        // the marker's run properties
    std::string fontFamily;                       // the bullet font key, or empty
    model::Alignment jc = model::Alignment::Left;  // marker justification
    double leftIndent = 0;                        // points
    double hanging = 0;  // points; negative for a first-line indent (the marker has no column)
    // Whether the level gives the left indent and the hanging indent itself (else they are
    // the defaults): a list paragraph's style gives what its level does not.
    bool leftGiven = false;
    bool hangingGiven = false;
    model::ListSuffix suff = model::ListSuffix::Tab;  // what follows the marker
};

// The marker of a list item at `level` of numbering instance `numID`, counting the item: the
// level's counter is raised by 1 (or starts at the instance's start override, else the level's
// start), deeper levels restart as their w:lvlRestart says (by default after any item of a
// higher level), and the label is built from the level text. A picture bullet whose picture
// was decoded is given instead of a label. Indents the level's w:ind leaves out default to 36
// points left and 18 hanging (so do a left of 0 and a hanging indent under 2 points not marked
// as given); a level's first-line indent is a negative hanging one, and the suffix "nothing"
// leaves no marker column. Bullets written in the Symbol and Wingdings
// fonts (their bytes, or private-use codes) are given as the Unicode shapes they stand for.
// An empty marker, counting nothing, when the reference names no numbering instance,
// abstract numbering or level.
listMarker resolveListMarker(renderer& r, int numID, int level);

// Where the marker `pm`, `width` wide, starts: by its justification in its column, the column's
// start side its left edge, or its right edge in a right-to-left paragraph. A marker wider than
// its column runs from that side towards the text.
double markerLeft(const pendingMarker& pm, double width);

// How far the first line's text must move away from the marker `pm` (followed by a space unless
// `suff` is Nothing) so that it starts beside it instead of under it; 0 when the marker ends
// before `textStart`, the left edge of the text, or its right edge in a right-to-left
// paragraph. A marker wider than its column, or one without a column, would otherwise be drawn
// over the text. Left to right, a marker without a column followed by a tab moves the text to
// the next tab stop past it (nextTabAfterWithAlign, from r.page.marL) when there is one.
double markerOverlap(renderer& r, const pendingMarker& pm, model::ListSuffix suff,
                     double textStart);

// The label of a level: a "bullet" (or formatless) level shows its text as written ("•" when
// empty); otherwise each "%1".."%9" of the text ("%1." when empty) becomes the count of that
// level in the level's number format ("decimal" for all with w:isLgl; nothing for the levels
// above this one with hideParent); a "none" level without text shows nothing. A label longer
// than limits::kMaxNumberLabelBytes is cut, and `cut` set.
std::string formatLevelTextAt(const std::map<int, model::NumLevel>& levels,
                              const std::map<int, std::int64_t>& counters, int level,
                              const model::NumLevel& def, bool* cut = nullptr);

}  // namespace tessaro::render
