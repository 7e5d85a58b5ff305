// The block walker shared by the story readers of notes, text boxes, headers and footers.
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// Appends the blocks below `container` to `out` in document order: w:p, w:tbl, block-level
// w:sdt and mc:AlternateContent go to their decoders (their content is not examined again);
// every other element is searched through, so paragraphs inside block-level wrappers
// (w:customXml and the like) count as if they stood at the top. With `recordPermissions`, a
// w:permStart met on the way (not inside a paragraph) is stored in the document's
// PermissionRanges under its id.
void walkStoryBlocks(pugi::xml_node container, parseDocContext& ctx, bool recordPermissions,
                     Blocks& out);

}  // namespace tessaro::docx
