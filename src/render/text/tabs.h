// Tab stops with their alignments and leaders, bar tabs, and drop caps.
//
// Tab positions are offsets from the x at which the line is drawn (the paragraph's left edge
// less the first line's hang, or a float band's edge, for left-aligned and justified lines;
// the aligned start for centred and right-aligned lines), never from the page margin. The
// paragraph's stops are r.para.activeTabs, ascending by position, which paragraph layout sets
// for the duration of the paragraph.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// The tab stop a tab at `offset` (points from the line's start x) moves to.
struct tabStopHit {
    model::TabLeader leader = model::TabLeader::Unset;
    model::TabKind alignment = model::TabKind::Unset;
    bool found = false;     // false: no stop applies, the tab advances by its own width
    double position = 0;    // points from the line's start x
};

// The first active stop that is not a bar tab and lies more than 0.5 pt beyond `offset`;
// without one, the next default stop (every DefaultTabStopTwips, 36 pt when the document sets
// none), found only when it lies within the content width, with no leader or alignment.
// `props` is not used.
tabStopHit nextTabAfterWithAlign(const renderer& r, double offset, const model::RunProps& props);

// How far the text after the tab atom atoms[tab] starts left of a stop of `alignment`: the
// width of the atoms up to the next tab, line break or the line's end for Right; half of it
// for Center; for Decimal the width up to the first decimal symbol (the document's, "."
// when it sets none) in a word of that text, or the whole width when there is none; 0 for every
// other alignment. Measures the word in its own font and leaves the writer's font as it found
// it (a font the writer refuses measures in the font found).
double tabAlignmentLead(renderer& r, std::span<const atom> atoms, std::size_t tab,
                        model::TabKind alignment);

// Where the text after the tab atom atoms[tab] starts when the tab stands at `offset` (both
// points from the line's start, measured in reading order): a positional tab's place; else the
// next stop (nextTabAfterWithAlign) less its alignment lead (tabAlignmentLead), never before
// `offset`; else `offset` plus the tab's own width. `leader` is the stop's leader.
struct tabJump {
    double to = 0;
    model::TabLeader leader = model::TabLeader::Unset;
};
// A positional tab is measured from the text box's left edge, `boxLeft` from the line start
// (a hanging or indented line starts right of it), and the text after a right-aligned one
// ends at its position.
tabJump tabJumpAt(renderer& r, std::span<const atom> atoms, std::size_t tab, double offset,
                  double boxLeft = 0);

// Draws the active bar tabs as 0.5 pt black vertical lines from y to y + height, each at
// lineStart + its position, or, `fromRight` (a right-to-left line, whose start is its right
// end), at lineStart - its position.
void drawBarTabsForLine(renderer& r, double lineStart, double y, double height,
                        bool fromRight = false);

// Fills the gap from x1 to x2 on `baseline` with a tab leader: Heavy is a 1.5 pt black rule;
// Dot, Hyphen, MiddleDot and Underscore repeat their character from x1 while whole
// characters fit, in the font of `props` at its size (`defaultSize` when it has none); any
// other leader, and a gap under 4 pt, draws nothing. Drawing failures are not reported.
void drawTabLeader(renderer& r, model::TabLeader leader, double x1, double x2, double baseline,
                   double defaultSize, const model::RunProps& props);

// A new run list whose first letter is a drop cap of `lines` lines (3 when below 2): the first
// run with text is split after its first character into a bold run of that character sized
// 0.9 x lines x the run's size (11 pt when it has none) and a run of the rest (possibly
// empty). With `keepSetSize`, a letter whose run already has a size keeps it: the authoring
// applications write a drop cap as the letter alone in a framed paragraph, already at its
// final size. The input is not changed; without a run with text it is returned as it is.
std::vector<model::Run> applyDropCap(renderer& r, const std::vector<model::Run>& runs, int lines,
                                     bool keepSetSize = false);

}  // namespace tessaro::render
