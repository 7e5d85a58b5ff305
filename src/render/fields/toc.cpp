/*
 * Builds the lines of a table of contents or table of figures from entries gathered earlier.
 * tocLines drives the work: parseTOCSwitches turns the instruction into a tocSwitches value,
 * chosenEntries picks captions or filtered headings and TC entries and fills in pages, and a loop
 * then shapes one line per entry. Style names go through normalisedStyleId both when the style
 * list is parsed and when entries are filtered, so the two sides must keep using the same form.
 * Pages, labels and heading marks have to be in fieldVars before the call to be printed.
 */
#include "render/fields/toc.h"

#include <algorithm>
#include <charconv>

#include "platform/base/strings.h"
#include "platform/unicode/case_mapping.h"

namespace tessaro::render {
namespace {

// The whole of `s`, trimmed, as a decimal integer.
std::optional<int> readInt(std::string_view s) {
    // from_chars skips no leading white space, so the trim is what lets "1 - 3" read once it is
    // split at the dash. Trailing text such as 3x, or a value beyond int, gives none.
    s = text::trimSpace(s);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view dropBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
}

void applySwitch(tocSwitches& sw, char letter, const std::string& arg) {
    switch (text::asciiLower(letter)) {
        case 'o': {
            // An empty argument or a reversed range such as 3-1 comes back as (0, 0), which
            // filterTOCEntries takes as no outline range.
            const auto [from, to] = parseLvlRange(arg, 1, 9);
            sw.outlineFrom = from;
            sw.outlineTo = to;
            break;
        }
        case 'n': {
            const auto [from, to] = arg.empty() ? std::pair{0, 0} : parseLvlRange(arg, 1, 9);
            sw.pagelessFrom = from;
            sw.pagelessTo = to;
            // An end of 0 means there is no range, so page numbers go from the whole table; with
            // 2-3 the end is 3 and noPageNumbers is left alone.
            if (to == 0) sw.noPageNumbers = true;
            break;
        }
        case 't':
            sw.styleLevels = parseTOCStyleList(arg);
            sw.styleList = true;
            break;
        case 'u':
            sw.keepUnlisted = true;
            break;
        case 'f':
            sw.entryType = std::string(text::trimSpace(arg));
            break;
        case 'd':
            sw.separator = arg;
            break;
        case 'p':
            sw.leader = arg;
            break;
        case 'c':
            sw.captionSeq = std::string(text::trimSpace(arg));
            break;
        case 'h':
            sw.hyperlinks = true;
            break;
        default:
            break;
    }
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return unicode::toLowerSimple(a) == unicode::toLowerSimple(b);
}

// The entries the instruction lists, with the pages the bookmark table knows.
std::vector<tocEntry> chosenEntries(const tocSwitches& sw, const fieldVars& fv) {
    std::vector<tocEntry> entries;
    if (!sw.captionSeq.empty()) {
        for (const auto& caption : orEmpty(fv.seqCaptions)) {
            // Captions bypass filterTOCEntries, so the outline, style and type switches have no
            // effect on a table of figures; its entries are given level 1.
            if (!sameIgnoringCase(caption.Seq, sw.captionSeq)) continue;
            tocEntry e;
            e.Level = 1;
            e.Text = caption.Text;
            e.Bookmark = caption.Bookmark;
            entries.push_back(std::move(e));
        }
    } else {
        entries = filterTOCEntries(orEmpty(fv.headings), orEmpty(fv.tcEntries), sw);
    }
    const auto& pages = orEmpty(fv.bookmarkPages);
    for (auto& e : entries) {
        if (e.PageNum != 0 || e.Bookmark.empty()) continue;
        if (const auto it = pages.find(e.Bookmark); it != pages.end()) e.PageNum = it->second;
    }
    return entries;
}

// The page each entry prints, empty for none: its bookmark's page, as the bookmark's section
// numbers it where fv.bookmarkPageLabels knows that ("iv"), else in decimal; for a heading
// without a page by bookmark, the page the pass before drew it on.
std::string pageText(const tocEntry& e, const fieldVars& fv) {
    if (e.PageNum > 0) {
        const auto& labels = orEmpty(fv.bookmarkPageLabels);
        const auto it = e.Bookmark.empty() ? labels.end() : labels.find(e.Bookmark);
        // An empty label counts as no label, so page 4 then prints as 4 rather than as a blank.
        return it != labels.end() && !it->second.empty() ? it->second : std::to_string(e.PageNum);
    }
    if (e.Source == nullptr || !fv.headingMarks) return {};
    const auto it = fv.headingMarks->find(e.Source);
    if (it == fv.headingMarks->end() || it->second.page.physical <= 0) return {};
    const pageRef& page = it->second.page;
    return page.label.empty() ? std::to_string(page.physical) : page.label;
}

// What stands between an entry and its page: "\d"'s text, else "\p"'s leader character (or
// its text when it names no leader), else a dot leader.
void setSeparator(generatedLine& line, const tocSwitches& sw) {
    if (!sw.separator.empty()) {
        line.separator = sw.separator;
        return;
    }
    // Just the start of the text is compared, so "..." is a dot leader too. The middle dot is
    // tested as a string because it takes more than one byte in UTF-8.
    const std::string_view p = sw.leader;
    if (p.empty()) return;  // the style's leader, else dots
    if (p.starts_with('.')) {
        line.leader = model::TabLeader::Dot;
    } else if (p.starts_with('-')) {
        line.leader = model::TabLeader::Hyphen;
    } else if (p.starts_with('_')) {
        line.leader = model::TabLeader::Underscore;
    } else if (p.starts_with("\u00B7")) {
        line.leader = model::TabLeader::MiddleDot;
    } else if (p.starts_with(' ')) {
        line.leader = model::TabLeader::None;
    } else {
        line.separator = sw.leader;
    }
}

}  // namespace

// "Heading 1" becomes heading1, which lets a style's name and its id match when they differ just
// in spaces and case. Tabs and other white space stay.
std::string normalisedStyleId(std::string_view id) {
    std::string noSpaces;
    noSpaces.reserve(id.size());
    for (const char c : id) {
        if (c != ' ') noSpaces += c;
    }
    return unicode::toLowerSimple(noSpaces);
}

std::pair<int, int> parseLvlRange(std::string_view textIn, int defStart, int defEnd) {
    const std::string_view t = text::trimSpace(textIn);
    if (t.empty()) return {0, 0};
    const std::size_t dash = t.find('-');
    if (dash == std::string_view::npos) {
        const auto n = readInt(t);
        return n && *n >= 1 && *n <= 9 ? std::pair{*n, *n} : std::pair{0, 0};
    }
    // The split is at the first dash and each side falls back by itself: with defaults 1 and 9,
    // "2-" gives (2, 9) and "-3" gives (1, 3). A reversed 3-1 fails the last test and gives (0,
    // 0).
    const int start = readInt(t.substr(0, dash)).value_or(defStart);
    const int end = readInt(t.substr(dash + 1)).value_or(defEnd);
    return start >= 1 && end >= start ? std::pair{start, end} : std::pair{0, 0};
}

std::map<std::string, int> parseTOCStyleList(std::string_view arg) {
    std::map<std::string, int> out;
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const std::size_t comma = arg.find(',', start);
        items.push_back(arg.substr(start, comma == std::string_view::npos ? arg.npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string_view name = text::trimSpace(items[i]);
        if (name.empty()) continue;
        int level = 1;
        if (i + 1 < items.size()) {
            // In "Title,Quote,3" the item after Title is no number, so Title keeps level 1 and
            // Quote is read next; there 3 is the level, and the extra step of i keeps it from
            // being taken for a style name.
            if (const auto n = readInt(items[i + 1]); n && *n >= 1 && *n <= 9) {
                level = *n;
                ++i;
            }
        }
        out[normalisedStyleId(name)] = level;
    }
    return out;
}

tocSwitches parseTOCSwitches(std::string_view instr) {
    tocSwitches sw;
    std::string_view rest = text::trimSpace(instr);
    if (rest.size() >= 3 && text::asciiUpper(rest.substr(0, 3)) == "TOC") {
        rest = text::trimSpace(rest.substr(3));
    }
    while (!rest.empty()) {
        const std::size_t slash = rest.find('\\');
        // Text before the next backslash is skipped, and a lone backslash at the end stops the
        // scan. Each round drops at least the backslash and its letter, so the loop ends.
        if (slash == std::string_view::npos || slash + 1 == rest.size()) break;
        const char letter = rest[slash + 1];
        rest = dropBlanks(rest.substr(slash + 2));
        std::string arg;
        bool last = false;
        if (rest.starts_with('"')) {
            // Inside quotes, backslashes and blanks belong to the argument. Without a closing
            // quote the argument runs to the end of the text and the scan stops after this switch.
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) {
                arg = std::string(rest.substr(1));
                last = true;
            } else {
                arg = std::string(rest.substr(1, close - 1));
                rest = rest.substr(close + 1);
            }
        } else if (!rest.empty() && rest.front() != '\\') {
            // A backslash also ends an unquoted argument: "\n2-3\h" gives n the argument 2-3 and
            // then reads h.
            const std::size_t end = rest.find_first_of(" \t\\");
            arg = std::string(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        }
        applySwitch(sw, letter, arg);
        if (last) break;
        rest = dropBlanks(rest);
    }
    return sw;
}

std::vector<tocEntry> filterTOCEntries(const std::vector<tocEntry>& headings,
                                       const std::vector<tocEntry>& tcEntries,
                                       const tocSwitches& sw) {
    std::vector<tocEntry> out;
    out.reserve(headings.size() + tcEntries.size());
    const bool filtering = sw.styleList || sw.outlineFrom != 0 || sw.outlineTo != 0 ||
                           !sw.entryType.empty();
    // Without an outline range the bounds open to 1-9, so a type filter alone still drops an entry
    // of level 0 or 10.
    const int from = sw.outlineFrom == 0 && sw.outlineTo == 0 ? 1 : sw.outlineFrom;
    const int to = sw.outlineFrom == 0 && sw.outlineTo == 0 ? 9 : sw.outlineTo;
    for (const auto* list : {&headings, &tcEntries}) {
        for (const auto& candidate : *list) {
            if (!filtering) {
                if (candidate.Level >= 1) out.push_back(candidate);
                continue;
            }
            int level = candidate.Level;
            // A listed style gives its level whatever the outline range; the others are kept
            // by their outline level, within the range, when "\o" or "\u" asks for them.
            bool listed = false;
            if (sw.styleList) {
                // The style id is tried before the style name, so the id's level wins when both
                // are listed.
                auto it = sw.styleLevels.find(normalisedStyleId(candidate.Style));
                if (it == sw.styleLevels.end() && !candidate.StyleName.empty()) {
                    it = sw.styleLevels.find(normalisedStyleId(candidate.StyleName));
                }
                if (it != sw.styleLevels.end()) {
                    level = it->second;
                    listed = true;
                } else if (!sw.keepUnlisted && sw.outlineFrom == 0 && sw.outlineTo == 0) {
                    continue;
                }
            }
            // With "\t" giving Appendix level 2 and "\o" giving 1-3, an Appendix entry of level 5
            // is kept at level 2, while an unlisted entry of level 5 is dropped.
            if (!listed && (level < from || level > to)) continue;
            if (!sw.entryType.empty() && !candidate.Seq.empty() &&
                !sameIgnoringCase(candidate.Seq, sw.entryType)) {
                continue;
            }
            out.push_back(candidate);
            out.back().Level = level;
        }
    }
    return out;
}

std::optional<std::vector<generatedLine>> tocLines(std::string_view instr, const fieldVars& fv) {
    const tocSwitches sw = parseTOCSwitches(instr);
    const auto entries = chosenEntries(sw, fv);
    if (entries.empty()) return std::nullopt;
    std::vector<generatedLine> lines;
    lines.reserve(entries.size());
    for (const tocEntry& e : entries) {
        generatedLine& line = lines.emplace_back();
        // The clamp bounds the level used for the style name, so level 12 becomes "toc 9"; the
        // pageless test below still compares the entry's own level.
        line.level = std::clamp(e.Level, 1, 9);
        line.style = sw.captionSeq.empty() ? "toc " + std::to_string(line.level)
                                           : std::string("table of figures");
        if (e.Source != nullptr && fv.headingMarks) {
            const auto it = fv.headingMarks->find(e.Source);
            if (it != fv.headingMarks->end()) line.number = it->second.number;
        }
        line.text = std::string(text::trimSpace(e.Text));
        // One entry, one line: a line feed inside an entry's text would split it.
        std::replace(line.text.begin(), line.text.end(), '\n', ' ');
        const bool pageless = sw.noPageNumbers || (sw.pagelessTo > 0 && e.Level >= sw.pagelessFrom &&
                                                   e.Level <= sw.pagelessTo);
        if (!pageless) line.pages = pageText(e, fv);
        // This runs for pageless lines too, so a line can carry a separator or leader with its
        // pages empty.
        setSeparator(line, sw);
        if (sw.hyperlinks) line.anchor = e.Bookmark;
    }
    return lines;
}

}  // namespace tessaro::render
