// The TOA field's lines: the TA citations (prescan.h) grouped by category, the categories in
// ascending order each under its heading ("Cases", "Statutes", ... "Category 17"; style "toa
// heading"), the long citations of a category in ascending byte order, one line each (style
// "table of authorities"):
//   Cases
//   Brown v. Board ............................................ 2, 4
//   Smith v. Jones
//   Statutes
//   Act of 1990
// A citation met several times in one category is one line; its pages (those of every TA
// field that cites it, by its long citation or by its short one) stand right-aligned at the
// margin after a dot leader, each page once, in page order, as printed on the page.
//
// Switches (any letter case): \c n only category n (n of 1 or more; a word that is not a number
// is passed over); \f no headings; \e "sep" between a citation and its pages instead of the
// leader and the right-aligned pages; \l "sep" between two pages (", " by default); \n no
// pages. Every other switch is passed over.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "render/field_state.h"
#include "render/fields/generated_line.h"

namespace tessaro::render {

struct toaSwitches {
    int category = 0;  // 0: every category
    bool noHeadings = false;
    std::string entrySeparator;  // empty: the pages right-aligned after a dot leader
    std::string pageSeparator = ", ";
    bool noPages = false;
};

toaSwitches parseTOASwitches(std::string_view instr);

// Long citation -> the pages of the TA fields that cite it.
using citationPageTable = std::map<std::string, std::vector<pageRef>>;

// The lines of the table (see above); none when no citation is of the chosen category.
std::vector<generatedLine> toaLines(const std::vector<taEntry>& entries,
                                    const citationPageTable& pages, const toaSwitches& sw);

// The heading of a category: "Cases" for 1 ... "Constitutional Provisions" for 7, otherwise
// "Category " and the number.
std::string toaCategoryName(int category);

// The short citation ("\s") of a TA instruction; empty when it gives none.
std::string taShortCitation(std::string_view instr);

}  // namespace tessaro::render
