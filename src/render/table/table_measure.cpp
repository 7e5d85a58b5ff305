#include "render/table/table_measure.h"

#include <algorithm>
#include <variant>

#include "model/paragraph_walk.h"
#include "render/field_state.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/cell_geometry.h"
#include "render/table/column_widths.h"
#include "render/table/table_grid.h"
#include "render/table/table_merges.h"
#include "render/table/table_nesting.h"
#include "render/table/table_prepare.h"
#include "render/text/atoms.h"

namespace tessaro::render {

double measureCell(renderer& r, const model::TableCell& cell, double w) {
    const saved rule(r.para.lineHeight);
    const saved queued(r.notes.pendingFootnotes);
    // Building atoms evaluates fields and may count list items: what a measured cell counts is
    // counted again when it is drawn.
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    const cellMargins m = cellMarginsOf(cell);
    const double inner = w - (m.left + m.right);
    // The blocks one below another, as the cell draws them: a paragraph's lines go beside the
    // floating objects of the paragraphs above it in the cell. The row is drawn clear of the
    // objects around the table, so their bands play no part.
    const saved cursor(r.page.cursorY);
    const saved bands(r.para.floatBands, {});
    const double top = r.page.cursorY;
    for (std::size_t i = 0; i < cell.Blocks.size(); ++i) {
        const auto& block = cell.Blocks[i];
        if (!block || closesCellAfterTable(r, cell.Blocks, i)) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            measureParagraphOn(r, *p, inner);
        } else if (tableTooDeep(r)) {
            model::forEachParagraph(std::get<model::Table>(*block), [&](const model::Paragraph& q) {
                measureParagraphOn(r, q, inner);
            });
        } else {
            r.page.cursorY += measureNestedTable(r, inner, std::get<model::Table>(*block));
        }
    }
    return m.top + m.bottom + (r.page.cursorY - top);
}

double measureNestedTable(renderer& r, double w, const model::Table& t) {
    const tableLevel level(r);
    const saved width(r.page.contentW, w);
    const std::size_t n = tableColumnCount(t);
    if (n == 0) return 0;
    const preparedTable prepared = prepareTable(r, t);
    const model::Table& folded = prepared.table;
    const std::vector<double> widths = resolveColumnWidths(r, static_cast<int>(n), folded);
    double h = 0;
    for (const auto& row : folded.Rows) {
        if (row) h += predictRowHeight(r, widths, *row);
    }
    return h;
}

double rowMinimumHeight(const renderer& r, const model::TableRow& row) {
    const bool allHidden =
        !row.Cells.empty() && std::all_of(row.Cells.begin(), row.Cells.end(), [](const auto& c) {
            return c && (c->HideMark || continuesVMerge(*c));
        });
    return allHidden ? 0 : 1.4 * r.opts.DefaultFontSize;
}

double applyRowHeightRule(const model::TableRow& row, double h) {
    if (row.HeightTwips <= 0) return h;
    const double d = static_cast<double>(row.HeightTwips) / 20.0;
    if (row.HeightRule == model::HeightRule::Exact || row.HeightRuleExact) return d;
    if (row.HeightRule == model::HeightRule::Auto) return h;
    return std::max(h, d);
}

double predictRowHeight(renderer& r, const std::vector<double>& widths, const model::TableRow& row) {
    const auto n = static_cast<std::int64_t>(widths.size());
    double h = 0;
    std::int64_t c = 0;
    for (const auto& cell : row.Cells) {
        if (c >= n) break;
        const std::int64_t span = cell ? cellSpan(*cell) : 1;
        if (cell && !continuesVMerge(*cell))
            h = std::max(h, measureCell(r, *cell, spanWidth(widths, c, span)));
        c = addColumns(c, span);
    }
    return applyRowHeightRule(row, std::max(h, rowMinimumHeight(r, row)));
}

// The layout's quick estimate of a table (keep-with-next, a section's vertical alignment):
// each row's tallest cell, at least 1.4 x the default size, then its height ("exact" sets it,
// any other rule makes it a minimum); no spacing, borders or repeated header rows.
double measureTable(renderer& r, const model::Table& given) {
    // As in measureBlocks: what measuring the cells counts is counted again when they are drawn.
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    const std::size_t n = tableColumnCount(given);
    if (n == 0) return 0;
    const tableLevel level(r);
    const preparedTable prepared = prepareTable(r, given);
    const model::Table& t = prepared.table;
    const std::vector<double> widths = resolveColumnWidths(r, static_cast<int>(n), t);
    const double d = r.opts.DefaultFontSize;
    double total = 0;
    for (const auto& row : t.Rows) {
        if (!row) continue;
        double c = 0;
        std::int64_t g = 0;
        for (const auto& cell : row->Cells) {
            if (g >= static_cast<std::int64_t>(n)) break;
            const std::int64_t span = cell ? cellSpan(*cell) : 1;
            if (cell && !continuesVMerge(*cell))
                c = std::max(c, measureCell(r, *cell, spanWidth(widths, g, span)));
            g = addColumns(g, span);
        }
        double h = std::max(1.4 * d, c);
        if (row->HeightTwips > 0) {
            const double min = static_cast<double>(row->HeightTwips) / 20.0;
            if (row->HeightRuleExact || h < min) h = min;
        }
        total += h;
    }
    return total;
}

}  // namespace tessaro::render
