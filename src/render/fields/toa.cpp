#include "render/fields/toa.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"
#include "render/fields/index_field.h"

namespace tessaro::render {
namespace {

std::optional<int> readInteger(std::string_view s) {
    s = trimQuotes(s);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// One authority while the table is built: the pages of its citations, in the order met.
struct acc {
    std::vector<int> pages;
};

}  // namespace

std::string toaCategoryName(int category) {
    static const char* const kNames[] = {"Cases",           "Statutes", "Other Authorities",
                                         "Rules",           "Treatises", "Regulations",
                                         "Constitutional Provisions"};
    if (category >= 1 && category <= 7) return kNames[category - 1];
    return "Category " + std::to_string(category);
}

toaSwitches parseTOASwitches(std::string_view instr) {
    toaSwitches sw;
    const auto words = tokenizeFieldArgs(text::trimSpace(instr));
    std::size_t i = 0;
    if (!words.empty() && text::asciiUpper(words[0]) == "TOA") i = 1;
    for (; i < words.size(); ++i) {
        const std::string w = text::asciiLower(words[i]);
        const bool hasNext = i + 1 < words.size();
        if (w == "\\c") {
            if (hasNext) {
                if (const auto n = readInteger(words[i + 1])) {
                    sw.category = *n;
                    ++i;
                }
            }
        } else if (w == "\\f") {
            sw.noHeadings = true;
        } else if (w == "\\e" || w == "\\l") {
            if (hasNext) {
                if (const std::string_view sep = trimQuotes(words[i + 1]); !sep.empty()) {
                    sw.separator = std::string(sep);
                }
                ++i;
            }
        } else if (w == "\\n") {
            sw.noPages = true;
        }
    }
    return sw;
}

std::string formatTOA(const std::vector<taEntry>& entries, const toaSwitches& sw) {
    // Category -> long citation (in byte order) -> its authority.
    std::map<int, std::map<std::string, acc>> categories;
    for (const auto& e : entries) {
        if (sw.category >= 1 && e.Category != sw.category) continue;
        acc& a = categories[e.Category][e.Long];
        if (e.PageNum > 0) a.pages.push_back(e.PageNum);
    }
    std::string out;
    bool first = true;
    for (const auto& [category, authorities] : categories) {
        if (!first) out += '\n';
        first = false;
        if (!sw.noHeadings) out += toaCategoryName(category) + '\n';
        bool firstLine = true;
        for (const auto& [longCitation, a] : authorities) {
            if (!firstLine) out += '\n';
            firstLine = false;
            out += longCitation;
            if (!sw.noPages && !a.pages.empty()) {
                out += ' ' + sw.separator + sw.separator + sw.separator + ' ' + formatPageList(a.pages);
            }
        }
    }
    return out;
}

}  // namespace tessaro::render
