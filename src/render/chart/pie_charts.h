// Pie, doughnut and pie-of-pie charts. They use the plot box without an axis frame; angles are
// radians from the positive x axis, growing clockwise on the page (y grows downwards), and the
// first slice starts at twelve o'clock (-pi/2).
//
// Only the first series is drawn. Values that are not positive finite numbers (zero,
// negatives, blank points, infinities) take no slice and no label, but still count for the
// palette entry of the slices after them.
#pragma once

#include <optional>
#include <string_view>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// The number of straight steps a slice's arc from `start` to `end` is drawn with: one per
// whole 10 degrees, at least 12; 12 for a sweep that is not finite.
int pieSliceSteps(double start, double end);

// Fills the sector of the circle (cx, cy, radius) from `start` to `end` in `color` (RRGGBB;
// black when unreadable): a polygon of the centre and pieSliceSteps + 1 arc points.
void drawPieSlice(renderer& r, std::string_view color, double cx, double cy, double radius,
                  double start, double end);

// A pie of radius 0.85 x min(W / 2, H / 2) centred in the box, slice j in themedPalette entry
// j (modulo its length). Each slice carries a white label at 0.85 fs centred 0.65 of the radius
// out on its middle angle: composeDataLabel with the value and its share when a value,
// category, series-name or percent flag is on (the series' flags, else the chart's), else the
// share as a whole percentage ("25%"). With `hole` a white disc of half the radius is drawn
// over the middle after the slices and labels.
void drawPieChart(renderer& r, const model::ChartData& chart, bool hole, double left, double top,
                  double right, double bottom);

// The kinds "pie" and "doughnut" as plot drawers.
void drawPlainPieChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom);
void drawDoughnutChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom);

// The two pies of a pie-of-pie chart: of n values, the last f = min(max(n / 3, 2), n - 1)
// leave the main pie and are summed into a last slice "Other"; they are drawn as their own
// pie at the right. A single value (or none) is a plain pie over the whole box.
struct ofPieSplit {
    model::ChartData main;       // one series: the first n - f values and their sum's slice
    model::ChartData secondary;  // one series: the last f values
};
// Nothing when the chart has fewer than two values in its first series.
std::optional<ofPieSplit> splitOfPie(const model::ChartData& chart);

// The main pie in the left half (up to 4 pt before the middle), the secondary pie in the right
// half (from 4 pt past the middle) and 15% of the height in from the top and the bottom, and
// two grey connector lines between them at 40% and 60% of the height.
void drawOfPieChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom);

}  // namespace tessaro::render
