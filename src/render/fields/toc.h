// Tables of contents: the TOC field's lines, built from the headings and TC entries that the
// pre-scans collected (prescan.h), with the pages that the bookmark table holds for them.
//
// One line per entry, in the style "toc N" of its level N (a table of figures: "table of
// figures"): the entry's text and, when a page is known and wanted, the page number standing
// right-aligned at the right margin after a dot leader.
//
// Switches read (letters in either case; a switch given twice takes its last value):
//   \o "1-3"   outline levels kept (unreadable: no filtering by itself)
//   \t "Style,level,..."   styles listed (by name or id) and the level each gets, whatever the
//              outline range; headings of other styles (and TC entries) stay at their own level
//              when \o or \u is given too, and are dropped otherwise
//   \f type    TC entries of another type dropped (headings and untyped entries stay)
//   \n ["2-3"] no page numbers (on the levels of the range only, when it reads)
//   \d "sep"   the text between entry and page instead of the leader and the right-aligned page
//   \p "-"     the leader: ".", "-", "_" or a middle dot; a space for none; any other text
//              stands between entry and page as \d does
//   \c "Figure"   a table of figures: the captions of that sequence (prescan.h) instead of the
//              headings and TC entries
//   \h         each line links to its heading's bookmark
// Every other switch (\b, \z, \w, \x, ...) is read with its argument and ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/field_state.h"
#include "render/fields/generated_line.h"

namespace tessaro::render {

// The switches of one TOC instruction; everything empty, zero or false when not given.
struct tocSwitches {
    int outlineFrom = 0;  // "\o"; both 0 when absent or unreadable
    int outlineTo = 0;
    std::map<std::string, int> styleLevels;  // "\t": normalised style id -> level
    bool styleList = false;                  // "\t" given
    bool keepUnlisted = false;               // "\u"
    bool noPageNumbers = false;              // "\n" without a readable range
    int pagelessFrom = 0;                    // "\n" with a range: levels without pages
    int pagelessTo = 0;
    std::string entryType;  // "\f", trimmed
    std::string separator;  // "\d", untrimmed
    std::string leader;     // "\p", untrimmed; its first character is the leader
    std::string captionSeq;  // "\c", trimmed: the sequence whose captions are listed
    bool hyperlinks = false;  // "\h"
};

tocSwitches parseTOCSwitches(std::string_view instr);

// A level range: "n" gives (n, n) for n in 1-9; "a-b" gives (a, b) when 1 <= a <= b, where a
// part that does not read takes the default ("-3" is (defStart, 3)); b may exceed 9.
// (0, 0) when the text is empty or nothing valid reads.
std::pair<int, int> parseLvlRange(std::string_view text, int defStart, int defEnd);

// "Heading 1,2,Appendix,Annex,2": style names, each followed by a level 1-9 or level 1 when
// the next item is no such number. Names are normalised (spaces removed, lower-cased); a later
// name replaces an earlier one.
std::map<std::string, int> parseTOCStyleList(std::string_view arg);

// The id with every space removed, lower-cased: how "\t" lists and headings' styles compare.
std::string normalisedStyleId(std::string_view id);

// The entries to show: all headings in document order, then all TC entries, filtered by the
// outline range, the style list and the entry type (see above); each kept entry takes the level
// the style list gives it. Without any of these switches every entry passes unchanged.
std::vector<tocEntry> filterTOCEntries(const std::vector<tocEntry>& headings,
                                       const std::vector<tocEntry>& tcEntries,
                                       const tocSwitches& sw);

// TOC: the lines of the entries chosen by the instruction, with the pages `fv.bookmarkPages`
// holds for their bookmarks, printed as `fv.bookmarkPageLabels` numbers them where it has them;
// a heading without a page by bookmark takes the page, and every heading the list number, that
// `fv.headingMarks` holds for it. Nothing when no entry is chosen (the field keeps its cached
// result).
std::optional<std::vector<generatedLine>> tocLines(std::string_view instr, const fieldVars& fv);

}  // namespace tessaro::render
