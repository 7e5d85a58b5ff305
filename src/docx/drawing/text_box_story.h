// The functions of the reader folders above drawing/ that drawing/ calls for a text box.
//
// Reading is recursive: a run holds a drawing, and the drawing's text box holds a story of
// paragraphs again. So that every folder includes only the layers below it
// (docs/ARCHITECTURE.md), the few functions drawing/ calls in story/ and parts/ are declared
// here, in the folder that calls them, each under the file that defines it.
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// ---- parts/notes.cpp

// The blocks of a note-like story's container (w:footnote, w:endnote, w:txbxContent) decoded
// with `ctx` by the block dispatch (docx/story/blocks.h), unknown wrappers searched through.
// Its readers set ctx.recordPermissions, so a w:permStart among the blocks is recorded.
model::Blocks parseNoteBody(pugi::xml_node container, parseDocContext& ctx);

// ---- story/paragraph_marks.cpp

// At the end of a story: every bookmark still open takes the text gathered since it opened,
// as if closed there.
void closeOpenBookmarks(parseDocContext& ctx);

// ---- story/altcontent.cpp

// True when every white-space separated prefix of an mc:Choice "Requires" value is one this
// reader understands (compared as written, case included); an empty value is supported.
bool requiresSupported(std::string_view requires_);

}  // namespace tessaro::docx
