// The value axis shared by the classic chart drawers: the axis frame cut out of a plot box,
// value ranges, the mapping of values to heights, and the axis lines with their gridlines and
// value labels.
//
// Lengths are page points, y growing downwards; fs is chartFontSize (chart_text.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/chart.h"
#include "render/renderer.h"

namespace tessaro::render {

// A box by its edges.
struct chartBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

// The ends of a value axis. Every range the functions below return has finite ends.
struct valueRange {
    double min = 0;
    double max = 1;
};

// The axis frame of a plot box: 28 pt on the left for the value labels, 0.5 fs at the top,
// 4 pt on the right and 1.4 fs at the bottom for the category labels. Nothing when the framed
// width, and then the framed height, is under 20 pt (exactly 20 is enough).
std::optional<chartBox> axisFrame(const renderer& r, const chartBox& plot);

// The axis frame of `plot` for a chart with series; nothing when the chart has none.
std::optional<chartBox> seriesFrame(const renderer& r, const model::ChartData& chart,
                                    const chartBox& plot);

// Where v lies in the range (min, max): 0 at min, 1 at max; 0 for a range of no (or no
// finite) width. Ends as large as a double allows do not overflow.
double valueFraction(double v, double min, double max);

// The height of value v in a frame from top to bottom for the range (min, max): larger values
// lie higher; v = min, and every value of a range of no width, gives bottom.
double valueToY(double v, double min, double max, double top, double bottom);

// The range of all finite values of all series (0 to 1 without one), with the chart's fixed
// minimum and maximum (when given and finite) in place of the scanned ones; equal ends become
// (min, min + 1). Not rounded outward, and zero is not forced into it.
valueRange effectiveValueRange(const model::ChartData& chart);

// The range of stacked values: (0, 100) for percent stacking; otherwise from the most
// negative sum of the negative values of one category to the largest sum of its non-negative
// values, both counted from 0 (so the range holds 0). Values that are not finite are skipped.
valueRange stackedValueRange(const std::vector<model::ChartSeries>& series, bool percent);

// The four gridline values of a range, from min to max in three equal steps.
std::array<double, 4> gridlineValues(double min, double max);

// The labels of gridline values: each value through the value axis's number format code
// (formatChartNumber) when that prints numbers; otherwise with as many decimals as three
// significant digits of the step between the first two ask (0, 1.67, 3.33, 5 for 0 to 5;
// 0, 33.3, 66.7, 100 for 0 to 100; 0, 1000, 2000, 3000 for 0 to 3000), trailing zeros and a
// trailing point dropped, no grouping. `capped` is set when the format's padding was held to
// the cap (formatChartNumber).
std::array<std::string, 4> gridlineLabels(const std::array<double, 4>& values,
                                          std::string_view numFmt, bool* capped = nullptr);

// Draws the value axis at the frame's left edge and the category axis along its bottom
// (grey, 0.5 pt), four light gridlines with their value labels (gridlineLabels, in the number
// format of the chart being drawn) left of the axis (0.7 fs, ending 2 pt before it), and, when
// the chart being drawn has a secondary value axis, a second axis line at the right edge with
// the same labels beside it.
void drawAxes(renderer& r, const chartBox& frame, double min, double max);

}  // namespace tessaro::render
