// The body of one w:comment. The part readers of comments and their companion parts are
// declared in docx/readers.h.
#pragma once

#include <string>
#include <utility>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// The blocks of a w:comment: its direct w:p and w:tbl children in document order, decoded
// with `ctx`; any other child (a content control, alternate content, ...) is dropped with its
// content. Second: the paraId of the first direct paragraph that carries a non-empty one
// (paragraphs inside tables never count), empty when none does. Throws Error where the
// paragraph or table decoder does.
std::pair<model::Blocks, std::string> parseCommentBody(pugi::xml_node comment, parseDocContext& ctx);

}  // namespace tessaro::docx
