// Data labels of chart points: which flags apply, the label text and its placement.
#pragma once

#include <string>
#include <string_view>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// The flags that apply to a series' points: the series' own when it has them (all six
// together), else the chart's.
const model::DataLabelOptions& dataLabelFlags(const model::ChartData& chart,
                                              const model::ChartSeries& series);

// True when the points of some series carry labels (ShowVal, ShowCatName, ShowSerName or
// ShowPercent among the flags that apply to it).
bool showsDataLabels(const model::ChartData& chart);

// The label of one point: empty unless ShowVal, ShowCatName, ShowSerName or ShowPercent is
// set; otherwise, joined by single spaces, the series name (ShowSerName, when not empty), the
// category (ShowCatName, when not empty), formatChartValue(value) (ShowVal) and fraction x 100
// rounded to a whole number with "%" (ShowPercent). ShowLegendKey and ShowBubbleSize change
// nothing. `value` is finite.
std::string composeDataLabel(const model::DataLabelOptions& flags, std::string_view seriesName,
                             double value, double fraction, std::string_view category);

// A value as a label shows it: "0" for zero; "%.2e" (1.23e+06) from a magnitude of a million;
// a whole number in plain decimal form; otherwise two decimals with trailing zeros and a
// trailing point removed (2.5, 3.14, 4 for 3.999).
std::string formatChartValue(double value);

// Draws a label centred on x at 0.7 fs: its top 0.9 fs above y (above), or 1 pt below y.
// Nothing for empty text.
void drawValueLabel(renderer& r, std::string_view text, bool above, double x, double y);

}  // namespace tessaro::render
