// Drawing one table row: its cells measured, room made on the page, backgrounds, each cell's
// content (text direction, vertical alignment, exact-height clip, fit text), then the edges.
//
// Edges are drawn after every cell's content and background, so a neighbour's background never
// covers a shared edge, and so the row can grow to content that came out taller than
// predicted: the row's height is the predicted one or, unless it is exact, the height the
// content actually took, whichever is larger.
#include "render/table/table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "pdf/writer.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/cell_geometry.h"
#include "render/table/edge_lines.h"
#include "render/table/row_layout.h"
#include "render/table/table_grid.h"
#include "render/table/table_measure.h"
#include "render/table/table_merges.h"
#include "render/table/table_nesting.h"
#include "render/text/colours.h"
#include "render/text/fonts.h"
#include "render/text/revisions.h"

namespace tessaro::render {
namespace {

constexpr double kNoBottom = std::numeric_limits<double>::quiet_NaN();

bool isExact(const model::TableRow& row) {
    return (row.HeightRuleExact || row.HeightRule == model::HeightRule::Exact) &&
           row.HeightTwips > 0;
}

// Lays the cell's content out from the row's top T at the row height h, and returns where its
// content ended (its bottom margin included), or NaN when that does not measure the row (a
// rotated cell, the first cell of a vertical merge, whose content belongs to the merged block).
double drawCellContent(renderer& r, const rowLayout& layout, const placedCell& pc, double T,
                       double h) {
    const model::TableCell& cell = *pc.cell;
    const cellBox box = boxOf(layout, pc, T, T + h);
    const cellMargins m = drawnCellMargins(r, cell);
    const saved frame(r.page);
    const saved scale(r.drawing.fitTextScale);
    r.page.noPageBreak = true;  // the row was placed whole

    const double angle = textDirectionAngle(cell.TextDirection);
    const double cx = (box.left + box.right) / 2;
    const double cy = (box.top + box.bottom) / 2;
    double top = 0, room = 0, content = 0;
    if (angle == 90 || angle == -90) {
        // The lines run along the box's height: they are laid out in a box of the cell's size
        // turned a quarter about the cell's centre, which the rotation turns back onto the cell.
        const double across = (box.bottom - box.top) - (m.top + m.bottom);
        room = (box.right - box.left) - (m.left + m.right);
        r.page.marL = cx - across / 2;
        r.page.contentW = across;
        top = cy - room / 2;
        content = measureCell(r, cell, across + m.left + m.right) - (m.top + m.bottom);
    } else {
        r.page.marL = box.left + m.left;
        r.page.contentW = (box.right - box.left) - (m.left + m.right);
        top = T + m.top;  // the row's top, not the spaced box
        const double merged = mergedBlockHeight(r, cell, h);
        room = merged - (m.top + m.bottom);
        content = pc.measured - (m.top + m.bottom);
    }
    const double slack = room - std::max(content, 0.0);
    double y = top;
    if (slack > 0 && cell.VAlign == model::CellVAlign::Bottom) y += slack;
    if (slack > 0 && cell.VAlign == model::CellVAlign::Center) y += slack / 2;
    r.page.cursorY = y;

    // The clip is the cell box itself, so it is set before the content is turned.
    const bool clip = layout.exact;
    if (clip) {
        const std::array<pdf::Point, 4> corners = {{{box.left, box.top},
                                                    {box.right, box.top},
                                                    {box.right, box.bottom},
                                                    {box.left, box.bottom}}};
        r.pdf.beginClip(corners);
    }
    const scopeExit unclip([&r, clip] {
        if (clip) r.pdf.endClip();
    });
    if (angle != 0) r.pdf.rotate(angle, cx, cy);
    const scopeExit unrotate([&r, angle] {
        if (angle != 0) r.pdf.endRotation();
    });

    enterCell(r, pc);
    applyFitText(r, cell);
    drawCellBlocks(r, cell);
    if (angle != 0 || cell.VMerge == model::CellMerge::Restart) return kNoBottom;
    return r.page.cursorY + m.bottom;
}

// A row in the flow never goes over a floating object beside or below which the text flows (a
// floating table, a wrapped picture or frame): one that would reach into the object's band
// starts below it.
void keepOffFloatBand(renderer& r, double h) {
    if (r.page.noPageBreak) return;
    // Bands in force oldest first; a row moved below one may reach into another (one below).
    for (bool moved = true; moved;) {
        moved = false;
        for (const floatWrapBand& band : r.para.floatBands) {
            if (r.page.cursorY < band.bottomY && r.page.cursorY + h > band.topY) {
                r.page.cursorY = band.bottomY;
                moved = true;
            }
        }
    }
}

}  // namespace

rowLayout measureRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row) {
    rowLayout layout;
    layout.exact = isExact(row);
    const auto n = static_cast<std::int64_t>(widths.size());
    std::int64_t c = std::max<std::int64_t>(row.GridBefore, 0);
    double h = 0;
    for (const auto& cell : row.Cells) {
        if (c >= n) break;
        if (!cell) {
            c = addColumns(c, 1);
            continue;
        }
        const std::int64_t span = cellSpan(*cell);
        placedCell pc{cell.get(), c, spanWidth(widths, c, span), 0, 0};
        if (!continuesVMerge(*cell)) pc.measured = measureCell(r, *cell, pc.width);
        h = std::max(h, pc.measured);
        layout.cells.push_back(pc);
        c = addColumns(c, span);
    }
    layout.height = applyRowHeightRule(row, std::max(h, rowMinimumHeight(r, row)));
    const std::int64_t spacing =
        row.CellSpacingTwips != 0 ? row.CellSpacingTwips : r.para.activeTableSpacing;
    bool capped = false;
    layout.spacing = boundedLength(static_cast<double>(spacing) / 20.0, &capped);
    if (capped) r.clamped(boundedLengthNote("table cell spacing"));
    return layout;
}

void placeRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
              rowLayout& layout) {
    const auto n = static_cast<std::int64_t>(widths.size());
    double total = 0;
    for (double w : widths) total += w;
    double x = r.page.marL;
    const double free = r.page.contentW - total;
    if (free > 0 && row.Alignment == model::Alignment::Center) x += free / 2;
    if (free > 0 && row.Alignment == model::Alignment::Right) x += free;

    static const model::CellBorders kNoEdges;
    const model::CellBorders& firstEdges =
        !row.Cells.empty() && row.Cells.front() ? row.Cells.front()->Borders : kNoEdges;
    const model::CellBorders& lastEdges =
        !row.Cells.empty() && row.Cells.back() ? row.Cells.back()->Borders : kNoEdges;
    // The skipped columns before and after the cells: each run is one phantom cell, since
    // only its top and bottom edges are drawn.
    layout.phantoms.clear();
    if (row.GridBefore > 0) {
        const double w = spanWidth(widths, 0, std::min(row.GridBefore, n));
        layout.phantoms.push_back({x, w, firstEdges});
        x += w;
    } else if (row.WBeforeTwips > 0) {
        bool capped = false;
        x += boundedLength(static_cast<double>(row.WBeforeTwips) / 20.0, &capped);
        if (capped) r.clamped(boundedLengthNote("table row space before its first cell"));
    }
    std::int64_t c = std::max<std::int64_t>(std::min(row.GridBefore, n), 0);
    for (placedCell& pc : layout.cells) {
        pc.x = x;
        x += pc.width;
        c = addColumns(pc.col, pc.cell ? cellSpan(*pc.cell) : 1);
    }
    if (row.GridAfter > 0 && c < n) layout.phantoms.push_back({x, spanWidth(widths, c, row.GridAfter), lastEdges});
}

cellMargins drawnCellMargins(renderer& r, const model::TableCell& cell) {
    bool capped = false;
    const cellMargins m = cellMarginsOf(cell, &capped);
    if (capped) r.clamped(boundedLengthNote("table cell margin"));
    return m;
}

cellBox boxOf(const rowLayout& layout, const placedCell& c, double top, double bottom) {
    const double u = layout.spacing;
    if (u > 0) return {c.x + u, c.x + c.width - u, top + u, bottom - u};
    return {c.x, c.x + c.width, top, bottom};
}

void enterCell(renderer& r, const placedCell& c) {
    if (r.fields.tableCtx)
        r.fields.tableCtx->col = static_cast<int>(std::min<std::int64_t>(c.col, std::numeric_limits<int>::max()));
}

void applyFitText(renderer& r, const model::TableCell& cell) {
    if (!cell.FitText) return;
    const double s = computeFitTextScale(r, cell.Blocks, r.page.contentW);
    if (s > 0 && s < 1) r.drawing.fitTextScale = s;
}

void drawCellBlocks(renderer& r, const model::TableCell& cell) {
    const saved backdrop(r.drawing.backdrop, cell.Shading.empty()
                                                 ? r.drawing.backdrop
                                                 : std::optional(parseHexColor(cell.Shading)));
    for (std::size_t i = 0; i < cell.Blocks.size(); ++i) {
        const auto& block = cell.Blocks[i];
        if (!block || closesCellAfterTable(r, cell.Blocks, i)) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            drawParagraph(r, *p);
        } else {
            drawTable(r, std::get<model::Table>(*block));
        }
    }
}

void drawCellShading(renderer& r, const model::TableCell& cell, const cellBox& box) {
    if (cell.Shading.empty() || !(box.right > box.left) || !(box.bottom > box.top)) return;
    r.pdf.setFillColor(parseHexColor(cell.Shading));
    r.pdf.rect(box.left, box.top, box.right - box.left, box.bottom - box.top, pdf::Paint::Fill);
}

namespace {

void drawRowWith(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
                 tableEdges* table) {
    if (row.Hidden) return;
    rowLayout layout = measureRow(r, widths, row);
    const double h = layout.height;
    if (!r.page.noPageBreak && h > r.page.pageH - r.page.marT - r.page.marB) {
        if (table) {
            flushOpenSides(r, *table);
            *table = tableEdges{};
        }
        drawTallRow(r, widths, row, layout);
        return;
    }
    keepOffFloatBand(r, h);
    if (row.CantSplit && !r.page.noPageBreak && r.page.cursorY + h > bodyBottom(r)) {
        drawFootnotesAtBottom(r);
        newPage(r);
    } else {
        ensureRoom(r, h);
    }
    const double top = r.page.cursorY;
    placeRow(r, widths, row, layout);
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({});

    for (const placedCell& pc : layout.cells) drawCellShading(r, *pc.cell, boxOf(layout, pc, top, top + h));
    double drawn = h;
    for (const placedCell& pc : layout.cells) {
        if (continuesVMerge(*pc.cell)) continue;
        const double bottom = drawCellContent(r, layout, pc, top, h);
        if (!layout.exact && std::isfinite(bottom)) drawn = std::max(drawn, bottom - top);
    }
    if (drawn > limits::kMaxTableLengthPt) {
        r.clamped("table row taller than " +
                  std::to_string(static_cast<int>(limits::kMaxTableLengthPt)) +
                  " pt drawn at that height");
        drawn = limits::kMaxTableLengthPt;
    }
    if (drawn > h) {
        // The content came out taller than predicted: the backgrounds grow beneath it.
        r.pdf.beginBackground();
        for (const placedCell& pc : layout.cells) {
            const cellBox was = boxOf(layout, pc, top, top + h);
            cellBox grown = boxOf(layout, pc, top, top + drawn);
            grown.top = was.bottom;
            drawCellShading(r, *pc.cell, grown);
        }
        r.pdf.endBackground();
    }
    rowEdges edges;
    for (const placedCell& pc : layout.cells) {
        edgeSet which;
        which.bottom = !bottomInsideMerge(r, *pc.cell);
        edges.addCell(*pc.cell, boxOf(layout, pc, top, top + drawn), which);
    }
    for (const phantomCell& p : layout.phantoms) edges.addPhantom(p, top, top + drawn, edgeSet{});
    drawRowEdges(r, edges, table);
    if (r.opts.ShowRevisions) {
        for (const placedCell& pc : layout.cells) {
            if (!pc.cell->CellRevision) continue;
            const cellBox box = boxOf(layout, pc, top, top + drawn);
            drawCellRevisionMarker(r, *pc.cell->CellRevision, box.left, box.top,
                                   box.right - box.left, box.bottom - box.top);
        }
    }
    r.page.cursorY = top + drawn;
}

}  // namespace

void drawRow(renderer& r, const std::vector<double>& widths, const model::TableRow& row) {
    drawRowWith(r, widths, row, nullptr);
}

void drawRowBelow(renderer& r, const std::vector<double>& widths, const model::TableRow& row,
                  tableEdges& edges) {
    drawRowWith(r, widths, row, &edges);
}

double computeFitTextScale(renderer& r, const model::Blocks& blocks, double width) {
    if (!(width > 0)) return 1;
    double widest = 0;
    for (const auto& block : blocks) {
        const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
        if (!p) continue;
        double natural = 0;
        for (const auto& run : p->Runs) {
            if (run.Text.empty()) continue;
            const double size = run.Props.FontSize != 0 ? run.Props.FontSize : r.opts.DefaultFontSize;
            if (!(size > 0 && size <= 10000)) continue;  // the writer neither draws nor sizes it
            r.pdf.setFont(selectFont(r, run.Props), size);
            natural += r.pdf.textWidth(run.Text);
        }
        widest = std::max(widest, natural);
    }
    if (widest == 0 || width >= widest) return 1;
    // A hair under the exact ratio, so rounding never pushes the squeezed line's last word
    // over the width onto a line of its own.
    return width / widest * (1 - 1e-9);
}

}  // namespace tessaro::render
