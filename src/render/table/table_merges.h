// Merged cells and the edges neighbouring cells share, settled before a table is drawn:
// horizontal merges folded into the cell they continue, each shared edge reduced to the one
// line that wins, vertical merges marked so that no line is drawn inside a merged block, and the
// first cell of each vertical merge told the height of the whole block.
//
// The folds and edge picks write into the rows and cells they are given: the table drawing's
// own copy (table_prepare.h), never the document's. The vertical merges are kept beside it, in
// a record the drawing owns. Cells are matched across rows by start column (the spans of the
// cells before them, GridBefore not counted); cells whose start columns differ are never
// compared, even when they overlap.
#pragma once

#include <map>
#include <set>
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

// What a table drawing knows of its vertical merges, by cell of the table it draws.
struct verticalMerges {
    // Cells that start or continue a vertical merge which the cell below them (same start
    // column, next row) continues: their bottom edge lies inside the merged block.
    std::set<const model::TableCell*> openBottom;
    // The first cell of each vertical merge -> the predicted height of the whole block.
    std::map<const model::TableCell*, double> blockHeight;
};

// The cells whose bottom edge is inside a vertical merge (verticalMerges::openBottom).
std::set<const model::TableCell*> resolveVMerge(const model::Table& table);

// The height of every vertical merge, by its first cell: the predicted heights of its row and
// of the following rows that continue it at the same start column.
std::map<const model::TableCell*, double> mergedHeights(renderer& r, const model::Table& table,
                                                        const std::vector<double>& widths);

// Whether the edges drawn for `cell` leave out its bottom, and the height its content is laid
// out in when it starts a vertical merge of row height h (h itself otherwise), for the table
// being drawn (renderer::drawing.merges; none outside a table drawing).
bool bottomInsideMerge(const renderer& r, const model::TableCell& cell);
double mergedBlockHeight(const renderer& r, const model::TableCell& cell, double h);

}  // namespace tessaro::render
