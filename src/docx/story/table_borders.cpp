#include "docx/story/table_borders.h"

#include <cstdint>
#include <limits>

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

const BorderEdge& pick(const BorderEdge& base, const BorderEdge& over) {
    return over.Has() ? over : base;
}

void fillEmpty(BorderEdge& edge, const BorderEdge& from) {
    if (!edge.Has()) edge = from;
}

// a + b for non-negative b without passing the largest value: spans come from the document.
std::int64_t addSpan(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max()
                                                            : a + b;
}

}  // namespace

TableBorders mergeTableBorders(const TableBorders& base, const TableBorders& over) {
    return {.Top = pick(base.Top, over.Top),
            .Bottom = pick(base.Bottom, over.Bottom),
            .Left = pick(base.Left, over.Left),
            .Right = pick(base.Right, over.Right),
            .InsideH = pick(base.InsideH, over.InsideH),
            .InsideV = pick(base.InsideV, over.InsideV)};
}

void propagateTableBorders(Table& t) {
    bool exceptions = false;
    for (const auto& row : t.Rows) {
        if (row && row->TblPrEx && row->TblPrEx->HasBorders) exceptions = true;
    }
    if (!t.Borders.Has() && !exceptions) return;

    const auto n = static_cast<std::int64_t>(t.ColumnWidthsTwips.size());
    const std::size_t last = t.Rows.empty() ? 0 : t.Rows.size() - 1;
    for (std::size_t i = 0; i < t.Rows.size(); ++i) {
        TableRow* row = t.Rows[i].get();
        if (!row) continue;
        const TableBorders e = row->TblPrEx && row->TblPrEx->HasBorders
                                   ? mergeTableBorders(t.Borders, row->TblPrEx->Borders)
                                   : t.Borders;
        std::int64_t c = 0;
        for (std::size_t j = 0; j < row->Cells.size(); ++j) {
            TableCell* cell = row->Cells[j].get();
            if (!cell) continue;
            CellBorders& b = cell->Borders;
            fillEmpty(b.Top, i == 0 ? e.Top : e.InsideH);
            fillEmpty(b.Bottom, i == last ? e.Bottom : e.InsideH);
            fillEmpty(b.Left, c == 0 ? e.Left : e.InsideV);
            c = addSpan(c, cell->GridSpan > 0 ? cell->GridSpan : 1);
            // Without a grid, the row's last cell stands at the table's right edge.
            const bool rightEdge = n > 0 ? c >= n : j + 1 == row->Cells.size();
            fillEmpty(b.Right, rightEdge ? e.Right : e.InsideV);
        }
    }
}

}  // namespace tessaro::docx
