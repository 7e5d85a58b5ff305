// Area, surface and radar charts, and the lightened fills that area, radar and bubble charts
// use. These drawers read only the series' values and colours (and the radar chart its
// categories): no data labels, markers, trendlines or error bars, no stacking, and blank
// points (values that are not finite) are skipped wherever a range or a position is made.
#pragma once

#include <optional>
#include <string_view>

#include "model/chart.h"
#include "pdf/writer.h"
#include "render/chart/axes.h"
#include "render/renderer.h"

namespace tessaro::render {

// `color` (RRGGBB, black when unreadable) moved toward white by `fraction`: each channel c
// becomes c + (255 - c) x fraction, at most 255, fraction part dropped.
pdf::Rgb lightenHex(std::string_view color, double fraction);

// The smallest and largest finite value of all series; nothing when there is none.
std::optional<valueRange> scannedValueRange(const model::ChartData& chart);

// The plain range of a scan, 0 to 1 without values, with equal ends made (min, min + 1).
valueRange plainScannedRange(const model::ChartData& chart);

// The plain axes of the scanned kinds: a grey half-point line up the left edge and along the
// bottom of the plot box.
void plainAxisLines(renderer& r, const chartBox& f);

// A scanned kind's plot: its frame, the plain range of its values and its category count.
struct plainPlot {
    chartBox f;
    valueRange range;
    std::size_t count = 0;
};

// The plot of a scanned kind (seriesFrame), with its plain axis lines drawn; nothing when it
// has no frame.
std::optional<plainPlot> plainAxesPlot(renderer& r, const model::ChartData& chart,
                                       const chartBox& plot);

// Overlapping areas (later series over earlier ones) from the zero line, filled in the series'
// colour lightened by 0.55 and outlined along the data in the colour itself, over drawAxes.
// The range takes in 0 when all values are positive.
void drawAreaChart(renderer& r, const model::ChartData& chart, double left, double top,
                   double right, double bottom);

// Each series as a profile filled down to the frame's bottom in its own colour, over plain
// axis lines.
void drawSurfaceChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom);

// A radar chart: N = max(categories, longest series) spokes from twelve o'clock clockwise, a
// grid of four rings, category labels beyond the spokes, and each series as a lightened
// polygon whose radius is the value over the largest value. Nothing for N < 3.
void drawRadarChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom);

}  // namespace tessaro::render
