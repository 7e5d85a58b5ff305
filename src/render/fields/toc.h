// Tables of contents: the TOC field's value, built from the headings and TC entries that the
// pre-scans collected (prescan.h), with the pages that the bookmark table holds for them.
//
// The value is plain text, one line per entry joined by line feeds (field flattening turns
// them into line breaks, so the table is one paragraph in the formatting of the field's first
// result run). A line is two spaces per level below the first, the entry's text, and, when a
// page is known and wanted, a leader and the page number, so that the line is 60 bytes long:
//   Intro .................................................... 3
//     Scope .................................................. 4
// With a "\d" separator the line is the text, the separator and the page; a text too long for
// the leader is followed by one space and the page.
//
// Switches read (letters in either case; a switch given twice takes its last value):
//   \o "1-3"   outline levels kept (unreadable: no filtering by itself)
//   \t "Style,level,..."   styles listed and the level each gets; with \u, headings of other
//              styles keep their own level, without it they (and every TC entry) are dropped
//   \f type    TC entries of another type dropped (headings and untyped entries stay)
//   \n ["2-3"] no page numbers (on the levels of the range only, when it reads)
//   \d "sep"   separator instead of the leader;   \p "-"   leader character (printable ASCII)
//   \c "Figure"   a table of figures: the captions of that sequence (prescan.h) instead of the
//              headings and TC entries
//   \h         each line links to its heading's bookmark (see tocLineAnchors)
// Every other switch (\b, \z, \w, \x, ...) is read with its argument and ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/fields/field_state.h"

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
// outline range, the style list and the entry type; each kept entry takes the level the style
// list gives it. Without any of these switches every entry passes unchanged.
std::vector<tocEntry> filterTOCEntries(const std::vector<tocEntry>& headings,
                                       const std::vector<tocEntry>& tcEntries,
                                       const tocSwitches& sw);

// The lines of the entries (see above).
std::string formatTOCWithSwitches(const std::vector<tocEntry>& entries, const tocSwitches& sw);

// TOC: the text of the entries chosen by the instruction, with the pages `fv.bookmarkPages`
// holds for their bookmarks, printed as `fv.bookmarkPageLabels` numbers them where it has
// them; nothing when no entry is chosen (the field keeps its cached result).
std::optional<std::string> tocFieldValue(std::string_view instr, const fieldVars& fv);

// With "\h": the bookmark each line of tocFieldValue's text links to (empty where an entry
// has none), one per line; without it, an empty list.
std::vector<std::string> tocLineAnchors(std::string_view instr, const fieldVars& fv);

}  // namespace tessaro::render
