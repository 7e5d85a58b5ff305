// Area, surface and radar charts (see the header).
#include "render/chart/area_charts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "render/chart/chart_text.h"
#include "render/chart/line_charts.h"
#include "render/chart/palette.h"
#include "render/chart/series_points.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// A polygon whose points are all finite; nothing otherwise or for fewer than three.
void fillPolygon(renderer& r, const std::vector<pdf::Point>& pts) {
    if (pts.size() < 3) return;
    for (const pdf::Point& p : pts)
        if (!std::isfinite(p.X) || !std::isfinite(p.Y)) return;
    r.pdf.polygon(pts, pdf::Paint::Fill);
}

// Draws one separate line per segment, so fewer than two points draw nothing. The closing segment
// needs three points, since with two it would only retrace the first.
void strokePolyline(renderer& r, const std::vector<pdf::Point>& pts, bool closed) {
    for (std::size_t k = 1; k < pts.size(); ++k)
        r.pdf.line(pts[k - 1].X, pts[k - 1].Y, pts[k].X, pts[k].Y);
    if (closed && pts.size() > 2) r.pdf.line(pts.back().X, pts.back().Y, pts[0].X, pts[0].Y);
}

}  // namespace

void plainAxisLines(renderer& r, const chartBox& f) {
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({128, 128, 128});
    r.pdf.line(f.left, f.top, f.left, f.bottom);
    r.pdf.line(f.left, f.bottom, f.right, f.bottom);
}

std::optional<plainPlot> plainAxesPlot(renderer& r, const model::ChartData& chart,
                                       const chartBox& plot) {
    const std::optional<chartBox> f = seriesFrame(r, chart, plot);
    if (!f) return std::nullopt;
    // Drawn before the caller has looked at the category count, so a chart that drawSurfaceChart
    // then gives up on still shows these lines.
    plainAxisLines(r, *f);
    return plainPlot{*f, plainScannedRange(chart), chartCategoryCount(chart)};
}

pdf::Rgb lightenHex(std::string_view color, double fraction) {
    const pdf::Rgb c = parseHexColor(color);
    const auto up = [&](unsigned char ch) {
        // Channel 100 at 0.55 gives 100 + 155 x 0.55 = 185.25, so 185. The negated test below also
        // catches NaN, whose conversion to unsigned char would be undefined.
        const double v = ch + (255 - ch) * fraction;
        if (!(v >= 0)) return static_cast<unsigned char>(0);
        return static_cast<unsigned char>(std::min(v, 255.0));
    };
    return {up(c.R), up(c.G), up(c.B)};
}

std::optional<valueRange> scannedValueRange(const model::ChartData& chart) {
    std::optional<valueRange> range;
    for (const model::ChartSeries& s : chart.Series)
        for (double v : s.Values) {
            if (!usableValue(v)) continue;
            // The first usable value becomes both ends, so values 20 to 50 give exactly that and
            // no default end leaks in.
            range = range ? valueRange{std::min(range->min, v), std::max(range->max, v)}
                          : valueRange{v, v};
        }
    return range;
}

valueRange plainScannedRange(const model::ChartData& chart) {
    valueRange range = scannedValueRange(chart).value_or(valueRange{0, 1});
    if (range.min == range.max) range.max = range.min + 1;
    return range;
}

void drawAreaChart(renderer& r, const model::ChartData& chart, double left, double top,
                   double right, double bottom) {
    const chartBox box{left, top, right, bottom};
    const std::optional<pointsPlot> plot = pointsAlongFrame(r, chart, box);
    if (!plot) return;
    const std::size_t count = plot->count;
    valueRange range = plainScannedRange(chart);
    // Values 20 to 50 get the range 0 to 50, which puts the zero line on the frame's bottom. This
    // must come before chartValueAxes, so that the gridline labels and the plotted heights use the
    // same range.
    if (range.min > 0) range.min = 0;
    // The empty text list means no category labels are set, and atPoints puts the first position
    // on the left edge and the last on the right, matching `step` below.
    const std::optional<framedPlot> framed =
        framePlot(r, box, axisInsets(r, 0.5 * chartFontSize(r)),
                  chartValueAxes(r, chart, range, std::nullopt, box.width()),
                  categoryAxis{{}, count, true});
    if (!framed) return;
    // Named references, not a structured binding: the lambdas below capture them.
    const chartBox& f = framed->f;
    drawAxes(r, *framed);
    const auto y = [&](double v) { return valueToY(v, range.min, range.max, f.top, f.bottom); };
    const double y0 = y(0);
    const double step = f.width() / static_cast<double>(count - 1);

    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        if (s.Values.empty()) continue;
        // The colour goes by the series' index in the chart, so an empty series skipped above does
        // not shift the ones after it.
        const std::string color = themedSeriesColor(r, static_cast<int>(i), s);
        // The outline runs through the finite points; a blank point is left out of the area.
        std::vector<pdf::Point> data;
        // x comes from the index j and not from the number of points kept, so 4, NaN, 6 gives
        // points at positions 0 and 2 with a straight line between them.
        for (std::size_t j = 0; j < s.Values.size(); ++j)
            if (usableValue(s.Values[j]))
                data.push_back({f.left + static_cast<double>(j) * step, y(s.Values[j])});
        if (data.empty()) continue;
        std::vector<pdf::Point> area;
        area.reserve(data.size() + 2);
        // The two added corners drop the outline's ends straight down or up to the zero line. A
        // single value gives three points at one x, an area without width.
        area.push_back({data.front().X, y0});
        area.insert(area.end(), data.begin(), data.end());
        area.push_back({data.back().X, y0});
        r.pdf.setFillColor(lightenHex(color, 0.55));
        r.pdf.setLineWidth(0);
        fillPolygon(r, area);
        r.pdf.setStrokeColor(parseHexColor(color));
        r.pdf.setLineWidth(1);
        // Left open, so the sides and the zero line of the area get no outline.
        strokePolyline(r, data, false);
    }
}

void drawSurfaceChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom) {
    const std::optional<plainPlot> plot = plainAxesPlot(r, chart, {left, top, right, bottom});
    // With one category the step below would divide by zero, and with none the unsigned count - 1
    // would wrap round.
    if (!plot || plot->count < 2) return;
    const chartBox& f = plot->f;
    // Unlike in the area chart the range is not lowered to 0: for values 10, 20 and 30 the 10 lies
    // on the frame's bottom and the 20 at half height.
    const valueRange& range = plot->range;
    const std::size_t count = plot->count;
    const double step = f.width() / static_cast<double>(count - 1);
    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        std::vector<pdf::Point> data;
        for (std::size_t j = 0; j < s.Values.size(); ++j)
            if (usableValue(s.Values[j]))
                data.push_back({f.left + static_cast<double>(j) * step,
                                valueToY(s.Values[j], range.min, range.max, f.top, f.bottom)});
        if (data.empty()) continue;
        const pdf::Rgb c = parseHexColor(themedSeriesColor(r, static_cast<int>(i), s));
        std::vector<pdf::Point> shape;
        shape.push_back({data.front().X, f.bottom});
        shape.insert(shape.end(), data.begin(), data.end());
        shape.push_back({data.back().X, f.bottom});
        r.pdf.setFillColor(c);
        fillPolygon(r, shape);
        r.pdf.setStrokeColor(c);
        r.pdf.setLineWidth(0.8);
        strokePolyline(r, data, false);
    }
}

void drawRadarChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom) {
    if (chart.Series.empty()) return;
    const std::size_t n = chartCategoryCount(chart);
    if (n < 3) return;
    // A box of 200 x 100 gives 0.8 x 50 = 40, which keeps a margin around the grid for the
    // category labels.
    const double radius = 0.8 * std::min((right - left) / 2, (bottom - top) / 2);
    if (!(radius > 0)) return;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double turn = 2 * std::numbers::pi / static_cast<double>(n);
    const auto angle = [&](std::size_t j) {
        // Since y grows downwards, a growing angle runs clockwise, and the quarter turn taken off
        // starts it at the top: for n = 4 the spokes point up, right, down and left.
        return static_cast<double>(j) * turn - std::numbers::pi / 2;
    };
    const auto at = [&](std::size_t j, double rho) {
        return pdf::Point{cx + rho * std::cos(angle(j)), cy + rho * std::sin(angle(j))};
    };
    const double largest = scannedValueRange(chart).value_or(valueRange{1, 1}).max;
    // Keeps the division below away from zero or a negative scale. When no value is above 0, every
    // usable value ends at the centre.
    const double scale = largest > 0 ? largest : 1;

    r.pdf.setStrokeColor({208, 208, 208});
    r.pdf.setLineWidth(0.4);
    for (int k = 1; k <= 4; ++k) {
        std::vector<pdf::Point> ring;
        // The corners lie on the spokes, so the rings are polygons like the series; a radius of 40
        // puts them at 10, 20, 30 and 40.
        for (std::size_t j = 0; j < n; ++j) ring.push_back(at(j, k * radius / 4));
        strokePolyline(r, ring, true);
    }
    for (std::size_t j = 0; j < n; ++j) {
        const pdf::Point end = at(j, radius);
        r.pdf.line(cx, cy, end.X, end.Y);
    }

    const double fs = chartFontSize(r);
    // n can exceed the number of categories when a series is longer; those spokes stay without a
    // label.
    for (std::size_t j = 0; j < std::min(n, chart.Categories.size()); ++j) {
        const std::string& text = chart.Categories[j];
        if (text.empty()) continue;
        selectChartFont(r, 0.75 * fs);
        r.pdf.setTextColor({80, 80, 80});
        const double tw = r.pdf.textWidth(text);
        const pdf::Point p = at(j, radius + 8);
        chartTextCell(r, cutLineCategoryLabel(text), p.X - tw / 2, p.Y - 0.4 * fs);
    }

    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        const std::string color = themedSeriesColor(r, static_cast<int>(i), s);
        std::vector<pdf::Point> pts;
        // With a largest value of 50 and a radius of 40, 25 lies 20 from the centre. Negative
        // values are held at the centre, as a negative radius would land on the opposite side.
        for (std::size_t k = 0; k < std::min(n, s.Values.size()); ++k)
            if (usableValue(s.Values[k]))
                pts.push_back(at(k, std::max(0.0, s.Values[k] * radius / scale)));
        // Two points still draw one line, as fillPolygon ignores them and strokePolyline does not
        // close them.
        if (pts.size() < 2) continue;
        r.pdf.setFillColor(lightenHex(color, 0.55));
        r.pdf.setStrokeColor(parseHexColor(color));
        r.pdf.setLineWidth(1);
        fillPolygon(r, pts);
        strokePolyline(r, pts, true);
    }
}

}  // namespace tessaro::render
