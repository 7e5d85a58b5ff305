/*
 * Collects the visible edges of a row's cells, removes repeats, joins what continues, and draws
 * the rest. addCell and addPhantom fill a rowEdges, which drawRowEdges then sorts in place and
 * draws. Between rows, tableEdges carries the last bottom lines and the side lines still open,
 * each with its page number. Rows must therefore arrive in drawing order, and flushOpenSides must
 * follow the last one, or its side lines are never drawn. Coordinates are matched by exact
 * equality, so boxes that differ by a rounding error, or are inset by cell spacing, keep separate
 * lines.
 */
#include "render/table/edge_lines.h"

#include <algorithm>

#include "render/table/table_grid.h"
#include "render/text/border_lines.h"

namespace tessaro::render {
namespace {

bool sameEdge(const model::BorderEdge& a, const model::BorderEdge& b) {
    return a.Style == b.Style && a.Sz == b.Sz && a.Color == b.Color && a.Art == b.Art;
}

void add(std::vector<edgeLine>& to, const model::BorderEdge& e, double x1, double y1, double x2,
         double y2) {
    // Edges that draw nothing are dropped here, so the later joins and comparisons see visible
    // lines only.
    if (drawsLine(e)) to.push_back({e, x1, y1, x2, y2});
}

// Joins runs of identical horizontal lines that meet end to end (the lines are in x order).
std::vector<edgeLine> joined(const std::vector<edgeLine>& lines) {
    std::vector<edgeLine> out;
    for (const edgeLine& l : lines) {
        if (!out.empty() && out.back().y1 == l.y1 && out.back().x2 == l.x1 && sameEdge(out.back().edge, l.edge)) {
            out.back().x2 = l.x2;
            continue;
        }
        out.push_back(l);
    }
    return out;
}

void sortByX(std::vector<edgeLine>& lines) {
    // Stable, so different edges at the same x are still drawn in the order the cells were added.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const edgeLine& a, const edgeLine& b) { return a.x1 < b.x1; });
}

}  // namespace

void rowEdges::addCell(const model::TableCell& cell, const cellBox& b, edgeSet which) {
    const auto& e = cell.Borders;
    if (which.top && !continuesVMerge(cell)) add(top, e.Top, b.left, b.top, b.right, b.top);
    if (which.bottom)
        add(bottom, e.Bottom, b.left, b.bottom, b.right, b.bottom);
    if (which.sides) {
        add(sides, e.Left, b.left, b.top, b.left, b.bottom);
        add(sides, e.Right, b.right, b.top, b.right, b.bottom);
    }
    if (which.diagonals) {
        add(diagonals, e.TL2BR, b.left, b.top, b.right, b.bottom);
        add(diagonals, e.TR2BL, b.right, b.top, b.left, b.bottom);
    }
}

void rowEdges::addPhantom(const phantomCell& p, double topY, double bottomY, edgeSet which) {
    // Written as negated comparisons so that a NaN width or height is rejected too.
    if (!(p.width > 0) || !(bottomY > topY)) return;
    if (which.top) add(top, p.borders.Top, p.x, topY, p.x + p.width, topY);
    if (which.bottom) add(bottom, p.borders.Bottom, p.x, bottomY, p.x + p.width, bottomY);
}

void drawRowEdges(renderer& r, rowEdges& edges, tableEdges* table) {
    const int page = r.pdf.currentPage();
    auto draw = [&r](const edgeLine& l) { drawEdgeOnPage(r, l.edge, l.x1, l.y1, l.x2, l.y2); };

    // Neighbouring cells hold the same settled edge: a side the cell before drew is left out.
    sortByX(edges.sides);
    std::vector<edgeLine> sides;
    for (const edgeLine& l : edges.sides) {
        const edgeLine* last = sides.empty() ? nullptr : &sides.back();
        if (last && last->x1 == l.x1 && last->y1 == l.y1 && last->y2 == l.y2 && sameEdge(last->edge, l.edge))
            continue;
        sides.push_back(l);
    }
    if (!table) {
        for (const edgeLine& l : sides) draw(l);
    } else {
        // Open lines that this row's sides continue (same x and edge, starting where they end)
        // grow; the others are done and drawn.
        if (table->sidesPage != page) flushOpenSides(r, *table);
        std::vector<edgeLine> open;
        open.reserve(sides.size());
        // Both lists are in x order, so one pass pairs them: with open lines at 10, 60 and 110 and
        // sides at 10 and 110, the line at 60 is drawn now.
        std::size_t k = 0;
        for (const edgeLine& l : sides) {
            while (k < table->openSides.size() && table->openSides[k].x1 < l.x1) draw(table->openSides[k++]);
            if (k < table->openSides.size() && table->openSides[k].x1 == l.x1 &&
                table->openSides[k].y2 == l.y1 && sameEdge(table->openSides[k].edge, l.edge)) {
                // The open line keeps its y1: 100 to 120 followed by 120 to 140 is later drawn
                // once, as 100 to 140.
                open.push_back(table->openSides[k++]);
                open.back().y2 = l.y2;
            } else {
                open.push_back(l);
            }
        }
        while (k < table->openSides.size()) draw(table->openSides[k++]);
        table->openSides = std::move(open);
        table->sidesPage = page;
    }

    // Top edges in x order against the row above's bottom lines, also in x order (joined runs
    // that do not overlap): one walk finds the line that may cover each top edge.
    sortByX(edges.top);
    std::vector<edgeLine> tops;
    tops.reserve(edges.top.size());
    const std::vector<edgeLine> none;
    const std::vector<edgeLine>& drawn = table && table->page == page ? table->bottoms : none;
    std::size_t j = 0;
    // The walk stops at the first bottom line ending at or beyond the top edge's right end. With
    // bottoms 10 to 60 and 60 to 160, a top from 60 to 110 is covered, but one from 10 to 110 is
    // drawn whole.
    for (const edgeLine& l : edges.top) {
        while (j < drawn.size() && drawn[j].x2 < l.x2) ++j;
        const bool covered = j < drawn.size() && drawn[j].y1 == l.y1 && drawn[j].x1 <= l.x1 &&
                             sameEdge(drawn[j].edge, l.edge);
        if (!covered) tops.push_back(l);
    }
    for (const edgeLine& l : joined(tops)) draw(l);

    sortByX(edges.bottom);
    std::vector<edgeLine> bottoms = joined(edges.bottom);
    for (const edgeLine& l : bottoms) draw(l);
    // Diagonals skip drawEdgeOnPage, which cuts only horizontal and vertical lines.
    for (const edgeLine& l : edges.diagonals) drawCellEdge(r, l.edge, l.x1, l.y1, l.x2, l.y2);
    if (table) {
        table->page = page;
        table->bottoms = std::move(bottoms);
    }
}

void flushOpenSides(renderer& r, tableEdges& table) {
    if (table.openSides.empty()) return;
    const int current = r.pdf.currentPage();
    const bool elsewhere = table.sidesPage != current && table.sidesPage >= 1 &&
                           table.sidesPage <= r.pdf.pageCount();
    if (elsewhere) r.pdf.selectPage(table.sidesPage);
    for (const edgeLine& l : table.openSides) drawEdgeOnPage(r, l.edge, l.x1, l.y1, l.x2, l.y2);
    if (elsewhere) r.pdf.selectPage(current);
    // Emptied so that a second flush, or the next row, does not draw these lines again.
    table.openSides.clear();
}

void drawEdgeOnPage(renderer& r, const model::BorderEdge& e, double x1, double y1, double x2,
                    double y2) {
    const double loX = -10, hiX = r.page.pageW + 10, loY = -10, hiY = r.page.pageH + 10;
    if (y1 == y2) {
        if (y1 < loY || y1 > hiY) return;
        // On a page 600 points wide, a line from -50 to 5000 is cut to -10 to 610; one wholly off
        // to a side ends up with x1 past x2 and is dropped.
        x1 = std::max(x1, loX);
        x2 = std::min(x2, hiX);
        if (!(x1 < x2)) return;
    } else if (x1 == x2) {
        if (x1 < loX || x1 > hiX) return;
        y1 = std::max(y1, loY);
        y2 = std::min(y2, hiY);
        if (!(y1 < y2)) return;
    }
    drawCellEdge(r, e, x1, y1, x2, y2);
}

}  // namespace tessaro::render
