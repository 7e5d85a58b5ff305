// Scatter, bubble and stock charts (see the header).
#include "render/chart/point_charts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/chart/area_charts.h"
#include "render/chart/axes.h"
#include "render/chart/chart_text.h"
#include "render/chart/line_charts.h"
#include "render/chart/palette.h"
#include "render/chart/series_points.h"
#include "render/shapes/geometry.h"
#include "render/text/colours.h"

namespace tessaro::render {

// Draws each series in one pass, a joining line and then the marker at every usable value. The
// horizontal place comes from the value's index, spread evenly from the left to the right edge of
// the frame.
void drawScatterChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom) {
    const std::optional<plainPlot> plot = plainAxesPlot(r, chart, {left, top, right, bottom});
    if (!plot) return;
    const chartBox& f = plot->f;
    const valueRange& range = plot->range;
    const std::size_t n = plot->count;
    // The divisor for the index: with 5 points, index 2 is at 2 / 4, the middle of the frame. A
    // single point would divide 0 by 0; with 1 it stands at the left edge.
    const double spread = n < 2 ? 1 : static_cast<double>(n - 1);
    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        const pdf::Rgb c = parseHexColor(themedSeriesColor(r, static_cast<int>(i), s));
        r.pdf.setStrokeColor(c);
        r.pdf.setFillColor(c);
        r.pdf.setLineWidth(0.4);
        // Starts empty for each series, so no line runs from one series to the next. A blank value
        // leaves it as it is, and the line goes straight on to the next usable point.
        std::optional<pdf::Point> previous;
        for (std::size_t j = 0; j < s.Values.size(); ++j) {
            if (!usableValue(s.Values[j])) continue;
            const double x = f.left + static_cast<double>(j) / spread * f.width();
            const double y = valueToY(s.Values[j], range.min, range.max, f.top, f.bottom);
            if (previous) r.pdf.line(previous->X, previous->Y, x, y);
            // Four strokes make an open diamond reaching 2 pt from the point.
            r.pdf.line(x - 2, y, x, y - 2);
            r.pdf.line(x, y - 2, x + 2, y);
            r.pdf.line(x + 2, y, x, y + 2);
            r.pdf.line(x, y + 2, x - 2, y);
            previous = pdf::Point{x, y};
        }
    }
}

// The radius grows in proportion to the distance from zero, measured against the end of the range
// farther from zero. For a range of -50 to 100 and a largest radius of 12, both 50 and -50 give 6,
// while 10 gives 1.2 and is raised to 2.
double bubbleRadius(double v, double min, double max, double largest) {
    const double scale = std::max(std::abs(min), std::abs(max));
    const double rho = scale > 0 ? std::abs(v) / scale * largest : 0;
    // The finite test comes first, because an overflowing or NaN result would otherwise get
    // through std::max.
    return std::isfinite(rho) ? std::max(rho, 2.0) : 2.0;
}

namespace {

// The frame the bubble centres and the value axis take: the axis frame, its top lowered so
// that a bubble at the top of the range fits below the plot box's top, its bottom raised
// likewise for a bubble at the bottom of the range; the axis frame itself when that would
// leave less than 20 pt.
chartBox bubbleFrame(const chartBox& plot, const chartBox& framed, const valueRange& range,
                     double largest) {
    chartBox f = framed;
    // Only the part of the radius that the existing margin does not cover is taken off. With the
    // frame 10 below the plot's top and a radius of 14, the top moves down by 4; the outer max
    // keeps the frame from growing when the margin is enough.
    f.top += std::max(0.0, bubbleRadius(range.max, range.min, range.max, largest) -
                               (framed.top - plot.top));
    f.bottom -= std::max(0.0, bubbleRadius(range.min, range.min, range.max, largest) -
                                  (plot.bottom - framed.bottom));
    return f.height() >= 20 ? f : framed;
}

struct bubble {
    double x = 0, y = 0, radius = 0;
};

}  // namespace

// A factor for the radius, never above 1: with 6 pt to the nearest edge, a radius of 8 gives 0.75.
// A centre on or beyond an edge gives 1, since its factor of zero or less would shrink every other
// bubble in the chart too.
double bubbleFit(const chartBox& plot, double x, double y, double radius) {
    const double room = std::min({x - plot.left, plot.right - x, y - plot.top, plot.bottom - y});
    if (!(radius > room) || !(room > 0)) return 1;
    return room / radius;
}

void drawBubbleChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom) {
    if (chart.Series.empty()) return;
    const chartBox plot{left, top, right, bottom};
    if (!axisFrame(r, plot)) return;
    const std::size_t count = longestSeries(chart);
    if (count < 1) return;
    valueRange range = plainScannedRange(chart);
    // Takes zero into the axis when all values are positive; a range that already reaches below
    // zero stays as it is.
    if (range.min > 0) range.min = 0;
    std::optional<framedPlot> framed = framePlot(
        r, plot, axisInsets(r, 0.5 * chartFontSize(r)),
        chartValueAxes(r, chart, range, std::nullopt, plot.width()), categoryAxis{});
    if (!framed) return;
    const double slot = framed->f.width() / static_cast<double>(count);
    // With slots 40 wide and a frame 150 high this is min(24, 30) = 24. At that radius two
    // neighbours at the same height overlap.
    const double largest = std::min(0.6 * slot, framed->f.height() / 5);
    // Has to happen before drawAxes and before any bubble is placed, so that the axis and the
    // bubble heights use the same frame.
    framed->f = bubbleFrame(plot, framed->f, range, largest);
    const chartBox& f = framed->f;
    drawAxes(r, *framed);

    // Every bubble is placed first: one scale for all keeps their sizes comparable while the
    // one that has least room fits the plot box.
    std::vector<std::vector<bubble>> placed(chart.Series.size());
    double scale = 1;
    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        for (std::size_t j = 0; j < s.Values.size(); ++j) {
            const double v = s.Values[j];
            if (!usableValue(v)) continue;
            const bubble b{f.left + slot * (static_cast<double>(j) + 0.5),
                           valueToY(v, range.min, range.max, f.top, f.bottom),
                           bubbleRadius(v, range.min, range.max, largest)};
            scale = std::min(scale, bubbleFit(plot, b.x, b.y, b.radius));
            placed[i].push_back(b);
        }
    }
    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const std::string color = themedSeriesColor(r, static_cast<int>(i), chart.Series[i]);
        r.pdf.setFillColor(lightenHex(color, 0.3));
        r.pdf.setStrokeColor(parseHexColor(color));
        r.pdf.setLineWidth(0.5);
        for (const bubble& b : placed[i]) {
            // The lower limit is applied again after scaling, so the smallest bubbles stay visible
            // and may shrink less than the others.
            const double rho = std::max(2.0, b.radius * scale);
            drawShapeOval(r, true, true, shapeBox{b.x - rho, b.y - rho, b.x + rho, b.y + rho});
        }
    }
}

// Reads the series by position, not by name: high, low, close for three, with the open in front
// for four. `first` is the index of the high in either case.
std::optional<stockDay> stockDayAt(const model::ChartData& chart, std::size_t i) {
    const std::size_t n = chart.Series.size();
    if (n != 3 && n != 4) return std::nullopt;
    // A series without a value at this day counts as 0, so the day is still drawn.
    const auto at = [&](std::size_t k) { return valueAt(chart.Series[k], i).value_or(0); };
    const std::size_t first = n == 4 ? 1 : 0;
    stockDay d;
    d.high = at(first);
    d.low = at(first + 1);
    d.close = at(first + 2);
    // Without an open series the open equals the close, and the body drawn by drawStockChart has
    // no height.
    d.open = n == 4 ? at(0) : d.close;
    return d;
}

void drawStockChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom) {
    // Every other number of series leaves here, which is what makes it valid to dereference
    // stockDayAt's result in the loop without a test.
    if (chart.Series.size() != 3 && chart.Series.size() != 4) {
        drawLineChart(r, chart, left, top, right, bottom);
        return;
    }
    const std::optional<plainPlot> plot = plainAxesPlot(r, chart, {left, top, right, bottom});
    if (!plot || plot->count < 1) return;
    const chartBox& f = plot->f;
    const valueRange& range = plot->range;
    const std::size_t n = plot->count;
    const auto y = [&](double v) { return valueToY(v, range.min, range.max, f.top, f.bottom); };
    const double slot = f.width() / static_cast<double>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const stockDay d = *stockDayAt(chart, i);
        // Days stand in the middle of their slots: three days in a frame 300 wide are 50, 150 and
        // 250 from its left.
        const double x = f.left + slot * (static_cast<double>(i) + 0.5);
        r.pdf.setLineWidth(0.4);
        r.pdf.setStrokeColor({64, 64, 64});
        r.pdf.line(x, y(d.high), x, y(d.low));
        // A close equal to the open counts as a rise and is green.
        r.pdf.setFillColor(d.close >= d.open ? pdf::Rgb{112, 173, 71} : pdf::Rgb{192, 0, 0});
        // A larger value has a smaller y, so sorting the two heights gives the body its top and a
        // height of zero or more for rising and falling days alike. The body is half a slot wide
        // and covers the high-low line drawn before it.
        const double ya = std::min(y(d.open), y(d.close)), yb = std::max(y(d.open), y(d.close));
        r.pdf.rect(x - slot / 4, ya, slot / 2, yb - ya, pdf::Paint::Fill);
    }
}

}  // namespace tessaro::render
