// Tables inside table cells: drawing and measuring recurse once per level, so the depth is
// counted on the renderer (drawContext::tableDepth) and a table nested deeper than
// limits::kMaxTableNesting is handled as the paragraphs it holds, in document order. The
// reader already reads such tables as paragraphs; this keeps the layout safe for tables built
// elsewhere.
#pragma once

#include <cstddef>
#include <utility>
#include <variant>
#include <vector>

#include "model/document.h"
#include "platform/base/limits.h"
#include "render/renderer.h"

namespace tessaro::render {

// One more level of table around what is drawn or measured while it lives.
class tableLevel {
public:
    explicit tableLevel(renderer& r) : depth_(r.drawing.tableDepth) { ++depth_; }
    ~tableLevel() { --depth_; }
    tableLevel(const tableLevel&) = delete;
    tableLevel& operator=(const tableLevel&) = delete;

private:
    int& depth_;
};

// True when a table met now would nest deeper than the limit.
inline bool tableTooDeep(const renderer& r) {
    return r.drawing.tableDepth >= limits::kMaxTableNesting;
}

// Calls fn(paragraph) for every paragraph of the table's cells, nested tables included, in
// document order, without recursion.
template <class Fn>
void forEachParagraphIn(const model::Table& t, Fn fn) {
    struct frame {
        const model::Table* table;
        std::size_t row = 0, cell = 0, block = 0;
    };
    std::vector<frame> stack{{&t}};
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.row >= f.table->Rows.size()) {
            stack.pop_back();
            continue;
        }
        const auto& row = f.table->Rows[f.row];
        if (!row || f.cell >= row->Cells.size()) {
            ++f.row;
            f.cell = f.block = 0;
            continue;
        }
        const auto& cell = row->Cells[f.cell];
        if (!cell || f.block >= cell->Blocks.size()) {
            ++f.cell;
            f.block = 0;
            continue;
        }
        const auto& block = cell->Blocks[f.block++];
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            fn(*p);
        } else {
            stack.push_back({&std::get<model::Table>(*block)});  // f is not used after this
        }
    }
}

}  // namespace tessaro::render
