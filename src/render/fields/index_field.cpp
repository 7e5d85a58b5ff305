#include "render/fields/index_field.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/base/strings.h"

namespace tessaro::render {

std::string formatPageList(std::vector<int> pages) {
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    std::string out;
    for (const int p : pages) {
        if (!out.empty()) out += ", ";
        out += std::to_string(p);
    }
    return out;
}

namespace {

// One main entry while the index is built.
struct indexLine {
    std::set<std::string> minor;  // std::string orders by bytes
    std::string pages;            // of the main entry alone
    std::map<std::string, std::string> minorPages;
};

// "3, 5" from the pages held under exactly `entry`; empty when there are none.
std::string pageText(const indexPageTable* table, const std::string& entry) {
    if (!table) return {};
    const auto it = table->find(entry);
    if (it == table->end()) return {};
    return formatPageList(it->second);
}

std::string build(const std::vector<std::string>& entries, const indexPageTable* table) {
    std::map<std::string, indexLine> lines;  // by main entry, in byte order
    for (const auto& entry : entries) {
        const std::string_view text = entry;
        const auto colon = text.find(':');
        const std::string major(text::trimSpace(text.substr(0, colon)));
        if (major.empty()) continue;
        const std::string minor(colon == std::string_view::npos
                                    ? std::string_view()
                                    : text::trimSpace(text.substr(colon + 1)));
        indexLine& line = lines[major];
        if (minor.empty()) {
            line.pages = pageText(table, entry);
        } else {
            line.minor.insert(minor);
            line.minorPages[minor] = pageText(table, entry);
        }
    }
    std::string out;
    for (const auto& [major, line] : lines) {
        if (!out.empty()) out += '\n';
        out += major;
        if (!line.pages.empty()) out += ", " + line.pages;
        for (const auto& minor : line.minor) {
            out += "\n  " + minor;
            const std::string& pages = line.minorPages.at(minor);
            if (!pages.empty()) out += ", " + pages;
        }
    }
    return out;
}

}  // namespace

std::string formatIndexWithPages(const std::vector<std::string>& entries,
                                 const indexPageTable* pages) {
    if (!pages || pages->empty()) return formatIndex(entries);
    return build(entries, pages);
}

std::string formatIndex(const std::vector<std::string>& entries) { return build(entries, nullptr); }

}  // namespace tessaro::render
