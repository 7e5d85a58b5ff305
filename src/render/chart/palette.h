// Colours of chart series, slices and legend keys: a series' own colour, else the chart's
// colour-style palette, else the theme's accents, else the default palette.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// The colours charts take when neither the chart nor the theme gives two or more.
inline constexpr std::array<std::string_view, 8> defaultChartPalette{
    "4472C4", "ED7D31", "A5A5A5", "FFC000", "5B9BD5", "70AD47", "264478", "9E480E"};

// The colour of series `index` (a negative index counts as 0): the series' Color when set,
// else entry index modulo the length of the palette of the chart being drawn
// (r.drawing.curChart, chartPaletteFor), or of themedPalette outside chart drawing.
std::string themedSeriesColor(const renderer& r, int index, const model::ChartSeries& series);

// The chart's colour-style palette with its "scheme:NAME" entries replaced by the theme's
// colour of that name (dropped when the theme has none), when two or more entries remain;
// otherwise themedPalette. Never empty.
std::vector<std::string> chartPaletteFor(const renderer& r, const model::ChartData& chart);

// The theme's accent1 to accent6 that are set, in that order, when there are two or more;
// otherwise defaultChartPalette. Never empty.
std::vector<std::string> themedPalette(const renderer& r);

}  // namespace tessaro::render
