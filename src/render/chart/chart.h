// Charts drawn inside the frame shape that carries them (VMLShape::Chart): the chart frame
// lays out the title strip, the legend space and the plot box, and hands the plot box to the
// drawer of the chart's kind.
//
// Lengths are page points, y growing downwards; fs is chartFontSize (chart_text.h), the
// renderer's default font size.
#pragma once

#include <string_view>

#include "model/chart.h"
#include "render/chart/axes.h"
#include "render/renderer.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// Draws the plot of one kind of chart into the plot box (left, top, right, bottom), which it
// insets further for its axes and labels as it needs.
using chartPlotDrawer = void (*)(renderer& r, const model::ChartData& chart, double left,
                                 double top, double right, double bottom);

// What a plot drawer may draw on: the plot box, and above it up to 0.4 fs of the title or
// legend strip (a label standing 0.9 fs above a point on the top edge of an axis frame whose
// top lies 0.5 fs inside the plot box stays whole), never above the chart's box `box`.
chartBox plotClip(const renderer& r, const chartBox& plot, const chartBox& box);

// The plot drawer of a kind (exact, case-sensitive), or null for a kind without one (the
// chart then shows its title and legend only). Every kind of model::chartKind has one except
// region maps and box-and-whisker charts.
chartPlotDrawer plotDrawerFor(std::string_view kind);

// Where drawChart puts the title, the legend and the plot.
struct chartLayout {
    double titleHeight = 0;  // 1.4 fs when the chart has a title, else 0
    bool legendShown = false;
    bool legendVertical = false;  // a side legend ("l", "r", "tr"), else a strip
    chartBox legend;              // the legend's box, when shown
    chartBox plot;
};
// The layout of a box: a side legend takes min(w / 4, 12 + measureLegendWidth) at the left
// ("l") or right ("r", "tr"); a top strip ("t") or a bottom strip (any other position) takes
// 1.4 fs. When the plot box left would be under 20 pt in either direction it becomes the box
// below the title, and the legend is drawn over it. Selects the legend font when it measures.
chartLayout layoutChart(renderer& r, const model::ChartData& chart, const chartBox& box);

}  // namespace tessaro::render
