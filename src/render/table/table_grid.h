// Grid arithmetic shared by the table code: the columns a cell covers, its start column and
// width, and the bounds that keep lengths taken from the document inside what a page can show.
//
// Spans and counts come from the document and may be as large as 64 bits allow, so column
// positions are added with saturation: a gridSpan of 2147483647 covers the columns that exist
// and ends the row, it never wraps around.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "platform/base/limits.h"

namespace tessaro::render {

// Grid columns a cell covers: GridSpan, a value below 1 counting as 1.
inline std::int64_t cellSpan(const model::TableCell& c) { return c.GridSpan > 0 ? c.GridSpan : 1; }

// a + b for b >= 0, held at the largest value instead of overflowing.
inline std::int64_t addColumns(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max()
                                                            : a + b;
}

// The sum of the widths of the columns c .. c + span - 1 that exist.
inline double spanWidth(const std::vector<double>& widths, std::int64_t c, std::int64_t span) {
    double w = 0;
    const auto n = static_cast<std::int64_t>(widths.size());
    const std::int64_t end = std::min(n, addColumns(c, span));
    for (std::int64_t k = std::max<std::int64_t>(c, 0); k < end; ++k)
        w += widths[static_cast<std::size_t>(k)];
    return w;
}

// The sum of all the widths.
inline double totalWidth(const std::vector<double>& widths) {
    double w = 0;
    for (double v : widths) w += v;
    return w;
}

inline bool continuesVMerge(const model::TableCell& c) {
    return c.VMerge == model::CellMerge::Continue;
}

// Each cell's start column: the spans of the cells before it, GridBefore not counted.
inline std::vector<std::int64_t> startColumns(const model::TableRow& row) {
    std::vector<std::int64_t> out;
    out.reserve(row.Cells.size());
    std::int64_t c = 0;
    for (const auto& cell : row.Cells) {
        out.push_back(c);
        c = addColumns(c, cell ? cellSpan(*cell) : 1);
    }
    return out;
}

// The largest number of cells in any row: the column count the table layout works with.
inline std::size_t maxCellsInRow(const model::Table& t) {
    std::size_t n = 0;
    for (const auto& row : t.Rows) {
        if (row) n = std::max(n, row->Cells.size());
    }
    return n;
}

// The number of grid columns the table is laid out in: the grid's, or more where a row's
// skipped columns and cell spans reach further (each span counted up to the larger of the
// grid's size and the widest row's cell count, so a span that claims millions of columns ends
// at the table's edge), and never fewer than the widest row has cells; at most
// limits::kMaxGridColumns. 0 when no row has a cell.
inline std::size_t tableColumnCount(const model::Table& t) {
    const std::size_t cells = maxCellsInRow(t);
    if (cells == 0) return 0;
    const auto cap = static_cast<std::int64_t>(std::max(cells, t.ColumnWidthsTwips.size()));
    std::int64_t used = cap;
    for (const auto& row : t.Rows) {
        if (!row) continue;
        std::int64_t c = std::clamp<std::int64_t>(row->GridBefore, 0, cap);
        for (const auto& cell : row->Cells) c = addColumns(c, std::min(cell ? cellSpan(*cell) : 1, cap));
        c = addColumns(c, std::clamp<std::int64_t>(row->GridAfter, 0, cap));
        used = std::max(used, c);
    }
    return static_cast<std::size_t>(
        std::min<std::int64_t>(used, static_cast<std::int64_t>(limits::kMaxGridColumns)));
}

// A length from the document held within +-limits::kMaxTableLengthPt; NaN becomes 0. Sets
// *capped when the value lay beyond the bound (the caller logs it: boundedLengthNote).
inline double boundedLength(double v, bool* capped = nullptr) {
    if (!(v == v)) return 0;
    const double held = std::clamp(v, -limits::kMaxTableLengthPt, limits::kMaxTableLengthPt);
    if (held != v && capped != nullptr) *capped = true;
    return held;
}

// The log line for a length of the kind `what` (a table's indent, ...) that boundedLength held.
inline std::string boundedLengthNote(std::string_view what) {
    const auto most = std::to_string(static_cast<int>(limits::kMaxTableLengthPt));
    return std::string(what) + " outside -" + most + " to " + most + " pt taken as the nearest";
}

}  // namespace tessaro::render
