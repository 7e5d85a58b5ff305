// Tables: column widths, cell measuring and drawing.
#pragma once

#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the table; afterwards cursorY is below it. Writes what it works out (styles, merges,
// border picks) into the document's shared rows and cells. Throws the first cell error.
void drawTable(renderer& r, const model::Table& t);

// Column widths (points) for a table of n grid columns inside contentW.
std::vector<double> resolveColumnWidths(renderer& r, int n, const model::Table& t);

// Height of a cell's content laid out at `width` points.
double measureCell(renderer& r, const model::TableCell& cell, double width);

}  // namespace tessaro::render
