// The TOA field's text: the TA citations (prescan.h) grouped by category, the categories in
// ascending order each under its heading ("Cases", "Statutes", ... "Category 17"), the long
// citations of a category in ascending byte order, one line each, lines joined by line feeds:
//   Cases
//   Brown v. Board ... 2, 4
//   Smith v. Jones
//   Statutes
//   Act of 1990
// A citation met several times in one category is one line; its pages (those above 0, repeats
// removed, ascending) follow a space, the separator three times and a space.
//
// Switches (any letter case): \c n only category n (n of 1 or more; a word that is not a number
// is passed over); \f no headings; \e or \l "sep" the separator (the last given wins; "."
// by default); \n no pages. Every other switch is passed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "render/fields/field_state.h"

namespace tessaro::render {

struct toaSwitches {
    int category = 0;  // 0: every category
    bool noHeadings = false;
    std::string separator = ".";
    bool noPages = false;
};

toaSwitches parseTOASwitches(std::string_view instr);

// The table of authorities; empty when no citation is of the chosen category.
std::string formatTOA(const std::vector<taEntry>& entries, const toaSwitches& sw);

// The heading of a category: "Cases" for 1 ... "Constitutional Provisions" for 7, otherwise
// "Category " and the number.
std::string toaCategoryName(int category);

}  // namespace tessaro::render
