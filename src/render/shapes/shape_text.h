// The text shown inside a vector shape: rich text-box blocks (TextBoxBlocks), VML WordArt
// (TextBox with WordArt) or plain text (TextBox), in that order of preference.
//
// Paragraphs of rich text boxes are laid out by the paragraph layout of the pages (the same
// line filler, list markers, line rules and pictures and shapes standing in the lines), with
// two differences: a word wider than the box is set whole on a line of its own, and lines that
// start below the box's bottom are cut off. Tables are shown as a grid of cut cell texts.
// Sizes that are not given use the default font size (11 when that is not positive).
#pragma once

#include <string_view>

#include "model/document.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// Draws the shape's text into its box: WordArt (without blocks) into the whole box, else into
// the text area, the box less the insets (each inset not given takes its default: 7.2 left and
// right, 3.6 top and bottom), nothing when it is empty. With TextAnchor Bottom or Center and
// content lower than the area, the text starts that much lower (all of it, or half of it);
// otherwise at the area's top. Blocks count as measureShapeBlocks lays them out, so that
// bottom-anchored blocks keep their last line; plain text by predictShapeContentHeight.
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

// Blocks within the area, in order while room is left: paragraphs by the paragraph layout
// (no page turns, words wider than the area kept whole), tables summed up by
// drawShapeTableSummary; nothing inside limits::kMaxShapeTextNesting text boxes laid out around
// it. A line is drawn when its top lies above the area's bottom, even when it ends below it,
// and the first line always: the box was sized by another layout's fonts, and cutting what
// starts inside it would lose text the author saw.
void stampShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area);

// The height stampShapeBlocks takes for all of `blocks` in a text area `width` wide: a layout
// without drawing, so it counts each line as drawing does.
double measureShapeBlocks(renderer& r, const model::Blocks& blocks, double width);

// A table as a grey grid of as many equal columns as its widest row, rows 1.4 x the default
// size high while they fit, each cell showing its paragraphs' text at 0.85 x the default size,
// cut to trunc(0.25 x (column width - 4)) characters ending in "…". Returns the bottom of the
// last row drawn (`top` when none).
double drawShapeTableSummary(renderer& r, double left, double top, double right, double bottom,
                             const model::Table& t);

}  // namespace tessaro::render
