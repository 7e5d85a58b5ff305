/*
 * Turns each source into one entry string by appending its filled fields in a fixed order, then
 * wraps that string as a styled output line, keeping the map's order.
 */
#include "render/fields/bibliography.h"

namespace tessaro::render {

std::vector<generatedLine> bibliographyLines(
    const std::map<std::string, model::BibSource>& sources) {
    std::vector<generatedLine> out;
    for (const auto& [tag, source] : sources) {  // std::map orders tags by bytes
        generatedLine& line = out.emplace_back();
        line.style = "bibliography";
        line.text = formatBibEntry(source);
    }
    return out;
}

std::string formatBibEntry(const model::BibSource& s) {
    std::string out;
    for (std::size_t i = 0; i < s.Authors.size(); ++i) {
        if (i > 0) out += ", ";
        out += s.Authors[i];
    }
    // Tests on out drop the leading separator when nothing precedes: a source with only Year
    // "2024" and Title "X" gives "(2024). X.".
    if (!s.Year.empty()) out += (out.empty() ? "(" : " (") + s.Year + ")";
    if (!s.Title.empty()) out += (out.empty() ? "" : ". ") + s.Title;
    if (!s.JournalName.empty()) out += ". " + s.JournalName;
    if (!s.Publisher.empty()) out += ". " + s.Publisher;
    if (!s.City.empty()) out += ", " + s.City;
    if (!s.Pages.empty()) out += ", " + s.Pages;
    if (!s.URL.empty()) out += ". " + s.URL;
    out += '.';
    return out;
}

}  // namespace tessaro::render
