// The width in points of each column of a table, against the current text width (contentW):
// from the grid, else the first row's preferred cell widths, else an equal split; then the
// table's preferred percentage width, or, without a grid, its preferred width in twips; then,
// unless the layout is fixed, the overflow and stretch rules (the cells' own widths are not
// stretched), width moved from roomy columns to columns whose longest word does not fit, and
// for automatic tables a split by the cells' minimum and maximum content widths.
//
// The result is the caller's; the adjustments change the list in place. Every width is finite
// and at least 0, and the widths add up to at most limits::kMaxTableLengthPt.
#pragma once

#include <utility>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The widths of n columns (n: the largest number of cells in a row).
std::vector<double> resolveColumnWidths(renderer& r, int n, const model::Table& t);

// Moves width from columns with more than 8 points to spare to columns narrower than their
// widest word (minimum content width), without changing the total.
void distributeAutofitSlack(renderer& r, std::vector<double>& widths, const model::Table& t);

// Splits the total width by the cells' minimum and maximum content widths (tables with at least
// two columns and no nested table, picture or chart in any cell), without changing the total.
void twoPassTableAutofit(renderer& r, std::vector<double>& widths, const model::Table& t);

// The minimum (widest word; with NoWrap the widest line) and maximum (widest line) content
// widths of a cell's paragraphs, 8 points of margin included. Nested tables are ignored; note
// references met on the way are not queued, and what the cell's fields count is put back.
std::pair<double, double> cellMinMaxWidth(renderer& r, const model::TableCell& cell);
double cellMinWidth(renderer& r, const model::TableCell& cell);

}  // namespace tessaro::render
