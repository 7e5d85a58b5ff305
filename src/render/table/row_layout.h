// One table row laid out for drawing: which cells are drawn, at which columns, how tall the
// row is predicted to be, and where each cell's box lies once the row's top is known. Shared by
// the drawing of ordinary rows (table_row.cpp) and of rows taller than a page (tall_row.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "render/table/cell_geometry.h"

namespace tessaro::render {

// A cell of the row that is drawn (cells from the column count on are neither measured nor
// drawn).
struct placedCell {
    model::TableCell* cell = nullptr;  // never null
    std::int64_t col = 0;              // the grid column it starts at, GridBefore counted
    double width = 0;                  // the widths of the columns it covers
    double measured = 0;               // predicted height (measureCell); 0 for a continuation
    double x = 0;                      // left edge, without spacing (set by placeRow)
};

// The grid columns skipped before the first or after the last cell: only their top and bottom
// edges are drawn, those of the row's first (or last) cell.
struct phantomCell {
    double x = 0;
    double width = 0;
    model::CellBorders borders;
};

struct rowLayout {
    std::vector<placedCell> cells;
    std::vector<phantomCell> phantoms;
    double height = 0;   // predicted row height, after the height rule
    double spacing = 0;  // cell spacing: each box is inset by it on all four sides
    bool exact = false;  // an exact height: cell content is clipped to the box
};

// Measures the row's cells at the column widths (steps of the row drawing before any room is
// made) and works out its predicted height and spacing (a spacing held to the length bound is
// noted in the pass's log). Positions are left for placeRow.
rowLayout measureRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row);

// Sets the cells' and phantom cells' x from the current marL (and contentW, for a row aligned
// in a wider text box), once the page flow has made room for the row. A space before the first
// cell (wBefore) held to the length bound is noted in the pass's log.
void placeRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
              rowLayout& layout);

// The box of a cell between top and bottom, inset by the spacing when there is any.
struct cellBox {
    double left = 0, right = 0, top = 0, bottom = 0;
};
cellBox boxOf(const rowLayout& layout, const placedCell& c, double top, double bottom);

// The margins of a cell being drawn (cellMarginsOf), a margin held to the length bound noted
// in the pass's log.
cellMargins drawnCellMargins(renderer& r, const model::TableCell& cell);

// Sets the table context's column to the cell being drawn (when a table context is set).
void enterCell(renderer& r, const placedCell& c);

// Fits the cell's text to contentW when the cell asks for it (FitText), replacing the scale an
// outer cell set. The caller keeps fitTextScale and puts it back.
void applyFitText(renderer& r, const model::TableCell& cell);

// Draws a cell's blocks from cursorY in the current text box: paragraphs, nested tables (or,
// past the nesting limit, their paragraphs), on the cell's shading as their backdrop when it
// has one. Throws the first error.
void drawCellBlocks(renderer& r, const model::TableCell& cell);

// Fills the box with the cell's shading, when it has one.
void drawCellShading(renderer& r, const model::TableCell& cell, const cellBox& box);

// Which edges of a cell box are drawn.
struct edgeSet {
    bool top = true, bottom = true, sides = true, diagonals = true;
};

struct tableEdges;

// drawRow within a table drawing, whose rows share their edges through `edges` (edge_lines.h):
// the caller draws the side lines still open with flushOpenSides when the table is done.
void drawRowBelow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
                  tableEdges& edges);

// Draws a row taller than the page's text area from cursorY, running its cells' content on over
// as many pages as it needs, and leaves cursorY below the row on its last page (tall_row.cpp).
void drawTallRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
                 rowLayout& layout);

}  // namespace tessaro::render
