// Data labels (see the header).
#include "render/chart/data_labels.h"

#include <fmt/format.h>

#include <cmath>

#include "render/chart/chart_text.h"

namespace tessaro::render {

// Picks the label flags of a series, composes one point's label text and draws finished text
// centred above or below a point. A series' own flags replace the chart's as a whole, so a flag
// left unset there is not looked up on the chart. composeDataLabel formats its number through
// formatChartValue, and drawValueLabel sets the font and colour itself.
const model::DataLabelOptions& dataLabelFlags(const model::ChartData& chart,
                                              const model::ChartSeries& series) {
    return series.DataLabels ? *series.DataLabels : chart.DataLabels;
}

namespace {

bool labelled(const model::DataLabelOptions& flags) {
    return flags.ShowVal || flags.ShowCatName || flags.ShowSerName || flags.ShowPercent;
}

}  // namespace

bool showsDataLabels(const model::ChartData& chart) {
    for (const model::ChartSeries& s : chart.Series)
        if (labelled(dataLabelFlags(chart, s))) return true;
    return false;
}

std::string composeDataLabel(const model::DataLabelOptions& flags, std::string_view seriesName,
                             double value, double fraction, std::string_view category) {
    if (!labelled(flags)) return {};
    std::string out;
    const auto add = [&out](std::string_view part) {
        // The space goes in only once something is there, so a skipped empty name leaves no stray
        // separator.
        if (!out.empty()) out += ' ';
        out += part;
    };
    if (flags.ShowSerName && !seriesName.empty()) add(seriesName);
    if (flags.ShowCatName && !category.empty()) add(category);
    if (flags.ShowVal) add(formatChartValue(value));
    if (flags.ShowPercent) add(fmt::format("{:.0f}%", fraction * 100));
    return out;
}

std::string formatChartValue(double value) {
    if (value == 0) return "0";
    // Tested before the whole-number case, so 2000000 gives 2.00e+06 and not plain digits.
    if (std::abs(value) >= 1'000'000) return fmt::format("{:.2e}", value);
    if (value == std::trunc(value)) return fmt::format("{:.0f}", value);
    // The point stops the stripping of zeros: 9.999 becomes 10.00, then "10." and at last 10.
    std::string s = fmt::format("{:.2f}", value);
    while (s.ends_with('0')) s.pop_back();
    if (s.ends_with('.')) s.pop_back();
    return s == "-0" ? "0" : s;  // -0.001 rounds to nothing, which has no sign
}

void drawValueLabel(renderer& r, std::string_view text, bool above, double x, double y) {
    if (text.empty()) return;
    const double fs = chartFontSize(r);
    selectChartFont(r, 0.7 * fs);
    r.pdf.setTextColor({60, 60, 60});
    // Measured after the font is selected, because the width depends on the current size.
    const double width = r.pdf.textWidth(text);
    chartTextCell(r, text, x - width / 2, above ? y - 0.9 * fs : y + 1);
}

}  // namespace tessaro::render
