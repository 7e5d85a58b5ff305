#include "render/fields/toc.h"

#include <algorithm>
#include <charconv>

#include "platform/base/strings.h"
#include "platform/unicode/case_mapping.h"

namespace tessaro::render {
namespace {

// A line is this many bytes long when the leader fits.
constexpr std::size_t kLineBytes = 60;

// The whole of `s`, trimmed, as a decimal integer.
std::optional<int> readInt(std::string_view s) {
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
            const auto [from, to] = parseLvlRange(arg, 1, 9);
            sw.outlineFrom = from;
            sw.outlineTo = to;
            break;
        }
        case 'n': {
            const auto [from, to] = arg.empty() ? std::pair{0, 0} : parseLvlRange(arg, 1, 9);
            sw.pagelessFrom = from;
            sw.pagelessTo = to;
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

// The page each entry prints: as the bookmark's section numbers it where `labels` knows that
// ("iv"), else the page in decimal; empty for an entry without a page.
std::vector<std::string> pageTexts(const std::vector<tocEntry>& entries,
                                   const std::map<std::string, std::string>& labels) {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const auto& e : entries) {
        if (e.PageNum <= 0) {
            out.emplace_back();
            continue;
        }
        const auto it = e.Bookmark.empty() ? labels.end() : labels.find(e.Bookmark);
        out.push_back(it != labels.end() && !it->second.empty() ? it->second
                                                                 : std::to_string(e.PageNum));
    }
    return out;
}

// The lines of the entries (see toc.h), entry i showing the page pages[i].
std::string formatLines(const std::vector<tocEntry>& entries, const std::vector<std::string>& pages,
                        const tocSwitches& sw) {
    const unsigned char first = sw.leader.empty() ? 0 : static_cast<unsigned char>(sw.leader[0]);
    const char leader = first >= 32 && first <= 126 ? static_cast<char>(first) : '.';
    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tocEntry& e = entries[i];
        if (i > 0) out += '\n';
        std::string line(2 * static_cast<std::size_t>(std::clamp(e.Level - 1, 0, 8)), ' ');
        line += text::trimSpace(e.Text);
        // One entry, one line: a line feed inside an entry's text would split it.
        std::replace(line.begin(), line.end(), '\n', ' ');
        const bool pageless = sw.noPageNumbers || e.PageNum <= 0 ||
                              (sw.pagelessTo > 0 && e.Level >= sw.pagelessFrom &&
                               e.Level <= sw.pagelessTo);
        if (pageless) {
            out += line;
            continue;
        }
        const std::string& page = pages[i];
        if (!sw.separator.empty()) {
            out += line + sw.separator + page;
        } else if (line.size() + page.size() + 4 > kLineBytes) {
            out += line + " " + page;
        } else {
            out += line + " " + std::string(kLineBytes - 2 - line.size() - page.size(), leader) +
                   " " + page;
        }
    }
    return out;
}

}  // namespace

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
        if (slash == std::string_view::npos || slash + 1 == rest.size()) break;
        const char letter = rest[slash + 1];
        rest = dropBlanks(rest.substr(slash + 2));
        std::string arg;
        bool last = false;
        if (rest.starts_with('"')) {
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos) {
                arg = std::string(rest.substr(1));
                last = true;
            } else {
                arg = std::string(rest.substr(1, close - 1));
                rest = rest.substr(close + 1);
            }
        } else if (!rest.empty() && rest.front() != '\\') {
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
    const int from = sw.outlineFrom == 0 && sw.outlineTo == 0 ? 1 : sw.outlineFrom;
    const int to = sw.outlineFrom == 0 && sw.outlineTo == 0 ? 9 : sw.outlineTo;
    for (const auto* list : {&headings, &tcEntries}) {
        for (const auto& candidate : *list) {
            if (!filtering) {
                out.push_back(candidate);
                continue;
            }
            int level = candidate.Level;
            if (sw.styleList) {
                const auto it = sw.styleLevels.find(normalisedStyleId(candidate.Style));
                if (it != sw.styleLevels.end()) {
                    level = it->second;
                } else if (!sw.keepUnlisted) {
                    continue;
                }
            }
            if (level < from || level > to) continue;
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

std::string formatTOCWithSwitches(const std::vector<tocEntry>& entries, const tocSwitches& sw) {
    return formatLines(entries, pageTexts(entries, {}), sw);
}

std::optional<std::string> tocFieldValue(std::string_view instr, const fieldVars& fv) {
    const tocSwitches sw = parseTOCSwitches(instr);
    const auto entries = chosenEntries(sw, fv);
    if (entries.empty()) return std::nullopt;
    return formatLines(entries, pageTexts(entries, orEmpty(fv.bookmarkPageLabels)), sw);
}

std::vector<std::string> tocLineAnchors(std::string_view instr, const fieldVars& fv) {
    const tocSwitches sw = parseTOCSwitches(instr);
    if (!sw.hyperlinks) return {};
    std::vector<std::string> anchors;
    for (auto& e : chosenEntries(sw, fv)) anchors.push_back(std::move(e.Bookmark));
    return anchors;
}

}  // namespace tessaro::render
