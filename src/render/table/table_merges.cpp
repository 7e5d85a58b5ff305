/*
 * Edits a table's cells in place for horizontal merges and shared edges, and builds separate
 * lookups for vertical merges. Folding has to come before those lookups, because it destroys cells
 * and the lookups are keyed by cell address; they hold only for the very table they were built
 * from. Rows are matched through a map from start column to cell, and folding adds up spans so
 * that later cells keep their start columns. The last two functions read the finished lookups
 * through the renderer and fall back to plain cell behaviour when none are set.
 */
#include "render/table/table_merges.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "render/table/table_grid.h"
#include "render/table/table_measure.h"

namespace tessaro::render {
namespace {

bool isAbsent(const model::BorderEdge& e) { return e.Absent(); }

// A row's cells by start column.
std::unordered_map<std::int64_t, model::TableCell*> cellsByStart(const model::TableRow& row) {
    std::unordered_map<std::int64_t, model::TableCell*> out;
    const std::vector<std::int64_t> starts = startColumns(row);
    for (std::size_t j = 0; j < row.Cells.size(); ++j) {
        // A null cell gets no entry but still takes up one column. Every span is at least 1, so
        // two starts can only be equal once the column sum has saturated, and emplace then keeps
        // the first cell.
        if (row.Cells[j]) out.emplace(starts[j], row.Cells[j].get());
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Both edges become the one pickBorder draws (a table drawn again finds them settled).
void settle(model::BorderEdge& a, model::BorderEdge& b) {
    // pickBorder returns a reference to one of its arguments, so comparing addresses tells which
    // edge won even when both hold equal values.
    if (&pickBorder(a, b) == &a) {
        b = a;
    } else {
        a = b;
    }
}

}  // namespace

void resolveHMerge(model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        bool any = false;
        for (const auto& cell : row->Cells)
            any = any || (cell && cell->HMerge == model::CellMerge::Continue);
        if (!any) continue;
        std::vector<std::shared_ptr<model::TableCell>> folded;
        folded.reserve(row->Cells.size());
        for (auto& cell : row->Cells) {
            // A run of continuing cells all folds into the same cell: spans 1, 2 and 1 become one
            // span of 4. A continuing cell after a null cell has nothing to grow, so it is kept.
            if (cell && cell->HMerge == model::CellMerge::Continue && !folded.empty() &&
                folded.back()) {
                model::TableCell& into = *folded.back();
                into.GridSpan = addColumns(cellSpan(into), cellSpan(*cell));
                continue;
            }
            folded.push_back(std::move(cell));
        }
        row->Cells = std::move(folded);
    }
}

const model::BorderEdge& pickBorder(const model::BorderEdge& a, const model::BorderEdge& b) {
    // The order of the tests matters: an absent edge loses even to an unset one, and if both are
    // absent the result is b, itself absent.
    if (isAbsent(a)) return b;
    if (isAbsent(b)) return a;
    if (!a.Has()) return b;
    if (!b.Has()) return a;
    if (a.Sz != b.Sz) return a.Sz > b.Sz ? a : b;
    // The strict comparison leaves a full tie with a. Black weighs 0 and so beats any colour of
    // greater weight at equal width.
    return borderColorWeight(b.Color) < borderColorWeight(a.Color) ? b : a;
}

int borderColorWeight(std::string_view color) {
    if (color.size() != 6) return 0;
    int w = 0;
    // FF8000 gives 255 + 128 + 0 = 383.
    for (std::size_t i = 0; i < 6; i += 2) w += hexDigit(color[i]) * 16 + hexDigit(color[i + 1]);
    return w;
}

void resolveAdjacentBorders(model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        // Writing j + 1 < size keeps an empty row from wrapping the unsigned bound.
        for (std::size_t j = 0; j + 1 < row->Cells.size(); ++j) {
            auto* left = row->Cells[j].get();
            auto* right = row->Cells[j + 1].get();
            if (left && right) settle(left->Borders.Right, right->Borders.Left);
        }
    }
    for (std::size_t i = 0; i + 1 < t.Rows.size(); ++i) {
        if (!t.Rows[i] || !t.Rows[i + 1]) continue;
        const auto below = cellsByStart(*t.Rows[i + 1]);
        const std::vector<std::int64_t> starts = startColumns(*t.Rows[i]);
        for (std::size_t j = 0; j < t.Rows[i]->Cells.size(); ++j) {
            auto* upper = t.Rows[i]->Cells[j].get();
            const auto it = below.find(starts[j]);
            // The upper edge is passed first, so it wins a full tie.
            if (upper && it != below.end()) settle(upper->Borders.Bottom, it->second->Borders.Top);
        }
    }
}

std::set<const model::TableCell*> resolveVMerge(const model::Table& t) {
    std::set<const model::TableCell*> out;
    for (std::size_t i = 0; i + 1 < t.Rows.size(); ++i) {
        if (!t.Rows[i] || !t.Rows[i + 1]) continue;
        const auto below = cellsByStart(*t.Rows[i + 1]);
        const std::vector<std::int64_t> starts = startColumns(*t.Rows[i]);
        for (std::size_t j = 0; j < t.Rows[i]->Cells.size(); ++j) {
            const auto* cell = t.Rows[i]->Cells[j].get();
            if (!cell || cell->VMerge == model::CellMerge::None) continue;
            const auto it = below.find(starts[j]);
            if (it != below.end() && continuesVMerge(*it->second)) out.insert(cell);
        }
    }
    return out;
}

std::map<const model::TableCell*, double> mergedHeights(renderer& r, const model::Table& t,
                                                        const std::vector<double>& widths) {
    std::map<const model::TableCell*, double> out;
    // Row predictions are only needed where a merge starts, and most tables have none.
    bool merges = false;
    for (const auto& row : t.Rows) {
        if (!row) continue;
        for (const auto& cell : row->Cells)
            merges = merges || (cell && cell->VMerge == model::CellMerge::Restart);
    }
    if (!merges) return out;

    std::vector<double> heights(t.Rows.size(), 0);
    std::vector<std::unordered_map<std::int64_t, model::TableCell*>> byStart(t.Rows.size());
    for (std::size_t i = 0; i < t.Rows.size(); ++i) {
        if (!t.Rows[i]) continue;
        // Each row is measured once here and the result reused by every merge that crosses it.
        heights[i] = predictRowHeight(r, widths, *t.Rows[i]);
        byStart[i] = cellsByStart(*t.Rows[i]);
    }
    for (std::size_t i = 0; i < t.Rows.size(); ++i) {
        if (!t.Rows[i]) continue;
        const std::vector<std::int64_t> starts = startColumns(*t.Rows[i]);
        for (std::size_t j = 0; j < t.Rows[i]->Cells.size(); ++j) {
            const auto* cell = t.Rows[i]->Cells[j].get();
            if (!cell || cell->VMerge != model::CellMerge::Restart) continue;
            double h = heights[i];
            for (std::size_t k = i + 1; k < t.Rows.size(); ++k) {
                // A null row has an empty map, so it ends the merge. Rows of 30, 20 and 20 points
                // joined by one merge give 70.
                const auto it = byStart[k].find(starts[j]);
                if (it == byStart[k].end() || !continuesVMerge(*it->second)) break;
                h += heights[k];
            }
            out[cell] = h;
        }
    }
    return out;
}

bool bottomInsideMerge(const renderer& r, const model::TableCell& cell) {
    return r.drawing.merges && r.drawing.merges->openBottom.contains(&cell);
}

double mergedBlockHeight(const renderer& r, const model::TableCell& cell, double h) {
    if (!r.drawing.merges || cell.VMerge != model::CellMerge::Restart) return h;
    const auto it = r.drawing.merges->blockHeight.find(&cell);
    // The row height passed in is a floor: a predicted 70 with h of 80 gives 80.
    return it == r.drawing.merges->blockHeight.end() ? h : std::max(it->second, h);
}

}  // namespace tessaro::render
