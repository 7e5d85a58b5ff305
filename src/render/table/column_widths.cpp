/*
 * Turns a table's grid, preferred cell widths and measured text into one width in points per
 * column. resolveColumnWidths takes starting widths, scales them to the table's own width and the
 * page's content width, then shifts space between columns by what their cells hold, and bounds the
 * result last. The content steps keep the total and change just the shares. Measuring builds the
 * cells' atoms through the renderer and puts its note, list and field state back, so it can be
 * repeated before drawing.
 */
#include "render/table/column_widths.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <variant>

#include "render/field_state.h"
#include "render/scope_guard.h"
#include "render/table/table_grid.h"
#include "render/text/atoms.h"

namespace tessaro::render {
namespace {

void scale(std::vector<double>& w, double f) {
    for (double& v : w) v *= f;
}

bool automatic(const model::Table& t) {
    using model::WidthType;
    return t.TableWidthType == WidthType::Unset || t.TableWidthType == WidthType::Auto;
}

// Per column, the largest minimum and maximum content width of the cells that start there and
// cover that column alone (continuations of vertical merges excluded). Columns that only
// spanning cells cover stay at 0.
struct columnContent {
    // In points, from cellMinMaxWidth: min is the widest unbreakable word, max the widest
    // paragraph set on one line, each with 8 added.
    std::vector<double> min, max;
};

columnContent contentWidths(renderer& r, const model::Table& t, std::size_t n) {
    columnContent cc{std::vector<double>(n, 0), std::vector<double>(n, 0)};
    const auto cols = static_cast<std::int64_t>(n);
    for (const auto& row : t.Rows) {
        if (!row) continue;
        std::int64_t g = 0;
        for (const auto& cell : row->Cells) {
            // A row may hold more cells than the table has columns; the rest are ignored, which
            // also keeps k below inside both vectors.
            if (g >= cols) break;
            if (!cell) {
                // A null cell still takes up one column, so the cells after it stay in their
                // places.
                ++g;
                continue;
            }
            const std::int64_t span = cellSpan(*cell);
            if (span == 1 && !continuesVMerge(*cell)) {
                const auto [lo, hi] = cellMinMaxWidth(r, *cell);
                const auto k = static_cast<std::size_t>(g);
                cc.min[k] = std::max(cc.min[k], lo);
                cc.max[k] = std::max(cc.max[k], hi);
            }
            g = addColumns(g, span);
        }
    }
    return cc;
}

// Moves width from columns with room to columns narrower than their minimum, leaving the total as
// it was. A giver keeps at least its minimum plus 4. Widths {100, 20} with minimums {40, 50} need
// 30 and offer 56, so 30 moves and gives {70, 50}; with minimums {80, 50} the offer is just 16,
// giving {84, 36}.
void slack(std::vector<double>& w, const std::vector<double>& min) {
    struct entry {
        std::size_t idx;
        double diff;
    };
    std::vector<entry> needy, giving;
    double need = 0, offer = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        const double m = min[k];
        if (m > w[k] + 0.5) {
            needy.push_back({k, m - w[k]});
            need += m - w[k];
        } else if (w[k] > m + 8) {
            giving.push_back({k, w[k] - m - 4});
            offer += w[k] - m - 4;
        }
    }
    // Also guards the divisions below: a needy column makes need positive, and offer is checked
    // here.
    if (needy.empty() || !(offer > 0)) return;
    const double amount = std::min(need, offer);
    for (const entry& e : giving) w[e.idx] -= e.diff / offer * amount;
    for (const entry& e : needy) w[e.idx] += e.diff / need * amount;
}

// Such tables are kept out of twoPass: measuring skips nested tables and adds up word and space
// atoms alone, so their columns would look emptier than they are and be narrowed.
bool holdsNestedTableOrPicture(const model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        for (const auto& cell : row->Cells) {
            if (!cell) continue;
            for (const auto& block : cell->Blocks) {
                if (!block) continue;
                if (std::holds_alternative<model::Table>(*block)) return true;
                // With tables handled above, the block has to be a paragraph; std::get throws on
                // another alternative.
                for (const auto& run : std::get<model::Paragraph>(*block).Runs) {
                    if (!run.extra().ImageID.empty()) return true;
                }
            }
        }
    }
    return false;
}

// Shares the present total s out again by content; of the old widths just their sum counts. cc is
// a copy because max is raised to min here. With min {20, 40} and max {60, 140}: s = 300 gives
// {90, 210}, the surplus going in proportion to max; s = 130 lies halfway between 60 and 200 and
// gives {40, 90}; s = 30 halves the minimums to {10, 20}.
void twoPass(std::vector<double>& w, columnContent cc) {
    const double s = totalWidth(w);
    if (!(s > 0)) return;
    double tmin = 0, tmax = 0;
    for (std::size_t k = 0; k < w.size(); ++k) {
        cc.max[k] = std::max(cc.max[k], cc.min[k]);
        tmin += cc.min[k];
        tmax += cc.max[k];
    }
    if (s >= tmax && tmax > 0) {
        for (std::size_t k = 0; k < w.size(); ++k) w[k] = cc.max[k] + cc.max[k] / tmax * (s - tmax);
    } else if (s <= tmin) {
        if (tmin > 0) {
            for (std::size_t k = 0; k < w.size(); ++k) w[k] = s / tmin * cc.min[k];
        }
    } else if (tmax - tmin > 0) {
        for (std::size_t k = 0; k < w.size(); ++k)
            w[k] = cc.min[k] + (s - tmin) / (tmax - tmin) * (cc.max[k] - cc.min[k]);
    }
}

// True when the table's grid gives the widths of its n columns.
bool gridFits(const model::Table& t, std::size_t n) {
    // A grid of another length is dropped whole, since its entries could not be matched to
    // columns.
    if (t.ColumnWidthsTwips.size() != n) return false;
    double total = 0;
    for (std::int64_t g : t.ColumnWidthsTwips) total += static_cast<double>(g);
    return total > 0;
}

// Where the starting widths came from.
enum class widthSource { grid, cells, split };

// Widths from the grid, else from the first row's preferred widths, else an equal split.
std::vector<double> startingWidths(const model::Table& t, std::size_t n, double contentW,
                                   widthSource& source) {
    std::vector<double> w(n, 0);
    source = widthSource::grid;
    if (gridFits(t, n)) {
        for (std::size_t k = 0; k < n; ++k) w[k] = static_cast<double>(t.ColumnWidthsTwips[k]) / 20.0;
        return w;
    }
    source = widthSource::cells;
    bool set = false;
    if (!t.Rows.empty() && t.Rows.front()) {
        const auto cols = static_cast<std::int64_t>(n);
        std::int64_t g = 0;
        for (const auto& cell : t.Rows.front()->Cells) {
            if (g >= cols) break;
            if (!cell) {
                ++g;
                continue;
            }
            const std::int64_t span = cellSpan(*cell);
            const auto pref = static_cast<double>(cell->CellWidthTwips);
            const auto spanned = static_cast<double>(span);
            double each = 0;  // what the cell gives each column it covers; 0 sets nothing
            // Twips are twentieths of a point: 1440 over two columns gives 36 each. Percentages
            // come in fiftieths of a percent, so 5000 is the full content width: 2500 of 468 pt
            // over two columns gives 117 each.
            if (cell->CellWidthTwips > 0 && cell->CellWidthType == model::WidthType::Dxa)
                each = pref / 20.0 / spanned;
            if (cell->CellWidthTwips > 0 && cell->CellWidthType == model::WidthType::Pct)
                each = pref / 5000.0 * contentW / spanned;
            if (each != 0) {
                const std::int64_t end = std::min(cols, addColumns(g, span));
                for (std::int64_t k = g; k < end; ++k) w[static_cast<std::size_t>(k)] = each;
                set = true;
            }
            g = addColumns(g, span);
        }
    }
    if (set) {
        double total = 0;
        std::size_t count = 0;
        for (double v : w) {
            if (v > 0) {
                total += v;
                ++count;
            }
        }
        // Columns the first row left without a width take the average of those set: {72, 0, 36}
        // becomes {72, 54, 36}.
        const double avg = count > 0 ? total / static_cast<double>(count) : 0;
        for (double& v : w) {
            if (v == 0) v = avg;
        }
        return w;
    }
    source = widthSource::split;
    std::fill(w.begin(), w.end(), contentW / static_cast<double>(n));
    return w;
}

// Keeps every width finite and at least 0, and the total within the table length limit.
void bound(renderer& r, std::vector<double>& w) {
    // Done before summing: a single NaN would make the total NaN, and the limit test below would
    // then be false.
    for (double& v : w) {
        if (!std::isfinite(v) || v < 0) v = 0;
    }
    const double total = totalWidth(w);
    if (total > limits::kMaxTableLengthPt) {
        const int most = static_cast<int>(limits::kMaxTableLengthPt);
        r.clamped("table wider than " + std::to_string(most) + " pt scaled to that width");
        scale(w, limits::kMaxTableLengthPt / total);
    }
}

}  // namespace

std::vector<double> resolveColumnWidths(renderer& r, int count, const model::Table& t) {
    if (count <= 0) return {};
    const auto n = static_cast<std::size_t>(count);
    const double c = r.page.contentW;
    widthSource source{};
    std::vector<double> w = startingWidths(t, n, c, source);

    if (t.TableWidthType == model::WidthType::Pct && t.TableWidthTwips > 0) {
        const double s = totalWidth(w);
        if (s > 0) scale(w, static_cast<double>(t.TableWidthTwips) / 5000.0 * c / s);
    }
    // Without a grid that fits, a width given in twips is the table's width: the columns keep
    // the proportions the cells' own widths (or the equal split) gave them.
    if (t.TableWidthType == model::WidthType::Dxa && t.TableWidthTwips > 0 &&
        source != widthSource::grid) {
        const double s = totalWidth(w);
        if (s > 0) scale(w, static_cast<double>(t.TableWidthTwips) / 20.0 / s);
    }
    // Fixed layout stops before the fitting to the page and before any measuring, so such a table
    // may stay wider than the content area.
    if (t.Layout == model::TableLayout::Fixed) {
        bound(r, w);
        return w;
    }
    // An excess of up to 5% is left alone; beyond it the table shrinks to the content width, even
    // when a percentage above 105 asked for more.
    if (const double s = totalWidth(w); s > 1.05 * c) scale(w, c / s);
    // A narrow automatic table is stretched to the text box, unless the widths are the cells'
    // own (a table written without a grid).
    if (automatic(t) && !t.FloatPos && source != widthSource::cells) {
        const double s = totalWidth(w);
        if (s > 0 && s < 0.95 * c && c > 216) scale(w, c / s);
    }
    if (!t.Rows.empty()) {
        // Both adjustments read the same content widths: measured once.
        const columnContent cc = contentWidths(r, t, n);
        // slack goes first, and its shares last where twoPass is not run; twoPass starts again
        // from the total, which slack leaves unchanged.
        slack(w, cc.min);
        if (automatic(t) && n >= 2 && !holdsNestedTableOrPicture(t)) twoPass(w, cc);
    }
    bound(r, w);
    return w;
}

void distributeAutofitSlack(renderer& r, std::vector<double>& w, const model::Table& t) {
    if (t.Rows.empty()) return;
    slack(w, contentWidths(r, t, w.size()).min);
}

void twoPassTableAutofit(renderer& r, std::vector<double>& w, const model::Table& t) {
    if (t.Rows.empty() || w.size() < 2 || holdsNestedTableOrPicture(t)) return;
    twoPass(w, contentWidths(r, t, w.size()));
}

std::pair<double, double> cellMinMaxWidth(renderer& r, const model::TableCell& cell) {
    // As in measureCell: building atoms queues notes and counts fields, which drawing does.
    const saved queued(r.notes.pendingFootnotes);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    double widestWord = 0, widestLine = 0;
    for (const auto& block : cell.Blocks) {
        const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
        if (!p) continue;
        double line = 0;
        double word = 0;  // the word so far: the pieces its runs cut it into are one
        // A word split over runs, say 12 pt and 20 pt wide, counts as one of 32 pt, because word
        // is reset only after an atom that does not join the next.
        for (const atom& a : runsToAtoms(r, p->Runs)) {
            if (a.kind == atomWord) {
                word += a.width;
                widestWord = std::max(widestWord, word);
            }
            if (!a.joinsNext) word = 0;
            if (a.kind == atomWord || a.kind == atomSpace) line += a.width;
        }
        widestLine = std::max(widestLine, line);
    }
    // Text that may not wrap needs its whole widest line, so minimum and maximum become equal.
    const double lo = cell.NoWrap ? std::max(widestWord, widestLine) : widestWord;
    return {lo + 8, widestLine + 8};
}

double cellMinWidth(renderer& r, const model::TableCell& cell) {
    return cellMinMaxWidth(r, cell).first;
}

}  // namespace tessaro::render
