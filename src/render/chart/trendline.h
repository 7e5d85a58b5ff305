// A series' trendline across a chart's framed plot box.
#pragma once

#include <optional>
#include <vector>

#include "model/chart.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// A least-squares straight line v = intercept + slope x i over the finite values of a series
// against their indexes; nothing with fewer than two such values.
struct trendFit {
    double intercept = 0;
    double slope = 0;
};
std::optional<trendFit> linearTrend(const std::vector<double>& values);

// Draws the series' trendline (0.8 pt, its colour or 606060) over the frame for the value
// range (min, max). Point i of the series' n values lies at left + i (right - left)/(n - 1),
// so the line spans the frame whatever positions the caller gave the points. "movingAvg":
// the means of each Order values (at least 2) joined from point Order - 1 on (a window with a
// value that is not finite leaves a gap); any other kind: the least-squares straight line from
// the first point to the last (exponential, logarithmic, polynomial and power trendlines are
// drawn straight too). The line runs as far as the frame's top and bottom (lineWithin).
// Nothing without a trendline or with fewer than two values.
void drawTrendline(renderer& r, const chartBox& frame, double min, double max,
                   const model::ChartSeries& series);

}  // namespace tessaro::render
