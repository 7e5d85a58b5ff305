#include "render/fields/index_field.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/base/strings.h"
#include "render/fields/field_args.h"

namespace tessaro::render {

namespace {

std::string printed(const pageRef& p) {
    return p.label.empty() ? std::to_string(p.physical) : p.label;
}

}  // namespace

std::string formatPageList(std::vector<indexPlace> places, std::string_view separator,
                           std::string_view rangeSeparator) {
    // A range that ends on its first page is that page.
    for (indexPlace& p : places) {
        if (p.last.physical <= p.first.physical) p.last = {};
    }
    auto key = [](const indexPlace& p) { return std::pair(p.first.physical, p.last.physical); };
    std::stable_sort(places.begin(), places.end(),
                     [&](const indexPlace& a, const indexPlace& b) { return key(a) < key(b); });
    places.erase(std::unique(places.begin(), places.end(),
                             [&](const indexPlace& a, const indexPlace& b) {
                                 return key(a) == key(b);
                             }),
                 places.end());
    std::string out;
    for (const indexPlace& p : places) {
        if (!out.empty()) out += separator;
        out += printed(p.first);
        if (p.last.physical != 0) {
            out += rangeSeparator;
            out += printed(p.last);
        }
    }
    return out;
}

std::string formatPageList(const std::vector<pageRef>& pages, std::string_view separator) {
    std::vector<indexPlace> places;
    places.reserve(pages.size());
    for (const pageRef& p : pages) places.push_back({p, {}});
    return formatPageList(std::move(places), separator);
}

indexSwitches parseIndexSwitches(std::string_view instr) {
    indexSwitches sw;
    const auto words = tokenizeFieldArgs(text::trimSpace(instr));
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string w = text::asciiLower(words[i]);
        if (w == "\\e") {
            sw.entrySeparator = words[++i];
        } else if (w == "\\l") {
            sw.pageSeparator = words[++i];
        } else if (w == "\\g") {
            sw.rangeSeparator = words[++i];
        }
    }
    return sw;
}

namespace {

// One main entry while the index is built, with the pages of every XE field that names it
// (entry texts that differ only around the colon name the same line).
struct indexLine {
    std::vector<indexPlace> pages;  // of the main entry alone
    std::map<std::string, std::vector<indexPlace>> minor;  // by sub-entry, in byte order
};

generatedLine line(int level, const std::string& text, const std::string& pages,
                   const indexSwitches& sw) {
    generatedLine out;
    out.style = "index " + std::to_string(level);
    out.level = level;
    out.text = text;
    out.pages = pages;
    // A tab between entry and pages right-aligns the pages at the margin.
    if (sw.entrySeparator != "\t") out.separator = sw.entrySeparator;
    return out;
}

}  // namespace

std::vector<generatedLine> indexLines(const std::vector<std::string>& entries,
                                      const indexPageTable& pages, const indexSwitches& sw) {
    std::map<std::string, indexLine> mains;  // by main entry, in byte order
    // Each entry text once: the table already holds every page of the fields with that text.
    std::set<std::string> seen;
    for (const auto& entry : entries) {
        const std::string_view text = entry;
        const auto colon = text.find(':');
        const std::string major(text::trimSpace(text.substr(0, colon)));
        if (major.empty()) continue;
        const std::string minor(colon == std::string_view::npos
                                    ? std::string_view()
                                    : text::trimSpace(text.substr(colon + 1)));
        indexLine& main = mains[major];
        std::vector<indexPlace>& to = minor.empty() ? main.pages : main.minor[minor];
        if (!seen.insert(entry).second) continue;
        if (const auto it = pages.find(entry); it != pages.end()) {
            to.insert(to.end(), it->second.begin(), it->second.end());
        }
    }
    std::vector<generatedLine> out;
    for (const auto& [major, main] : mains) {
        auto listed = [&](const std::vector<indexPlace>& places) {
            return formatPageList(places, sw.pageSeparator, sw.rangeSeparator);
        };
        out.push_back(line(1, major, listed(main.pages), sw));
        for (const auto& [minor, minorPages] : main.minor) {
            out.push_back(line(2, minor, listed(minorPages), sw));
        }
    }
    return out;
}

}  // namespace tessaro::render
