// Carrying a table's style and default cell margins into its cells before it is drawn: the
// style's run properties and conditional formats (first and last row and column, bands,
// corner cells, the formats that rows and cells mark themselves) into the runs, the cell
// backgrounds and the cell edges; the default margins into the cells' own margins.
//
// Both operations write into the cells they are given. The table drawing hands them its
// working copy, whose rows and cells are the document's own, so the results stay in the
// document; running them again gives the same result.
#pragma once

#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The condition names that apply to cell j of row i, in order; later names win over earlier
// ones and a name may repeat: horizontal band (table of 2 rows or more, unless NoHBand), vertical
// band (row of 2 cells or more, unless NoVBand), the first and last row and column and the four
// corners as the look asks, then the row's and the cell's own cnfStyle flags. Bands count rows
// and cells (not grid columns) from 0 in groups of the band size (at least 1).
std::vector<std::string_view> matchingConditions(const model::TableLook& look, std::size_t i,
                                                 std::size_t j, std::size_t rows,
                                                 std::size_t cells, std::int64_t rowBandSize,
                                                 std::int64_t colBandSize,
                                                 const model::CnfStyle& rowCnf,
                                                 const model::CnfStyle& cellCnf);

// Applies the table's style (looked up by StyleID in the document's table styles) to every cell:
// nothing when the style is named but not found, or when no style is named and the table has no
// shading. Per cell, the formats of the matching conditions are accumulated (run properties
// merged, set edges and non-empty shading replacing earlier ones); a look condition the style
// has no format for makes the runs bold. The cell keeps its own shading and set edges, and
// otherwise takes the accumulated ones (shading: then the table's). Every run of the cell's
// paragraphs becomes style run properties < accumulated properties < its own. Nested tables
// are left for their own drawing.
void applyTableStyleToCells(renderer& r, model::Table& table);

// Fills each cell margin that is 0 with its row's default: the table's DefaultCellMargins, each
// side replaced by the row's exception margin when that is given and not 0. A row whose four
// defaults are 0 is left alone. (A margin still 0 is drawn as 4 points.)
void applyDefaultCellMargins(model::Table& table);

}  // namespace tessaro::render
