// Column charts (vertical bars, also histograms) and bar charts (horizontal bars), clustered,
// stacked or stacked to 100 percent.
//
// Grouping Stacked and PercentStacked stack; any other value draws clustered bars.
// Values that are not finite numbers (blank points) get no bar and no label.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// Column slot geometry across a framed width for N categories and n series.
struct columnSlots {
    double slot = 0;     // s: the width of one category
    double halfGap = 0;  // a: the gap at each side of a slot's group of bars
    double group = 0;    // G: the width of the group, at least 1
    double step = 0;     // t: from one bar of a group to the next; a bar is 0.9 t wide
};

// The gap is GapWidthPct (150 when not positive) as a share of slot: g / (100 + g), clamped to
// 0.05 ... 0.85. Clustered groups of several series step by G / (n + (n - 1) o) with the
// overlap o = -OverlapPct / 100 clamped to -0.95 ... 0.95 and the divisor at least 0.5;
// otherwise the step is the whole group.
columnSlots columnSlotGeometry(double width, std::size_t categories, std::size_t seriesCount,
                               int gapWidthPct, int overlapPct, bool clustered);

// A bar chart's category label: a text of more than 16 characters becomes its first 15 and "…".
std::string cutBarCategoryLabel(std::string_view text);

// Vertical columns in the plot box with the value axis, gridlines and labels, data labels,
// category labels and, when clustered, error bars and trendlines. Columns stand on a visible
// zero line unless the chart fixes the axis ends, and end at the axes (a value beyond a fixed
// end is cut there, and labelled not at all). Vary-colours charts of one series colour their
// columns from the theme palette by category. Clustered series on the secondary value axis
// are drawn against its own range.
void drawColumnChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom);

// Horizontal bars in the plot box with plain axis lines and category labels; no gridlines,
// value labels, data labels, error bars or trendlines, and the chart's fixed axis ends, gap
// width, overlap and vary-colours flag play no part.
void drawBarChart(renderer& r, const model::ChartData& chart, double left, double top, double right,
                  double bottom);

}  // namespace tessaro::render
