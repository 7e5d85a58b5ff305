// A row taller than a page's text area cannot move whole to a page where it fits, and drawn
// whole it would run past the page's bottom. Its cells are drawn instead one after another from
// the row's top, each running on over the following pages as its content needs (the page flow
// goes back to the pages an earlier cell made, renderer.h: revisitPages). Then every page the
// row covers gets the part of the backgrounds and edges that lies on it: the top edges on the
// first page, the bottom edges on the last, the side edges on all of them. The row ends on its
// last page below the content that reaches furthest there.
//
// Such a row is laid out top aligned and without rotation, and its diagonals are not drawn.
// Backgrounds are drawn beneath the content already on the page. Notes referenced in the row
// are drawn at the bottom of the row's last page.
#include <algorithm>

#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/cell_geometry.h"
#include "render/table/edge_lines.h"
#include "render/table/row_layout.h"
#include "render/table/table_grid.h"
#include "render/table/table_measure.h"
#include "render/table/table_merges.h"

namespace tessaro::render {
namespace {

struct cellEnd {
    int page = 0;
    double bottom = 0;  // below the content and the bottom margin
};

// Draws the cell's content from the row's top T on the page current now; returns where it ended.
cellEnd drawRunningCell(renderer& r, const rowLayout& layout, const placedCell& pc, double T) {
    const model::TableCell& cell = *pc.cell;
    const cellMargins m = drawnCellMargins(r, cell);
    const cellBox box = boxOf(layout, pc, T, T);
    const saved frame(r.page);
    const saved scale(r.drawing.fitTextScale);
    const saved columns(r.cols.numColumns, 1.0);  // page turns, not column moves
    r.page.noPageBreak = false;
    r.page.revisitPages = true;
    r.page.marL = box.left + m.left;
    r.page.contentW = (box.right - box.left) - (m.left + m.right);
    r.page.cursorY = T + m.top;
    enterCell(r, pc);
    applyFitText(r, cell);
    drawCellBlocks(r, cell);
    return {r.pdf.currentPage(), r.page.cursorY + m.bottom};
}

}  // namespace

void drawTallRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
                 rowLayout& layout) {
    if (row.CantSplit && r.page.cursorY > r.page.marT) {
        drawFootnotesAtBottom(r);
        newPage(r);
    } else {
        ensureRoom(r, rowMinimumHeight(r, row) + 8);
    }
    const double top = r.page.cursorY;
    const int first = r.pdf.currentPage();
    placeRow(r, widths, row, layout);

    int last = first;
    double lastBottom = top + rowMinimumHeight(r, row);
    try {
        for (const placedCell& pc : layout.cells) {
            if (continuesVMerge(*pc.cell)) continue;
            r.pdf.selectPage(first);
            const cellEnd end = drawRunningCell(r, layout, pc, top);
            if (end.page > last) {
                last = end.page;
                lastBottom = end.bottom;
            } else if (end.page == last) {
                lastBottom = std::max(lastBottom, end.bottom);
            }
        }
    } catch (...) {
        r.pdf.selectPage(r.pdf.pageCount());  // the layout goes on after the pages made so far
        throw;
    }

    for (int p = first; p <= last; ++p) {
        r.pdf.selectPage(p);
        const double sliceTop = p == first ? top : r.page.marT;
        const double sliceBottom = p == last ? lastBottom : r.page.pageH - r.page.marB;
        r.pdf.beginBackground();
        for (const placedCell& pc : layout.cells)
            drawCellShading(r, *pc.cell, boxOf(layout, pc, sliceTop, sliceBottom));
        r.pdf.endBackground();
        r.pdf.setLineWidth(0.5);
        r.pdf.setStrokeColor({});
        const edgeSet which{.top = p == first, .bottom = p == last, .sides = true, .diagonals = false};
        rowEdges edges;
        for (const placedCell& pc : layout.cells) {
            edgeSet cellWhich = which;
            cellWhich.bottom = which.bottom && !bottomInsideMerge(r, *pc.cell);
            edges.addCell(*pc.cell, boxOf(layout, pc, sliceTop, sliceBottom), cellWhich);
        }
        for (const phantomCell& ph : layout.phantoms) edges.addPhantom(ph, sliceTop, sliceBottom, which);
        drawRowEdges(r, edges, nullptr);
    }
    r.page.cursorY = lastBottom;
}

}  // namespace tessaro::render
