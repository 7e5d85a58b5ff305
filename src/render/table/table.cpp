// Tables without a grid: every cell's blocks are drawn one after another at the text width,
// so a table's text still reaches the page; columns share the width equally and a cell
// measures as its blocks.
#include "render/table/table.h"

#include "render/layout.h"
#include "render/scope_guard.h"

namespace tessaro::render {

void drawTable(renderer& r, const model::Table& t) {
    for (const auto& row : t.Rows) {
        if (!row) continue;
        for (const auto& cell : row->Cells) {
            if (!cell) continue;
            for (const auto& block : cell->Blocks) {
                if (const auto* nested = std::get_if<model::Table>(block.get())) {
                    drawTable(r, *nested);
                } else if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
                    drawParagraph(r, *p);
                }
            }
        }
    }
}

std::vector<double> resolveColumnWidths(renderer& r, int n, const model::Table&) {
    if (n <= 0) return {};
    return std::vector<double>(static_cast<std::size_t>(n), r.page.contentW / n);
}

double measureCell(renderer& r, const model::TableCell& cell, double width) {
    const saved cellWidth(r.page.contentW, width);
    return measureBlocks(r, cell.Blocks);
}

}  // namespace tessaro::render
