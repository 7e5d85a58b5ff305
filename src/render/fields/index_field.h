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
#include "render/field_state.h"

namespace tessaro::render {

struct indexSwitches {
    std::string entrySeparator = ", ";  // \e
    std::string pageSeparator = ", ";   // \l
    std::string rangeSeparator = "\u2013";  // \g, between the two ends of a page range
};

indexSwitches parseIndexSwitches(std::string_view instr);

// Where an index entry is found: one page, or the pages `first` to `last` (an XE field with
// "\r" spans the pages of its bookmark). `last.physical` is 0 for a single page.
struct indexPlace {
    pageRef first;
    pageRef last;
};

// Pages as an index or a table of authorities lists them: each page or range once, in page
// order, as printed numbers, joined by `separator`, a range's ends by `rangeSeparator`
// ("3, 5\u20137, xii").
std::string formatPageList(std::vector<indexPlace> places, std::string_view separator,
                           std::string_view rangeSeparator = "\u2013");

// The same for single pages (a table of authorities' citations).
std::string formatPageList(const std::vector<pageRef>& pages, std::string_view separator);

// Entry text -> the places of the XE fields with that text.
using indexPageTable = std::map<std::string, std::vector<indexPlace>>;

// The lines of the index (see above); none for no entries.
std::vector<generatedLine> indexLines(const std::vector<std::string>& entries,
                                      const indexPageTable& pages, const indexSwitches& sw);

}  // namespace tessaro::render
