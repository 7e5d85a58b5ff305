/*
 * Gives the table its own rows and cells, while their blocks stay shared with the document, then
 * runs the passes that write into them, so the order of copying before styling matters.
 */
#include "render/table/table_prepare.h"

#include <memory>

#include "render/table/table_merges.h"
#include "render/table/table_style.h"

namespace tessaro::render {

preparedTable prepareTable(const renderer& r, const model::Table& t) {
    preparedTable out;
    out.table = t;
    for (auto& row : out.table.Rows) {
        if (!row) continue;
        row = std::make_shared<model::TableRow>(*row);
        for (auto& cell : row->Cells) {
            if (cell) cell = std::make_shared<model::TableCell>(*cell);
        }
    }
    applyTableStyleToCells(r, out.table, out.sources);
    applyDefaultCellMargins(out.table);
    resolveHMerge(out.table);
    return out;
}

}  // namespace tessaro::render
