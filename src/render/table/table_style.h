// Carrying a table's style and default cell margins into its cells before it is drawn: the
// style's run properties and conditional formats (first and last row and column, bands,
// corner cells, the formats that rows and cells mark themselves) into the runs, the cell
// backgrounds and the cell edges; the default margins into the cells' own margins.
//
// Both operations write into the cells they are given: the table drawing's own copy
// (table_prepare.h), never the document's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Where a cell stands in its table, as the conditional formats see it.
struct cellPlace {
    std::size_t row = 0;         // index of the cell's row
    std::size_t rows = 0;        // rows of the table
    std::size_t headerRows = 0;  // leading rows the first-row format covers (see headerRowsOf)
    std::size_t cell = 0;        // index of the cell in its row
    std::size_t cells = 0;       // cells of the row
};

// The leading rows that the first-row format covers when the look turns it on: the first row,
// and when it is a header row (w:tblHeader), the header rows that follow it without a gap (the
// rows repeated on every page); 0 when the look is off.
std::size_t headerRowsOf(const model::Table& table);

// The condition names that apply to a cell, in order; later names win over earlier ones and a
// name may repeat: horizontal band, vertical band, the first and last row and column and the
// four corners as the look asks, then the row's and the cell's own cnfStyle flags.
// Bands count the body only, in groups of the band size (at least 1): rows after the header
// rows and before a last row that the look sets apart (in a table of 2 rows or more, unless
// NoHBand), and cells (not grid columns) after a first and before a last column that the look
// sets apart (in a row of 2 cells or more, unless NoVBand).
std::vector<std::string_view> matchingConditions(const model::TableLook& look,
                                                 const cellPlace& at, std::int64_t rowBandSize,
                                                 std::int64_t colBandSize,
                                                 const model::CnfStyle& rowCnf,
                                                 const model::CnfStyle& cellCnf);

// Applies the table's style (looked up by StyleID in the document's table styles) to every
// cell: nothing when the style is named but not found, or when no style is named and the table
// has no shading. Bands are the table's band sizes, else the style's. Per cell, the formats of
// the matching conditions are accumulated (run properties merged, set edges and non-empty
// shading replacing earlier ones); a condition the style has no format for adds nothing. The
// cell keeps its own shading and set edges, and otherwise takes the accumulated ones (shading:
// then the table's). Every run of the cell's paragraphs becomes style run properties <
// accumulated properties < its own: the paragraph is replaced by a copy with those runs, and
// `sources` leads from the copy to the paragraph it replaced (or to that one's own source).
// Nested tables are left for their own drawing.
void applyTableStyleToCells(const renderer& r, model::Table& table,
                            std::map<const model::Paragraph*, const model::Paragraph*>& sources);

// Fills each cell margin that is 0 with its row's default: the table's DefaultCellMargins, each
// side replaced by the row's exception margin when that is given and not 0. A row whose four
// defaults are 0 is left alone. (A margin still 0 is drawn as 4 points.)
void applyDefaultCellMargins(model::Table& table);

}  // namespace tessaro::render
