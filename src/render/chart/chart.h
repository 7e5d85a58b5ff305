// Charts drawn inside the frame shape that carries them (VMLShape::Chart).
#pragma once

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the chart into the box with corners (x0, y0) and (x1, y1), page points, y downwards.
// The shape drawer has already stroked the frame. Today nothing is drawn inside the frame.
void drawChart(renderer& r, const model::ChartData& chart, double x0, double y0, double x1,
               double y1);

}  // namespace tessaro::render
