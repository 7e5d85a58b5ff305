// The points of a chart's series (see the header).
#include "render/chart/series_points.h"

#include <algorithm>

#include "render/chart/chart_text.h"
#include "render/chart/palette.h"
#include "render/text/colours.h"

namespace tessaro::render {

// With 3 categories and series of 5 and 2 values this gives 5, so an index below the count may lie
// past the categories or past a shorter series; categoryText and valueAt accept such indexes.
std::size_t chartCategoryCount(const model::ChartData& chart) {
    std::size_t n = chart.Categories.size();
    for (const model::ChartSeries& s : chart.Series) n = std::max(n, s.Values.size());
    return n;
}

std::size_t longestSeries(const model::ChartData& chart) {
    std::size_t n = 0;
    for (const model::ChartSeries& s : chart.Series) n = std::max(n, s.Values.size());
    return n;
}

// The view points into the chart's own text, so it must not outlive the chart.
std::string_view categoryText(const model::ChartData& chart, std::size_t i) {
    return i < chart.Categories.size() ? std::string_view(chart.Categories[i]) : std::string_view();
}

std::optional<double> valueAt(const model::ChartSeries& s, std::size_t i) {
    // The size test has to come first: it keeps the second test from reading past the end of a
    // shorter series.
    if (i >= s.Values.size() || !usableValue(s.Values[i])) return std::nullopt;
    return s.Values[i];
}

std::vector<pdf::Rgb> seriesColors(const renderer& r, const model::ChartData& chart) {
    std::vector<pdf::Rgb> out;
    out.reserve(chart.Series.size());
    for (std::size_t j = 0; j < chart.Series.size(); ++j)
        out.push_back(parseHexColor(themedSeriesColor(r, static_cast<int>(j), chart.Series[j])));
    return out;
}

}  // namespace tessaro::render
