// Chart palettes (see the header).
#include "render/chart/palette.h"

namespace tessaro::render {

namespace {

// Returns a pointer into the theme's own map, so it is good only while that map is unchanged; both
// callers copy the text at once. An entry with an empty colour counts as missing.
const std::string* themeColor(const renderer& r, const std::string& name) {
    const auto& colors = r.doc.Theme.Colors;
    auto it = colors.find(name);
    return it == colors.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

std::vector<std::string> themedPalette(const renderer& r) {
    std::vector<std::string> out;
    for (const char* name : {"accent1", "accent2", "accent3", "accent4", "accent5", "accent6"})
        if (const std::string* c = themeColor(r, name)) out.push_back(*c);
    // With only accent2 and accent5 set the palette is those two; with a single accent, that
    // accent is given up for the default eight.
    if (out.size() >= 2) return out;
    return {defaultChartPalette.begin(), defaultChartPalette.end()};
}

std::vector<std::string> chartPaletteFor(const renderer& r, const model::ChartData& chart) {
    constexpr std::string_view kScheme = "scheme:";
    std::vector<std::string> out;
    for (const std::string& entry : chart.Palette) {
        if (!entry.starts_with(kScheme)) {
            out.push_back(entry);
        } else if (const std::string* c = themeColor(r, entry.substr(kScheme.size()))) {
            out.push_back(*c);
        }
    }
    // Counted after the scheme names are resolved: three entries of which two are unknown to the
    // theme leave one, and themedPalette takes over.
    if (out.size() >= 2) return out;
    return themedPalette(r);
}

std::string themedSeriesColor(const renderer& r, int index, const model::ChartSeries& series) {
    if (!series.Color.empty()) return series.Color;
    const std::vector<std::string> palette =
        r.drawing.curChart ? chartPaletteFor(r, *r.drawing.curChart) : themedPalette(r);
    const std::size_t k = index < 0 ? 0 : static_cast<std::size_t>(index);
    // The palette is never empty, so the modulo cannot divide by zero. Index 7 in a palette of six
    // takes entry 1.
    return palette[k % palette.size()];
}

}  // namespace tessaro::render
