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
#include "render/chart/category_labels.h"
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

// The insets of the axis frame in a plot box before its labels are measured: 28 pt on the
// left for the value labels, `top` at the top, 4 pt on the right and 1.4 fs at the bottom for
// the category labels.
chartBox axisInsets(const renderer& r, double top);

// The axis frame of a plot box: the plot inset by axisInsets with 0.5 fs at the top. Nothing
// when the framed width, and then the framed height, is under 20 pt (exactly 20 is enough).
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

// True when v lies within the range (min, max), ends included.
bool inRange(double v, const valueRange& range);

// The range of all finite values of the series on one value axis (the primary, or with
// `secondary` those on the secondary axis), 0 to 1 without one. The primary range takes the
// chart's fixed minimum and maximum (when given and finite) in place of the scanned ones.
// Equal ends become (min, min + 1). Not rounded outward, and zero is not forced into it.
valueRange effectiveValueRange(const model::ChartData& chart, bool secondary = false);

// True when some series of the chart stands on the secondary value axis.
bool hasSecondarySeries(const model::ChartData& chart);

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
// trailing point dropped, no grouping, and in exponent form (1E+12, 3.33E+11) when such a
// label would be longer than eleven characters. `capped` is set when the format's padding was
// held to the cap (formatChartNumber).
std::array<std::string, 4> gridlineLabels(const std::array<double, 4>& values,
                                          std::string_view numFmt, bool* capped = nullptr);

// One value axis as drawn: its range and the labels of its four gridlines.
struct valueScale {
    valueRange range;
    std::array<std::string, 4> labels;
};

// The value axes a chart draws: the primary along the frame's left edge and, when the chart
// has a secondary axis, one along its right edge.
struct valueAxes {
    valueScale primary;
    std::optional<valueScale> secondary;
};

// The axes of `chart` for the range of its primary series and, when some series stand on the
// secondary axis, the range of those: each labelled in its own axis's
// number format (gridlineLabels). A chart with a secondary axis and no series on it repeats
// the primary range and labels at the right. Labels wider than a third of `plotWidth` are
// printed in exponent form instead, so that the axis strips leave the plot room.
valueAxes chartValueAxes(renderer& r, const model::ChartData& chart, const valueRange& primary,
                         const std::optional<valueRange>& secondary, double plotWidth);

// The category positions along the bottom of a frame, `texts` their labels (empty for none):
// in the middle of `count` equal slots, or (`atPoints`) the first on the frame's left edge,
// the last on its right edge and the others evenly between.
struct categoryAxis {
    std::vector<std::string_view> texts;
    std::size_t count = 0;
    bool atPoints = false;
};

// The category axis of a chart with `count` positions, labelled by the chart's categories.
categoryAxis chartCategoryAxis(const model::ChartData& chart, std::size_t count, bool atPoints);

// A plot box framed for its axes and their labels.
struct framedPlot {
    chartBox f;
    std::optional<valueAxes> axes;
    categoryLabels categories;
    double first = 0;  // category position i stands at first + i x pitch
    double pitch = 0;
};

// The frame of `plot` inset by `insets` (left, top, right, bottom), each grown as the labels
// need: the left to hold the widest value label, the right the secondary axis's, the bottom
// the category labels as set for the frame's width, and the left and right what the category
// labels reach past the frame's edges. Nothing when the frame is under 20 pt either way.
std::optional<framedPlot> framePlot(renderer& r, const chartBox& plot, const chartBox& insets,
                                    std::optional<valueAxes> axes, const categoryAxis& categories);

// Draws the value axis at the frame's left edge and the category axis along its bottom
// (grey, 0.5 pt), four light gridlines with the primary labels left of the axis (0.7 fs,
// ending 2 pt before it), and, with a secondary axis, a second axis line at the right edge
// with its labels beside it; then the category labels below the frame.
void drawAxes(renderer& r, const framedPlot& plot);

// Draws the straight line from (x0, y0) to (x1, y1) as far as it runs between the heights
// `top` and `bottom` (a little beyond them: the frame's clip trims the rest). A point of a
// value far beyond a fixed axis end lies past any coordinate the writer draws; the line
// toward it still reaches the frame's edge. Nothing for coordinates that are not finite.
void lineWithin(renderer& r, double top, double bottom, double x0, double y0, double x1,
                double y1);

// `y` held to the heights `top` and `bottom`, a little beyond them.
double heightWithin(double y, double top, double bottom);

// Clips what is drawn while it lives to the frame, the area inside the axes: data drawn
// against a fixed range ends at the axes.
class frameClip {
public:
    frameClip(renderer& r, const chartBox& f);
    ~frameClip();
    frameClip(const frameClip&) = delete;
    frameClip& operator=(const frameClip&) = delete;

private:
    renderer& r_;
};

}  // namespace tessaro::render
