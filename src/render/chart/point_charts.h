// Scatter, bubble and stock charts. Like the area drawers they read only the series' values
// (and the scatter and bubble charts the series' colours); points are placed by their index,
// the chart part's x values and bubble sizes are not part of the model. Values that are not
// finite numbers are skipped.
#pragma once

#include <optional>

#include "model/chart.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// Each series as a thin line through its points, spread evenly by index across the frame
// (N = max(categories, longest series) positions), with a diamond outline at every point, over
// plain axis lines.
void drawScatterChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom);

// The radius of a bubble of value v when the largest bubble has radius `largest` for the
// range (min, max): |v| / max(|min|, |max|) x largest, at least 2.
double bubbleRadius(double v, double min, double max, double largest);

// The factor by which a bubble of `radius` centred at (x, y) shrinks to fit the plot box: 1
// when it fits (or its centre lies outside the box), else the room to the nearest edge over the
// radius.
double bubbleFit(const chartBox& plot, double x, double y, double radius);

// Each value as a circle centred in its slot, filled in the series' colour lightened by 0.3
// and outlined in the colour, over drawAxes; the range takes in 0 when all values are
// positive. The axis frame gives up room at its top and bottom for the bubbles at the ends of
// the range, and every bubble is then scaled by the smallest bubbleFit of them all (but drawn
// at least 2 pt in radius), so the largest stays inside the plot box.
void drawBubbleChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom);

// One day of a stock chart, by the series' roles: with four series open, high, low and close,
// with three high, low and close (open = close). A series without a finite value counts 0.
struct stockDay {
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
};
// Nothing when the chart has neither three nor four series.
std::optional<stockDay> stockDayAt(const model::ChartData& chart, std::size_t i);

// With three or four series: per category a grey line from high to low and a box from open
// to close (green when close >= open, else red), over plain axis lines. With any other number
// of series the chart is drawn as a line chart.
void drawStockChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom);

}  // namespace tessaro::render
