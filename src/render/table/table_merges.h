// Merged cells and the edges neighbouring cells share, settled before a table is drawn:
// horizontal merges folded into the cell they continue, each shared edge reduced to the one
// line that wins, vertical merges marked so that no line is drawn inside a merged block, and the
// first cell of each vertical merge told the height of the whole block.
//
// Every operation writes into the rows and cells it is given, which are the document's own
// (tables are copied with their rows shared); doing it again gives the same result. Cells are
// matched across rows by start column (the spans of the cells before them, GridBefore not
// counted); cells whose start columns differ are never compared, even when they overlap.
#pragma once

#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Folds every cell whose HMerge is "continue" into the cell before it in its row (that cell's
// span grows by the continuing cell's span; the continuing cell and its content go). A
// "continue" cell that starts its row stays a cell.
void resolveHMerge(model::Table& table);

// Settles the edges neighbouring cells share: first every pair side by side in every row
// (right edge against left edge), then every pair above and below with the same start column
// (bottom edge against top edge). Both cells get the winning edge (pickBorder).
void resolveAdjacentBorders(model::Table& table);

// The edge drawn where two edges meet: an edge styled "none" or "nil" gives way to the other,
// an unset edge gives way to the other, then the wider one wins, then the one of lower colour
// weight; a full tie keeps `a`.
const model::BorderEdge& pickBorder(const model::BorderEdge& a, const model::BorderEdge& b);

// The sum of the red, green and blue values of a six-digit hexadecimal colour (a character that
// is no hexadecimal digit counts 0 in its place); 0 for empty, "auto" or any other length.
int borderColorWeight(std::string_view color);

// Sets SuppressBottomBorder on every cell that starts or continues a vertical merge which the
// cell below it (same start column, next row) continues.
void resolveVMerge(model::Table& table);

// Sets MergedHeightPt on the first cell of every vertical merge: the predicted heights of its
// row and of the following rows that continue it at the same start column.
void populateMergedHeights(renderer& r, model::Table& table, const std::vector<double>& widths);

}  // namespace tessaro::render
