// The drawers of the newer chart kinds: waterfall, treemap, sunburst and funnel. They read
// only the first series' values, the categories and the waterfall subtotals, and use fixed
// colours of their own (no series colours, palettes or theme). Points whose value is not a
// finite number are skipped: they take no bar, strip, sector or row share and change no total.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// The eight colours of treemap and sunburst points; point j takes entry j modulo 8, counting
// the points that are skipped.
inline constexpr std::array<std::string_view, 8> extendedChartPalette{
    "5B9BD5", "ED7D31", "70AD47", "FFC000", "264478", "9E480E", "636363", "997300"};

// One waterfall bar between two values of the chart: `from` is the lower end except for a
// subtotal whose total is negative.
struct waterfallBar {
    double from = 0;
    double to = 0;
    char kind = 'p';  // 'p' a step up, 'n' a step down, 's' a subtotal
    std::string label;
};
// The bars of a series' values with a running total from 0: a subtotal point (its index among
// `subtotals`) holds the total so far, as the chart stores it: its bar stands from 0 to its
// own value, which the running total becomes; any other value is a step from the running
// total. A value that is not finite gives no bar and leaves the total as it was.
std::vector<waterfallBar> waterfallBars(const std::vector<double>& values,
                                        const std::vector<std::string>& categories,
                                        const std::vector<int>& subtotals);

// Waterfall bars in slots across the box (inset 32 pt left, 4 pt right, 0.5 fs top and
// 1.4 fs bottom, the bottom grown to hold the categories as set under the bars), with the
// value axis line and the zero line. Nothing when the inset box is under 20 pt either way or
// the values span nothing.
void drawWaterfallChart(renderer& r, const model::ChartData& chart, double left, double top,
                        double right, double bottom);

// The widths of the treemap's strips for a box `width` wide: each positive value's share of
// the positive total, 0 for the others; all 0 when there is no positive value.
std::vector<double> treemapWidths(const std::vector<double>& values, double width);

// One row of full-height strips, each positive value's share of the width, outlined in white;
// a strip wider than 20 pt shows its category and value.
void drawTreemapChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom);

// Fills the ring sector of the two radii around (cx, cy) from angle `start` to `end` (radians,
// clockwise on the page from the positive x axis) as 24 quadrilaterals.
void fillSunburstSlice(renderer& r, std::string_view color, double cx, double cy, double inner,
                       double outer, double start, double end);

// One ring of sectors from twelve o'clock clockwise, the categories outside the ring.
void drawSunburstChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom);

// The widths of the funnel's bars for a box `width` wide: |v| / largest x width, where the
// largest is the greatest value (at least 0); all 0 when it is 0.
std::vector<double> funnelWidths(const std::vector<double>& values, double width);

// Centred horizontal bars from top to bottom in data order, the categories on them in white.
void drawFunnelChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom);

}  // namespace tessaro::render
