// Every paragraph of a block tree: the paragraphs of a block list and of the cells of the
// tables among them, nested tables included, in document order.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "model/block.h"
#include "model/paragraph.h"
#include "model/table.h"

namespace tessaro::model {

namespace walk_detail {

// One block list being walked, and when it is a table's, the cell that comes next.
struct level {
    const Table* table = nullptr;  // null for the outermost block list
    std::size_t row = 0, cell = 0;
    const Blocks* blocks = nullptr;
    std::size_t block = 0;
};

// Points l at the blocks of its table's next cell; false when the table has no more.
inline bool nextCell(level& l) {
    while (l.row < l.table->Rows.size()) {
        const auto& row = l.table->Rows[l.row];
        if (row && l.cell < row->Cells.size()) {
            const auto& cell = row->Cells[l.cell++];
            if (cell) {
                l.blocks = &cell->Blocks;
                l.block = 0;
                return true;
            }
            continue;
        }
        ++l.row;
        l.cell = 0;
    }
    return false;
}

// The walk keeps its own stack rather than recursing, so however deep tables nest, the cost
// is heap memory, never the call stack.
template <class Fn>
void walk(level start, Fn& fn) {
    std::vector<level> stack{start};
    while (!stack.empty()) {
        level& l = stack.back();
        if (l.blocks && l.block < l.blocks->size()) {
            const auto& block = (*l.blocks)[l.block++];
            if (!block) continue;
            if (const auto* p = std::get_if<Paragraph>(block.get())) {
                fn(*p);
            } else {
                stack.push_back({&std::get<Table>(*block)});  // l is not used after this
            }
            continue;
        }
        l.blocks = nullptr;
        if (!l.table || !nextCell(l)) stack.pop_back();
    }
}

}  // namespace walk_detail

// Calls fn(paragraph) for every paragraph of blocks, table cells included.
template <class Fn>
void forEachParagraph(const Blocks& blocks, Fn fn) {
    walk_detail::walk({nullptr, 0, 0, &blocks, 0}, fn);
}

// Calls fn(paragraph) for every paragraph of the table's cells, nested tables included.
template <class Fn>
void forEachParagraph(const Table& table, Fn fn) {
    walk_detail::walk({&table}, fn);
}

}  // namespace tessaro::model
