// The INDEX field's lines, built from the document's XE entries (prescan.h) and the pages the
// XE fields stand on.
//
// An entry text holds a main entry and, after its first colon, a sub-entry (further colons
// belong to the sub-entry); both are trimmed, and an entry without a main entry is skipped.
// One line per main entry in ascending byte order (style "index 1"), each distinct sub-entry
// beneath it in ascending byte order (style "index 2"):
//   Apple, 3, 5
//   apple
//     green, 2
// Pages follow an entry when the page table holds pages under its exact entry text: each page
// once, in page order, as printed on the page. A main entry met only with sub-entries has no
// pages of its own.
//
// Switches read (letters in either case): \e "sep" between an entry and its pages (", " by
// default; a tab puts the pages right-aligned at the margin after a dot leader); \l "sep"
// between two pages (", " by default). Every other switch is passed over.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/fields/generated_line.h"
#include "render/options.h"

namespace tessaro::render {

struct indexSwitches {
    std::string entrySeparator = ", ";
    std::string pageSeparator = ", ";
};

indexSwitches parseIndexSwitches(std::string_view instr);

// Pages as an index or a table of authorities lists them: each page once, in page order, its
// printed number, joined by `separator` ("3, 5, xii").
std::string formatPageList(std::vector<pageRef> pages, std::string_view separator);

// Entry text -> the pages of the XE fields with that text.
using indexPageTable = std::map<std::string, std::vector<pageRef>>;

// The lines of the index (see above); none for no entries.
std::vector<generatedLine> indexLines(const std::vector<std::string>& entries,
                                      const indexPageTable& pages, const indexSwitches& sw);

}  // namespace tessaro::render
