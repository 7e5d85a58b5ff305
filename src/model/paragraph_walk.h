// The one walk of a block tree: the paragraphs of a block list and of the cells of the tables
// among them, nested tables included, in document order, and the breaks that stand between
// them where the tree is read as text.
#pragma once

#include <cstddef>
#include <variant>
#include <vector>

#include "model/block.h"
#include "model/paragraph.h"
#include "model/table.h"

namespace tessaro::model {

// What separates two pieces of a block tree read as text: a line between two blocks of one
// block list (the outermost one or a cell's) and between two rows of a table; a cell break
// between two cells of a row. A missing block, row or cell is no piece: nothing separates it.
enum class TextBreak { Line, Cell };

namespace walk_detail {

// One block list being walked, and when it is a table's, the cell that comes next.
struct level {
    const Table* table = nullptr;  // null for the outermost block list
    std::size_t row = 0, cell = 0;
    bool rowEntered = false;  // the row `row` has begun (its break is sent)
    bool anyRow = false, anyCell = false;  // a row of the table, a cell of the row has begun
    const Blocks* blocks = nullptr;
    std::size_t block = 0;
    bool anyBlock = false;  // a block of `blocks` has begun
};

// Points l at the blocks of its table's next cell, sending the breaks in front of it; false
// when the table has no more.
template <class OnBreak>
bool nextCell(level& l, OnBreak& onBreak) {
    const auto& rows = l.table->Rows;
    for (; l.row < rows.size(); ++l.row, l.cell = 0, l.rowEntered = l.anyCell = false) {
        const auto& row = rows[l.row];
        if (!row) continue;
        if (!l.rowEntered) {
            if (l.anyRow) onBreak(TextBreak::Line);
            l.anyRow = l.rowEntered = true;
        }
        while (l.cell < row->Cells.size()) {
            const auto& cell = row->Cells[l.cell++];
            if (!cell) continue;
            if (l.anyCell) onBreak(TextBreak::Cell);
            l.anyCell = true;
            l.blocks = &cell->Blocks;
            l.block = 0;
            l.anyBlock = false;
            return true;
        }
    }
    return false;
}

// The walk keeps its own stack rather than recursing, so however deep tables nest, the cost
// is heap memory, never the call stack.
template <class OnParagraph, class OnBreak>
void walk(level start, OnParagraph& onParagraph, OnBreak& onBreak) {
    std::vector<level> stack{start};
    while (!stack.empty()) {
        level& l = stack.back();
        if (l.blocks && l.block < l.blocks->size()) {
            const auto& block = (*l.blocks)[l.block++];
            if (!block) continue;
            if (l.anyBlock) onBreak(TextBreak::Line);
            l.anyBlock = true;
            if (const auto* p = std::get_if<Paragraph>(block.get())) {
                onParagraph(*p);
            } else {
                stack.push_back({&std::get<Table>(*block)});  // l is not used after this
            }
            continue;
        }
        l.blocks = nullptr;
        if (!l.table || !nextCell(l, onBreak)) stack.pop_back();
    }
}

inline void noBreak(TextBreak) {}

}  // namespace walk_detail

// Calls onParagraph(paragraph) for every paragraph of blocks, table cells included, and
// onBreak(TextBreak) wherever a break stands between the pieces met (see TextBreak).
template <class OnParagraph, class OnBreak>
void walkBlocks(const Blocks& blocks, OnParagraph onParagraph, OnBreak onBreak) {
    walk_detail::level start;
    start.blocks = &blocks;
    walk_detail::walk(start, onParagraph, onBreak);
}

// Calls fn(paragraph) for every paragraph of blocks, table cells included.
template <class Fn>
void forEachParagraph(const Blocks& blocks, Fn fn) {
    walkBlocks(blocks, fn, walk_detail::noBreak);
}

// Calls fn(paragraph) for every paragraph of the table's cells, nested tables included.
template <class Fn>
void forEachParagraph(const Table& table, Fn fn) {
    walk_detail::level start;
    start.table = &table;
    walk_detail::walk(start, fn, walk_detail::noBreak);
}

}  // namespace tessaro::model
