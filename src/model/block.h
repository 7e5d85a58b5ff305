// The element of every block list: a paragraph or a table.
//
// Block lists hold their blocks through shared pointers because one decoded block can stand in
// several lists: a body block is also a block of its section, and the blocks of one header
// part appear in every section that references it. Sharing is by pointer, so a change made
// through one list (the layout adjusts table rows and cells in place) is seen by all.
#pragma once

#include <memory>
#include <variant>
#include <vector>

namespace tessaro::model {

struct Paragraph;
struct Table;

// A closed kind with exactly two members; consumers branch with std::visit or
// std::get_if. Both members are complete once "model/document.h" is included.
using Block = std::variant<Paragraph, Table>;

// A block list in document order.
using Blocks = std::vector<std::shared_ptr<Block>>;

}  // namespace tessaro::model
