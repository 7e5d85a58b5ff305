// Predicted heights of cells, rows and nested tables, worked out without drawing. Rows are
// placed whole, so the table drawing needs each row's height before it draws the row. A cell's
// paragraphs are measured as they are drawn (measureParagraphIn: the same line filler at the
// width the cell's content is laid out at), so a row is as tall as what it holds.
//
// Measuring changes nothing that outlives it: the line rule, the pending notes, contentW and
// what building a paragraph's atoms counts (list numbers, SEQ, AUTONUM and LISTNUM counters,
// SET variables, the merge position) are put back on every way out, so a cell measured for
// // its column width, its row height or a floating table's place counts once, when it is drawn.
// A table is measured as it is drawn: prepared (table_prepare.h), on a copy of its own.
#pragma once

#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The height of the cell's content at the cell's full width w, its top and bottom margins
// included: each paragraph at the width inside the left and right margins and its own left
// indent, under its own line rule, with its spacing before and after; each nested table at that
// width; the empty paragraph that closes the cell after a nested table (closesCellAfterTable)
// not at all. A margin of 0 counts as 4 points, as the drawing lays it out.
double measureCell(renderer& r, const model::TableCell& cell, double w);

// The height of a table nested in a cell whose content is w wide: the sum of its rows'
// predictions, at widths worked out against w, the table prepared as drawing prepares it
// (vertical merges and cell spacing play no part).
double measureNestedTable(renderer& r, double w, const model::Table& t);

// A row's height at the column widths: the tallest cell (cells counted from column 0,
// continuations of vertical merges measuring 0), at least 1.4 x the default font size unless
// every cell hides its mark or continues a merge, then the row's height rule ("exact" sets it,
// "auto" leaves it, anything else makes it a minimum). Hidden rows are predicted like others.
double predictRowHeight(renderer& r, const std::vector<double>& widths, const model::TableRow& row);

// A row height after the row's height rule: h is the content's height.
double applyRowHeightRule(const model::TableRow& row, double h);

// The row's minimum height: 1.4 x the default font size, or 0 when the row has cells and every
// one of them hides its end mark or continues a vertical merge.
double rowMinimumHeight(const renderer& r, const model::TableRow& row);

}  // namespace tessaro::render
