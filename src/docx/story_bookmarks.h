// Bookmark bookkeeping shared by the inline decoders of one story. A bookmark is open from
// its w:bookmarkStart to the w:bookmarkEnd with the same id, across paragraphs and cells of
// the story; while open it gathers the text of the runs decoded, into Document::Bookmarks.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "docx/types.h"

namespace tessaro::docx {

// w:bookmarkStart: registers id -> name and opens the name. Returns the name (first "name"
// attribute), empty when there is none, in which case nothing is registered.
std::string openBookmark(pugi::xml_node bookmarkStart, parseDocContext& ctx);

// w:bookmarkEnd: closes the bookmark registered under its id; an unknown id does nothing.
void closeBookmark(pugi::xml_node bookmarkEnd, parseDocContext& ctx);

// Appends the texts of runs[from..] to every open bookmark's text; nothing when no bookmark
// is open or the texts are empty.
void gatherBookmarkText(parseDocContext& ctx, const std::vector<Run>& runs, std::size_t from);

}  // namespace tessaro::docx
