// A series' vertical error bars.
#pragma once

#include <vector>

#include "model/chart.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// How far the bar of value v reaches each way for the range (min, max): |v| x Value / 100 for
// "percentage"; Value, or 5% of the range when Value is 0, for "stdDev", "stdErr" and "cust"
// (nothing is computed from the data); Value for any other type ("fixedVal").
double errorBarAmount(const model::ChartErrBars& bars, double v, double min, double max);

// Draws the error bars of the series' values at the x positions `xs` (one per value; extra
// values or positions are ignored), in the frame's top and bottom for the value range: a grey
// (505050) 0.5 pt line from v + amount to v - amount with 6 pt caps at both ends, as far as
// they run between top and bottom (lineWithin). Nothing without error bars, for the direction
// "x", and for a value that is not finite or an amount that is not positive.
void drawErrorBars(renderer& r, const std::vector<double>& xs, double top, double bottom,
                   double min, double max, const model::ChartSeries& series);

}  // namespace tessaro::render
