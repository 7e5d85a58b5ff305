// Line charts: a value axis with gridlines, the line decorations (high-low lines, drop lines,
// up-down bars) behind the data, one polyline per series, straight or smoothed, markers, data
// labels, error bars, trendlines and category labels.
//
// A blank point is a value that is not a finite number. With DispBlanksAs Zero it is drawn
// at 0; with Span it is hidden and the line runs on past it; otherwise it is hidden and breaks
// the line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "pdf/writer.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// The points of one series as the line drawer places them.
struct linePoints {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<bool> visible;
};
// Point j at x = left + j x step and y by the value-to-y mapping of (min, max) in top..bottom,
// with blank points placed by `blanksAs` as above.
linePoints placeLinePoints(const model::ChartSeries& series, model::BlanksAs blanksAs,
                           double left, double step, double min, double max, double top,
                           double bottom);

// The straight pieces of a series' line: from each visible point to the next visible one
// when `span` is on or they are neighbours. Pairs of point indexes.
std::vector<std::pair<std::size_t, std::size_t>> lineSegments(const std::vector<bool>& visible,
                                                              bool span);

// The runs of visible points a smoothed line is drawn in: hidden points end a run unless
// `span` is on.
std::vector<std::vector<std::size_t>> smoothRuns(const std::vector<bool>& visible, bool span);

// A uniform Catmull-Rom curve through the points as straight pieces, eight per span, ending
// at each point; the ends repeat the first and last point. Two points give one piece; fewer
// give none. The result starts with the first point.
std::vector<pdf::Point> catmullRomPoints(std::span<const pdf::Point> points);

// Draws a marker of `symbol` in `color` at (x, y), 1.6 pt from its centre to its edge: "x",
// "plus", "star", "dash", "square", "diamond", "triangle", "dot" (radius 0.8); any other
// symbol a filled circle. The caller skips "none".
void drawMarker(renderer& r, std::string_view symbol, std::string_view color, double x, double y);

// A category label of the radar chart: a text of more than 10 characters becomes its first 9
// and "…".
std::string cutLineCategoryLabel(std::string_view text);

// Half the width of an up-down bar for points `step` apart: 0.5 x min(0.3 step, 8).
double upDownBarHalfWidth(double step);

// Draws the chart's high-low lines, drop lines and up-down bars over the framed box's left,
// top and bottom, points `step` apart, for the value range (min, max).
void drawChartHiLowDrops(renderer& r, const model::ChartData& chart, double left, double top,
                         double bottom, double step, double min, double max);

// The frame of a chart drawn point by point along its series (line and area charts) and the
// number of points of its longest series.
struct pointsPlot {
    chartBox f;
    std::size_t count = 0;
};

// The plot of a line or area chart: nothing without series, without room or with fewer than
// two points.
std::optional<pointsPlot> pointsAlongFrame(const renderer& r, const model::ChartData& chart,
                                           const chartBox& plot);

// The line chart in the plot box. Nothing when the longest series has fewer than two values
// or the axis frame does not fit. The lines end at the axes; markers and data labels are
// drawn only for points inside them. Series on the secondary value axis are drawn against
// its own range. Also the stock chart's drawing when it has neither three nor four series.
void drawLineChart(renderer& r, const model::ChartData& chart, double left, double top,
                   double right, double bottom);

}  // namespace tessaro::render
