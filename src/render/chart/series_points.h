// The points of a chart's series as the classic drawers read them: how many categories a
// chart has, each category's text, each series' value at a category (finite values only)
// and the series' colours.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "pdf/writer.h"
#include "render/renderer.h"

namespace tessaro::render {

// N: the larger of the number of categories and the longest series.
std::size_t chartCategoryCount(const model::ChartData& chart);

// The number of values of the longest series.
std::size_t longestSeries(const model::ChartData& chart);

// The text of category i, empty past the chart's categories.
std::string_view categoryText(const model::ChartData& chart, std::size_t i);

// The value of a series at category i when it has one that is a finite number: blank points
// (NaN), infinities and indexes past the series give nothing.
std::optional<double> valueAt(const model::ChartSeries& s, std::size_t i);

// The colour of each series in order (themedSeriesColor of its index).
std::vector<pdf::Rgb> seriesColors(const renderer& r, const model::ChartData& chart);

}  // namespace tessaro::render
