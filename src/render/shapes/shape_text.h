// The text shown inside a vector shape: rich text-box blocks (TextBoxBlocks), VML WordArt
// (TextBox with WordArt) or plain text (TextBox), in that order of preference.
//
// Shape text has its own small layout, separate from the paragraph layout of the pages:
// greedy word wrapping with the runs' fonts, pictures and shapes (text boxes among them)
// standing in the lines, a bullet for list paragraphs, left, centred and right lines, and
// tables shown as a grid of cut cell texts. What does not fit is cut off at
// the bottom. Sizes that are not given use the default font size (11 when that is not
// positive); a line is 1.2 x its largest size high. Nothing here throws: a font the writer
// refuses leaves its text out.
#pragma once

#include <string_view>

#include "model/document.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// Blocks are drawn this far inside the text area on every side.
inline constexpr double kShapeBlockPadding = 2;

// Draws the shape's text into its box: WordArt (without blocks) into the whole box, else into
// the text area, the box less the insets (each inset not given takes its default: 7.2 left and
// right, 3.6 top and bottom), nothing when it is empty. With TextAnchor Bottom or Center and
// content lower than the area, the text starts that much lower (all of it, or half of it);
// otherwise at the area's top. Blocks count as measureShapeBlocks lays them out, padding
// included, so that bottom-anchored blocks keep their last line; plain text by
// predictShapeContentHeight.
void drawShapeBoxContent(renderer& r, const model::VMLShape& shape, const shapeBox& b);

// The height the shape's text is expected to take in an area `width` wide (a rough forecast
// from byte counts, not a layout): with blocks, per paragraph 1.2 x the default size times
// (trunc(S / width) + 1) lines, S being the sum over its runs of size x bytes x 0.45 (width
// 100 when not positive), and 1.2 x the default size per other block; without blocks,
// 1.2 x the default size per line of TextBox (0 when empty).
double predictShapeContentHeight(const renderer& r, const model::VMLShape& shape, double width);

// Plain text: one text cell in the regular font ("doc") at the default size, black, centred
// in the area but at least 2 pt in from its left and top. Line feeds do not break it.
void stampShapeText(renderer& r, std::string_view text, const shapeBox& area);

// WordArt: the text in the regular font in FillColor (dark red "C00000" when empty or
// "auto"), blended with white by FillOpacity when it has one. Fitted to the shape or path, it
// is stretched over the area: its advance across the width, a capital's height (0.72 x the
// size) down the height, its baseline on the bottom; else centred at 1.6 x the default size
// (6 to 96 pt). Leaves black text in the regular font at the default size behind.
void stampWordArtText(renderer& r, const model::VMLShape& shape, const shapeBox& area);

// Blocks within the area less 2 pt on every side, in order while room is left: paragraphs
// wrapped by drawShapeParagraph, tables summed up by drawShapeTableSummary; nothing inside
// limits::kMaxShapeTextNesting text boxes laid out around it. The first line
// of the first paragraph is drawn even when it passes the bottom: the box was sized by
// another layout's fonts, and cutting it would leave the box empty.
void stampShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area);

// The height stampShapeBlocks takes for all of `blocks` in a text area `width` wide, its
// padding above and below included: a layout without drawing, so it counts each line as
// drawing would.
double measureShapeBlocks(renderer& r, const model::Blocks& blocks, double width);

// One paragraph from `top` within [left, right], cut at `bottom`: words (run texts cut after
// every space and tab; field codes and markers left out), a "• " first word for a list
// paragraph, greedy lines, each line placed by the paragraph's alignment. A picture or shape
// run stands in its line as one box of its size (narrowed to the width, a shape grown by
// autoFitHeight), drawn with its bottom on the line's baseline; text cells of one line share
// that baseline, 0.8 x their size below their top, and a line is as high as its tallest item
// above the baseline plus 0.4 x its largest text size (1.2 x the size for a line of text
// alone). A line that would pass `bottom` ends the paragraph. Returns the new top (after
// SpacingAfter when the whole paragraph fit; one default line lower for a paragraph without
// words).
double drawShapeParagraph(renderer& r, double left, double top, double right, double bottom,
                          const model::Paragraph& p);

// A table as a grey grid of as many equal columns as its widest row, rows 1.4 x the default
// size high while they fit, each cell showing its paragraphs' text at 0.85 x the default size,
// cut to trunc(0.25 x (column width - 4)) characters ending in "…". Returns the bottom of the
// last row drawn (`top` when none).
double drawShapeTableSummary(renderer& r, double left, double top, double right, double bottom,
                             const model::Table& t);

// The width of `text` in the run's font, 0 when that font cannot be set. Leaves the run's font
// current.
double measureRunText(renderer& r, std::string_view text, const model::RunProps& props);

}  // namespace tessaro::render
