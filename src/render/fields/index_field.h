// The INDEX field's text, built from the document's XE entries (prescan.h).
//
// An entry text holds a main entry and, after its first colon, a sub-entry (further colons
// belong to the sub-entry); both are trimmed, and an entry without a main entry is skipped.
// One line per main entry in ascending byte order, each distinct sub-entry beneath it, indented
// by two spaces, in ascending byte order; lines joined by line feeds:
//   Apple, 3, 5
//   apple
//     green
//     red
// Pages follow an entry when the page table holds pages under its exact entry text: repeats
// removed, ascending, after a comma and a space. A main entry met only with sub-entries has no
// pages of its own. No INDEX switch is read.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tessaro::render {

// Pages as an index or a table of authorities lists them: ascending, repeats removed, joined
// by a comma and a space ("3, 5, 12").
std::string formatPageList(std::vector<int> pages);

// Entry text -> the pages recorded for it, in the order met (XE fields, fields.h).
using indexPageTable = std::map<std::string, std::vector<int>>;

// The index with pages; formatIndex when `pages` is null or holds no entry.
std::string formatIndexWithPages(const std::vector<std::string>& entries,
                                 const indexPageTable* pages);

// The index without pages.
std::string formatIndex(const std::vector<std::string>& entries);

}  // namespace tessaro::render
