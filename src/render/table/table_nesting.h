// Tables inside table cells: drawing and measuring recurse once per level, so the depth is
// counted on the renderer (drawContext::tableDepth) and a table nested deeper than
// limits::kMaxTableNesting is handled as the paragraphs it holds, in document order. The
// reader already reads such tables as paragraphs; this keeps the layout safe for tables built
// elsewhere.
#pragma once

#include <cstddef>
#include <variant>

#include "model/document.h"
#include "platform/base/limits.h"
#include "render/renderer.h"
#include "render/text/revisions.h"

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

// Whether block `i` of a cell's `blocks` is the empty paragraph that closes the cell after a
// nested table (a cell must end with a paragraph, so one follows every table that would
// otherwise end it): the last block, right after a table, showing nothing (no runs shown, no
// list number, frame or shading). It takes no room and draws nothing: the cell ends with the
// table.
inline bool closesCellAfterTable(const renderer& r, const model::Blocks& blocks, std::size_t i) {
    if (i == 0 || i + 1 != blocks.size() || !blocks[i] || !blocks[i - 1]) return false;
    if (!std::holds_alternative<model::Table>(*blocks[i - 1])) return false;
    const auto* p = std::get_if<model::Paragraph>(blocks[i].get());
    return p != nullptr && !p->List && !p->Frame && p->Shading.empty() && showsNoRuns(r, *p);
}

}  // namespace tessaro::render
