// Drawing a table block: the table subsystem's entry for the section loop, the placement of
// headers and footers, and cells holding nested tables.
//
// A drawing works on a copy of the Table with rows and cells of its own (table_prepare.h), and
// keeps what it works out (style properties, shading and edges, default margins, folded
// horizontal merges, settled shared edges, merge marks and merged heights) to itself: the
// document is never written, and every drawing starts from it afresh. Lengths are PDF points,
// y down.
#pragma once

#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the table from cursorY within marL and contentW, and leaves cursorY below its last row
// (a floating table that stays on its page leaves cursorY where it was and sets the float band
// beside, above or below which the following lines go). In order: prepares the cells (style, default
// margins, merges, shared edges), works out the column widths, places the table (alignment,
// indent or floating position; right-to-left tables show their cells in reverse order), and
// draws the rows, turning pages between rows and repeating the leading header rows on each new
// page. While it draws, fields.tableCtx names the table, row and cell being drawn. Everything
// it changes on the renderer (marL, contentW, activeTableSpacing, fitTextScale,
// fields.tableCtx, drawing.merges, drawing.paragraphSources) is put back on every way out;
// throws the first error of a cell's content.
void drawTable(renderer& r, const model::Table& t);

// Draws one row from cursorY at the column widths and leaves cursorY at its bottom; a hidden
// row draws nothing. The row is never split, except one taller than a page's text area, whose
// cells then run on over the following pages. Throws the first error of a cell's content,
// with the renderer put back as it was before the row (cursorY aside).
void drawRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row);

// The factor that squeezes the widest paragraph of the blocks (each run's text measured in its
// own font at its size) into `width`: 1 when it fits, when it is empty or the width is not
// positive. Leaves the writer's font as the last measurement set it.
double computeFitTextScale(renderer& r, const model::Blocks& blocks, double width);

}  // namespace tessaro::render
