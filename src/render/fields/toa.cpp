/*
 * Turns a table-of-authorities instruction and the collected citations into printable lines.
 * parseTOASwitches reads the instruction into a toaSwitches value, and toaLines applies it to the
 * entries, taking pages from a table the caller fills beforehand. Grouping, order and removal of
 * duplicates come from the sorted containers. taShortCitation stands apart and reads a TA
 * instruction.
 */
#include "render/fields/toa.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"
#include "render/fields/index_field.h"

namespace tessaro::render {
namespace {

// The number must fill the whole word once its quotes are gone: "12" gives 12, while 3x, an empty
// word or a value too large for int gives none.
std::optional<int> readInteger(std::string_view s) {
    s = trimQuotes(s);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string toaCategoryName(int category) {
    static const char* const kNames[] = {"Cases",           "Statutes", "Other Authorities",
                                         "Rules",           "Treatises", "Regulations",
                                         "Constitutional Provisions"};
    // The array counts from 0, so category 1 reads kNames[0]; 0, negatives and 8 upwards fall
    // through to the numbered form.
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
                // The next word is consumed only when it reads as a number, so in "\c \f" the
                // second word is still handled as a switch.
                if (const auto n = readInteger(words[i + 1])) {
                    sw.category = *n;
                    ++i;
                }
            }
        } else if (w == "\\f") {
            sw.noHeadings = true;
        } else if (w == "\\e" || w == "\\l") {
            if (hasNext) {
                // A tab between citation and pages is what the right-aligned pages show.
                std::string sep(trimQuotes(words[++i]));
                if (w == "\\l") {
                    sw.pageSeparator = std::move(sep);
                } else if (sep != "\t") {
                    sw.entrySeparator = std::move(sep);
                }
            }
        } else if (w == "\\n") {
            sw.noPages = true;
        }
    }
    return sw;
}

std::vector<generatedLine> toaLines(const std::vector<taEntry>& entries,
                                    const citationPageTable& pages, const toaSwitches& sw) {
    // Category -> long citations, in byte order.
    std::map<int, std::set<std::string>> categories;
    for (const auto& e : entries) {
        if (sw.category >= 1 && e.Category != sw.category) continue;
        categories[e.Category].insert(e.Long);
    }
    std::vector<generatedLine> out;
    for (const auto& [category, citations] : categories) {
        if (!sw.noHeadings) {
            generatedLine& heading = out.emplace_back();
            heading.style = "toa heading";
            heading.text = toaCategoryName(category);
        }
        for (const auto& citation : citations) {
            generatedLine& line = out.emplace_back();
            line.style = "table of authorities";
            line.text = citation;
            line.separator = sw.entrySeparator;
            if (sw.noPages) continue;
            // Pages are keyed by citation alone, so a citation listed under two categories shows
            // the same pages in both; one missing from the table keeps its line without pages.
            if (const auto it = pages.find(citation); it != pages.end()) {
                line.pages = formatPageList(it->second, sw.pageSeparator);
            }
        }
    }
    return out;
}

std::string taShortCitation(std::string_view instr) {
    const auto words = tokenizeFieldArgs(text::trimSpace(instr));
    // Stopping one short of the end guarantees a word after the switch; a final "\s" yields
    // nothing.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (text::asciiLower(words[i]) == "\\s") return std::string(trimQuotes(words[i + 1]));
    }
    return {};
}

}  // namespace tessaro::render
