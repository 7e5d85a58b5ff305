// The chart legend: one entry per series, a colour key and the series name.
#pragma once

#include <vector>

#include "model/chart.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// The widest series name at 0.8 fs in the regular font, plus fs plus 6. Leaves that font
// current.
double measureLegendWidth(renderer& r, const std::vector<model::ChartSeries>& series);

// Draws one entry per series (names empty or not, in order) into the box: a vertical list
// centred in its height (never starting above it), or one horizontal row centred in its width
// (never starting left of it). Each key is a 0.6 fs square in the series colour
// (themedSeriesColor), each name a 0.8 fs text; names are neither cut nor wrapped, and entries
// that do not fit run past the box.
void drawChartLegend(renderer& r, const std::vector<model::ChartSeries>& series, bool vertical,
                     const chartBox& box);

}  // namespace tessaro::render
