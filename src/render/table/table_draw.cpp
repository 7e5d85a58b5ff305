// Drawing a table: preparation of the working copy, column widths, right-to-left order, cell
// spacing, placement (alignment, indent, floating position), the table context for formulas,
// merged heights, and the rows with their page turns and repeated header rows.
//
// Restoration order on every way out: the table's own state on the renderer (merges, paragraph
// sources, table context), the placement (marL, contentW and, for a floating table,
// noPageBreak, cursorY and the float band), the cell spacing, then the revision marks.
#include "render/table/table.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "model/paragraph_walk.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/column_widths.h"
#include "render/table/edge_lines.h"
#include "render/table/row_layout.h"
#include "render/table/table_grid.h"
#include "render/table/table_measure.h"
#include "render/table/table_merges.h"
#include "render/table/table_nesting.h"
#include "render/table/table_prepare.h"
#include "render/table/table_style.h"
#include "render/text/revisions.h"

namespace tessaro::render {
namespace {

int twipsAsInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The change bar and badge of a table with tracked property changes, drawn when the drawing
// ends from where the table started to where it ended.
struct revisionMarks {
    bool any = false;
    double start = 0;
    std::string tag;  // "T", "r" or "c"; empty: a bar without a badge
    const model::PrChange* change = nullptr;

    void draw(renderer& r) const {
        if (!any) return;
        drawRevisionChangeBar(r, start, r.page.cursorY);
        if (change) drawPrChangeBadge(r, tag, *change, start);
    }
};

revisionMarks revisionMarksOf(const renderer& r, const model::Table& t) {
    revisionMarks m;
    if (!r.opts.ShowRevisions) return m;
    const model::PrChange* rowChange = nullptr;
    const model::PrChange* cellChange = nullptr;
    bool cellRevision = false;
    for (const auto& row : t.Rows) {
        if (!row) continue;
        if (row->PrChange && !rowChange) rowChange = &*row->PrChange;
        for (const auto& cell : row->Cells) {
            if (!cell) continue;
            if (cell->PrChange && !cellChange) cellChange = &*cell->PrChange;
            if (cell->CellRevision) cellRevision = true;
        }
    }
    if (t.PrChange) {
        m.tag = "T";
        m.change = &*t.PrChange;
    } else if (rowChange) {
        m.tag = "r";
        m.change = rowChange;
    } else if (cellChange) {
        m.tag = "c";
        m.change = cellChange;
    }
    m.any = m.change || cellRevision;
    m.start = r.page.cursorY;
    return m;
}

using model::AnchorAlign, model::FrameAnchor;

bool alignsBottom(const model::TableFloatPos& p) {
    return p.YAlign == AnchorAlign::Bottom || p.YAlign == AnchorAlign::Outside;
}

// A floating table's place (w:tblpPr) and what it leaves behind.
//
// x: from the horizontal anchor (the page, else the text box) by the alignment or the offset.
// y: for a table anchored to the text, the offset below the cursor, where its anchor paragraph
// starts; otherwise from the text area (margin, the default) or the page by the alignment or
// the offset, never above the top margin; at the bottom, it stands on the bottom margin. A
// table that fits below its place is drawn there with page turns held off, and the cursor goes
// back to where it was: the following text flows beside the table, or above it when it stands
// at the bottom of the page, kept off it by the float band, and a second table anchored at the
// same place stands beside the first. A table too tall for the room below its place (in the
// text area for a table anchored to the text, on the page for others) runs on over the pages
// as one in the flow does, and the following text starts below it.
class floatingPlacement {
public:
    floatingPlacement(renderer& r, const model::Table& t, const model::TableFloatPos& p,
                      const std::vector<double>& widths)
        : r_(r), noBreak_(r.page.noPageBreak) {
        width_ = totalWidth(widths);
        double left = r.page.marL, room = r.page.contentW;
        if (p.HAnchor == FrameAnchor::Page) {
            left = 0;
            room = r.page.pageW;
        }
        double offset = 0;
        bool capped = false;  // a position held to the length bound
        right_ = p.XAlign == AnchorAlign::Right || p.XAlign == AnchorAlign::Outside;
        if (right_) offset = room - width_;
        else if (p.XAlign == AnchorAlign::Center) offset = (room - width_) / 2;
        else if (p.XAlign != AnchorAlign::Left && p.XAlign != AnchorAlign::Inside)
            offset = boundedLength(static_cast<double>(p.XTwips) / 20.0, &capped);
        // Never left of the page, and never starting beyond its right edge.
        x_ = std::min(std::max(left + offset, 0.0), r.page.pageW);

        double total = 0;
        for (const auto& row : t.Rows) {
            if (row) total += predictRowHeight(r, widths, *row);
        }
        const double textBottom = r.page.pageH - r.page.marB;
        const bool bottom = p.VAnchor != FrameAnchor::Text && alignsBottom(p);
        double y = placeY(p, total, &capped);
        if (capped) r.clamped(boundedLengthNote("floating table position"));
        // Text already drawn where a table at the page bottom goes: the table, and the text
        // that follows it, go to the next page rather than over that text.
        if (bottom && !r.page.noPageBreak && r.page.cursorY > y + 0.5 &&
            total <= textBottom - r.page.marT) {
            drawFootnotesAtBottom(r);
            newPage(r);
            y = placeY(p, total);
        }
        before_ = r.page.cursorY;
        page_ = r.pdf.currentPage();
        column_ = r.cols.colIdx;
        r.page.cursorY = y;
        top_ = y;
        // The room below its place: a table anchored to the text keeps to the text area, one
        // placed on the page may stand in its margins. Half a point of rounding between the
        // prediction and the drawn rows.
        const double below = (p.VAnchor == FrameAnchor::Text ? textBottom : r.page.pageH) - y;
        if (total <= below + 0.5) r.page.noPageBreak = true;
        r.page.marL = x_;
        r.page.contentW = width_;
    }

    // Runs on every way out, before marL and contentW are put back; only assignments.
    ~floatingPlacement() {
        const double bottom = r_.page.cursorY;
        r_.page.noPageBreak = noBreak_;
        // Run on to a later page or column: the following text goes on below the table.
        if (r_.pdf.currentPage() != page_ || r_.cols.colIdx != column_) return;
        r_.page.cursorY = before_;
        if (bottom > top_ + 1) setBand(bottom);
    }
    floatingPlacement(const floatingPlacement&) = delete;
    floatingPlacement& operator=(const floatingPlacement&) = delete;

private:
    // The table's top for the anchor and alignment, `total` being its predicted height; sets
    // *capped when its offset was held to the length bound.
    double placeY(const model::TableFloatPos& p, double total, bool* capped = nullptr) const {
        const pageFrame& pg = r_.page;
        const auto offset = [&p, capped] {
            return boundedLength(static_cast<double>(p.YTwips) / 20.0, capped);
        };
        if (p.VAnchor == FrameAnchor::Text) return std::max(pg.cursorY + offset(), pg.marT);
        double areaTop = pg.marT, areaBottom = pg.pageH - pg.marB;
        if (p.VAnchor == FrameAnchor::Page) {
            areaTop = 0;
            areaBottom = pg.pageH;
        }
        double y = pg.cursorY;
        if (p.YAlign == AnchorAlign::Top || p.YAlign == AnchorAlign::Inside) y = areaTop;
        else if (alignsBottom(p)) y = areaBottom - total;
        else if (p.YAlign == AnchorAlign::Center) y = (areaTop + areaBottom) / 2 - total / 2;
        else if (p.YTwips != 0) y = areaTop + offset();
        // At the bottom of the page, it stands on the bottom margin, not in it.
        if (alignsBottom(p)) y = std::min(y, pg.pageH - pg.marB - total);
        return std::max(y, pg.marT);
    }

    // The band beside which the following lines wrap, in force with those of the objects
    // beside it (a table placed beside another): the text keeps off each, and flows between
    // them where they leave room.
    void setBand(double bottom) {
        floatWrapBand band;
        band.leftX = x_;
        band.rightX = x_ + width_;
        band.topY = top_;
        band.bottomY = bottom;
        band.side = right_ ? "right" : "left";
        band.gapPt = 6;
        addFloatBand(r_, std::move(band));
    }

    renderer& r_;
    bool noBreak_;
    double before_ = 0;
    int page_ = 0;
    int column_ = 0;
    double width_ = 0, x_ = 0, top_ = 0;
    bool right_ = false;
};

// Alignment or indent of a table in the flow. The caller puts marL and contentW back.
void placeInFlow(renderer& r, const model::Table& t, const std::vector<double>& widths) {
    const double total = totalWidth(widths);
    if (t.Alignment == model::Alignment::Center || t.Alignment == model::Alignment::Right) {
        const double free = r.page.contentW - total;
        if (free > 0) {
            r.page.marL += t.Alignment == model::Alignment::Center ? free / 2 : free;
            r.page.contentW = total;
            return;
        }
    }
    if (t.IndentTwips != 0) {
        bool capped = false;
        const double indent = boundedLength(static_cast<double>(t.IndentTwips) / 20.0, &capped);
        if (capped) r.clamped(boundedLengthNote("table indent"));
        r.page.marL += indent;
        r.page.contentW -= indent;
    }
}

// The leading header rows.
std::size_t headerRowCount(const model::Table& t) {
    std::size_t k = 0;
    while (k < t.Rows.size() && t.Rows[k] && t.Rows[k]->IsHeader) ++k;
    return k;
}

void drawRows(renderer& r, const model::Table& t, const std::vector<double>& widths,
              tableContext& ctx) {
    const std::size_t headers = headerRowCount(t);
    // Header rows are repeated only where they leave room for a row below them on a page;
    // taller ones would fill page after page with nothing but headers.
    double headerHeight = -1;
    tableEdges edges;
    const scopeExit lastSides([&r, &edges] { flushOpenSides(r, edges); });
    for (std::size_t j = 0; j < t.Rows.size(); ++j) {
        ctx.row = static_cast<int>(std::min<std::size_t>(j, std::numeric_limits<int>::max()));
        const model::TableRow* row = t.Rows[j].get();
        if (!row) continue;
        if (headers > 0 && j >= headers && !row->Hidden && !r.page.noPageBreak) {
            const double h = predictRowHeight(r, widths, *row);
            if (r.page.cursorY + h > bodyBottom(r)) {
                if (headerHeight < 0) {
                    headerHeight = 0;
                    for (std::size_t k = 0; k < headers; ++k)
                        if (!t.Rows[k]->Hidden) headerHeight += predictRowHeight(r, widths, *t.Rows[k]);
                }
                if (headerHeight + h <= r.page.pageH - r.page.marT - r.page.marB) {
                    drawFootnotesAtBottom(r);
                    newPage(r);
                    for (std::size_t k = 0; k < headers; ++k) drawRowBelow(r, widths, *t.Rows[k], edges);
                }
            }
        }
        drawRowBelow(r, widths, *row, edges);
    }
}

// Steps after the preparation, with everything they change put back on every way out.
void drawPrepared(renderer& r, preparedTable& prepared, verticalMerges& merges) {
    model::Table& t = prepared.table;  // the drawing's own copy
    const std::size_t n = tableColumnCount(t);
    if (n == 0) return;
    std::vector<double> widths = resolveColumnWidths(r, static_cast<int>(n), t);

    // A right-to-left table shows its cells in reverse order.
    if (t.BidiVisual) {
        std::reverse(widths.begin(), widths.end());
        for (const auto& row : t.Rows) {
            if (row) std::reverse(row->Cells.begin(), row->Cells.end());
        }
    }

    const saved spacing(r.para.activeTableSpacing, twipsAsInt(t.CellSpacingTwips));
    const saved left(r.page.marL);
    const saved width(r.page.contentW);
    std::unique_ptr<floatingPlacement> floating;  // ends before marL and contentW come back
    if (t.FloatPos) {
        floating = std::make_unique<floatingPlacement>(r, t, *t.FloatPos, widths);
    } else {
        placeInFlow(r, t, widths);
    }

    auto ctx = std::make_shared<tableContext>(tableContext{&t, 0, 0});
    const saved context(r.fields.tableCtx, ctx);
    const saved sources(r.drawing.paragraphSources, &prepared.sources);
    // The heights are predicted before this table's merges are in force, as the rows are.
    merges.blockHeight = mergedHeights(r, t, widths);
    const saved mergesInForce(r.drawing.merges, &merges);
    drawRows(r, t, widths, *ctx);
}

}  // namespace

void drawTable(renderer& r, const model::Table& t) {
    if (tableTooDeep(r)) {
        model::forEachParagraph(t, [&r](const model::Paragraph& p) { drawParagraph(r, p); });
        return;
    }
    const tableLevel level(r);
    preparedTable work = prepareTable(r, t);
    resolveAdjacentBorders(work.table);
    verticalMerges merges;
    merges.openBottom = resolveVMerge(work.table);

    const revisionMarks marks = revisionMarksOf(r, work.table);
    try {
        drawPrepared(r, work, merges);
    } catch (...) {
        marks.draw(r);
        throw;
    }
    marks.draw(r);
}

}  // namespace tessaro::render
