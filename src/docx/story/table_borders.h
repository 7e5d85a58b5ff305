// Which edge every cell of a table has, settled once when the table has been read: the table
// style's table borders go under the table's own, then every cell edge the cell left empty
// takes the table's edge for its place (outer edges on the table's outline, inside edges
// elsewhere, a row's exception borders standing in for the table's on that row).
//
// An edge is empty when BorderEdge::Has is false; an edge styled "nil" or "none" is not empty
// and is never replaced. Conflicts between neighbouring cells are settled when the table is
// drawn, not here.
#pragma once

#include "docx/parse_state.h"

namespace tessaro::docx {

// Edge by edge, `over`'s edge where it is set, else `base`'s.
model::TableBorders mergeTableBorders(const model::TableBorders& base, const model::TableBorders& over);

// Fills the empty Top, Bottom, Left and Right edges of every cell from the table's Borders (or,
// on a row with exception borders, from those laid over the table's). Rows count from the first
// of Rows whatever their kind; columns are counted by cell spans (GridSpan, at least 1) from the
// first cell, GridBefore not counted; a cell is on the right outline once its columns reach the
// grid's last one, or, when the grid is empty, when it is its row's last cell. Diagonals and merges play no part. Nothing
// changes when the table has no borders and no row has exception borders.
void propagateTableBorders(model::Table& table);

}  // namespace tessaro::docx
