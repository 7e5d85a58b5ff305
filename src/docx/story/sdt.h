// Content-control helpers shared by the block and row readers.
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// Appends the blocks of a w:sdtContent (paragraphs, tables, nested controls; anything else
// skipped) to `out` as they are decoded, so on an Error the blocks before it stay in `out`.
void decodeSdtContentBlocks(pugi::xml_node content, parseDocContext& ctx, Blocks& out);

}  // namespace tessaro::docx
