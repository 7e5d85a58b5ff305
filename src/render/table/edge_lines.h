// The edges of one table row, gathered after its content is drawn and then drawn so that each
// visible line is drawn once: neighbouring cells share an edge after the shared edges have
// been settled (table_merges.h), and a run of identical top or bottom edges is one line. A
// row's top edges that the row above already drew as its bottom edges, on the same page at
// the same height, are left out, and side lines that go on in the next row are drawn as one.
// The drawing is the same; the PDF holds far fewer lines.
#pragma once

#include <limits>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "render/table/row_layout.h"

namespace tessaro::render {

struct edgeLine {
    model::BorderEdge edge;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // left to right, top to bottom
};

struct rowEdges {
    std::vector<edgeLine> top, bottom, sides, diagonals;

    // The edges of a cell box that `which` asks for (the top never on a continuation of a
    // vertical merge; unset edges left out). The caller leaves out the bottom of a cell inside a
    // vertical merge (bottomInsideMerge).
    void addCell(const model::TableCell& cell, const cellBox& box, edgeSet which);
    // The top and bottom edges of a skipped grid column, as `which` asks.
    void addPhantom(const phantomCell& p, double top, double bottom, edgeSet which);
};

// What a table drawing keeps between its rows: the bottom edges of the row drawn last, and
// the side lines not drawn yet, which the next row may carry on downwards (a table's vertical
// edges are then one line per page instead of one per row).
struct tableEdges {
    int page = 0;                  // where `bottoms` were drawn
    std::vector<edgeLine> bottoms;
    int sidesPage = 0;             // where `openSides` belong
    std::vector<edgeLine> openSides;
};

// Draws the row's edges: sides, top, bottom, diagonals. With `table`, top edges that the row
// above drew are skipped, side lines are left open for the next row to extend, and `table`
// then holds this row's bottom edges.
void drawRowEdges(renderer& r, rowEdges& edges, tableEdges* table);

// Draws the side lines left open, on the page they belong to (the current page is the
// current one again afterwards). Does not fail.
void flushOpenSides(renderer& r, tableEdges& table);

// Draws one edge whose horizontal or vertical line is cut to the page (with a little room):
// a line beyond the page shows nothing, and a dashed line is drawn dash by dash.
void drawEdgeOnPage(renderer& r, const model::BorderEdge& e, double x1, double y1, double x2,
                    double y2);

}  // namespace tessaro::render
