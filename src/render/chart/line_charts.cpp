// Line charts (see the header).
#include "render/chart/line_charts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/base/utf8.h"
#include "render/chart/axes.h"
#include "render/chart/chart_text.h"
#include "render/chart/data_labels.h"
#include "render/chart/error_bars.h"
#include "render/chart/palette.h"
#include "render/chart/series_points.h"
#include "render/chart/trendline.h"
#include "render/shapes/geometry.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// The first `count` characters of `text`, and whether any follow.
std::pair<std::string_view, bool> leadingChars(std::string_view text, std::size_t count) {
    // Moves on by the byte length that decodeUtf8At returns, so the cut falls between characters
    // and not inside a multi-byte one. A text shorter than `count` ends the loop early and comes
    // back whole, with false.
    std::size_t pos = 0;
    for (std::size_t k = 0; k < count && pos < text.size(); ++k)
        pos += text::decodeUtf8At(text, pos).second;
    return {text.substr(0, pos), pos < text.size()};
}

// For coordinates that go straight to the PDF writer: a single NaN or infinity is enough to drop
// the shape.
bool finitePoint(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// How far outside the frame a point may be placed by rounding and still count as on its edge.
constexpr double kOnEdge = 1e-6;


}  // namespace

// Asks leadingChars twice: whether anything follows the first 10 characters, then for the first 9.
// A text of exactly 10 stays whole and one of 11 becomes 9 plus the ellipsis, so the result never
// has more than 10 characters.
std::string cutLineCategoryLabel(std::string_view text) {
    if (!leadingChars(text, 10).second) return std::string(text);
    return std::string(leadingChars(text, 9).first) + "\u2026";
}

// Fills the three vectors in step, one entry per value, so index j means the same point in each of
// them and in series.Values. drawLineChart relies on this when it labels point j.
linePoints placeLinePoints(const model::ChartSeries& series, model::BlanksAs blanksAs,
                           double left, double step, double min, double max, double top,
                           double bottom) {
    linePoints p;
    const std::size_t n = series.Values.size();
    p.xs.reserve(n);
    p.ys.reserve(n);
    p.visible.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        const double v = series.Values[j];
        // x follows from the index alone, so a blank point keeps its slot and the points after it
        // do not move up. With left 50 and step 20, point 3 stands at 110 whatever came before it.
        p.xs.push_back(left + static_cast<double>(j) * step);
        if (usableValue(v)) {
            p.ys.push_back(valueToY(v, min, max, top, bottom));
            p.visible.push_back(true);
        } else if (blanksAs == model::BlanksAs::Zero) {
            // Marked visible, so lineSegments and smoothRuns join this point to its neighbours as
            // they would any real value.
            p.ys.push_back(valueToY(0, min, max, top, bottom));
            p.visible.push_back(true);
        } else {
            // A placeholder that keeps ys as long as xs. With visible false, the line, the marker
            // and the label all pass this point over.
            p.ys.push_back(bottom);
            p.visible.push_back(false);
        }
    }
    return p;
}

// Walks the flags once and remembers the latest visible index. Visible points 0, 2 and 3 give (2,
// 3) without `span`, and (0, 2), (2, 3) with it. A visible point between two hidden ones is in no
// pair without `span`, so no line reaches it.
std::vector<std::pair<std::size_t, std::size_t>> lineSegments(const std::vector<bool>& visible,
                                                              bool span) {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i]) continue;
        if (last && (span || i == *last + 1)) out.emplace_back(*last, i);
        // Moves on even when no pair was made; otherwise the first point after a gap could not
        // start the next piece.
        last = i;
    }
    return out;
}

// Opens a new run only when the current one holds points, so hidden points at the start or several
// in a row leave no empty runs. Visible points 1, 2 and 5 of six give {1, 2} and {5}, or {1, 2, 5}
// with `span`.
std::vector<std::vector<std::size_t>> smoothRuns(const std::vector<bool>& visible, bool span) {
    std::vector<std::vector<std::size_t>> runs(1);
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i]) {
            runs.back().push_back(i);
        } else if (!span && !runs.back().empty()) {
            runs.emplace_back();
        }
    }
    // Only the last run can be empty: after hidden points at the end, or when nothing is visible.
    // The vector starts with one run, so back() is valid even for no points at all.
    if (runs.back().empty()) runs.pop_back();
    return runs;
}

// For three or more points the result has 8 x (n - 1) + 1 entries, so 3 points give 17. Two points
// skip the interpolation and come back as they are.
std::vector<pdf::Point> catmullRomPoints(std::span<const pdf::Point> q) {
    const std::size_t n = q.size();
    if (n <= 1) return {};
    if (n == 2) return {q[0], q[1]};
    std::vector<pdf::Point> out;
    out.reserve(8 * (n - 1) + 1);
    out.push_back(q[0]);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        // At the ends the missing neighbour is replaced by the end point itself: in the first span
        // p0 equals p1, in the last p3 equals p2. This also keeps the indexes inside q.
        const pdf::Point& p0 = q[k == 0 ? 0 : k - 1];
        const pdf::Point& p1 = q[k];
        const pdf::Point& p2 = q[k + 1];
        const pdf::Point& p3 = q[std::min(k + 2, n - 1)];
        const auto at = [](double a0, double a1, double a2, double a3, double t) {
            // Gives a1 at t = 0 and a2 at t = 1, so the curve passes through the points. Between
            // them it can swing beyond both: for 0, 10, 10, 0 the middle of the span is 11.25. A
            // smoothed line can therefore leave the frame although its points are inside, and
            // needs the clip in drawLineChart.
            return 0.5 * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t * t +
                          (3 * a1 - a0 - 3 * a2 + a3) * t * t * t);
        };
        // Starts at 1 because the point at t = 0 is already in `out`, as q[0] or as the end of the
        // span before. Starting at 0 would double every joint.
        for (int s = 1; s <= 8; ++s) {
            const double t = s / 8.0;
            out.push_back({at(p0.X, p1.X, p2.X, p3.X, t), at(p0.Y, p1.Y, p2.Y, p3.Y, t)});
        }
    }
    return out;
}

void drawMarker(renderer& r, std::string_view symbol, std::string_view color, double x, double y) {
    if (!finitePoint(x, y)) return;
    // Sets both colours, since the crossing symbols are stroked lines and others are filled
    // shapes.
    const pdf::Rgb c = parseHexColor(color);
    r.pdf.setFillColor(c);
    r.pdf.setStrokeColor(c);
    r.pdf.setLineWidth(0.6);
    constexpr double h = 1.6;
    // The 1.6 is measured along each axis, so the tips of the diagonals lie about 2.26 from the
    // centre. A star is this cross with the plus drawn over it.
    const auto cross = [&] {
        r.pdf.line(x - h, y - h, x + h, y + h);
        r.pdf.line(x - h, y + h, x + h, y - h);
    };
    const auto plus = [&] {
        r.pdf.line(x - h, y, x + h, y);
        r.pdf.line(x, y - h, x, y + h);
    };
    if (symbol == "x") {
        cross();
    } else if (symbol == "plus") {
        plus();
    } else if (symbol == "star") {
        cross();
        plus();
    } else if (symbol == "dot") {
        drawShapeOval(r, true, false, shapeBox{x - 0.8, y - 0.8, x + 0.8, y + 0.8});
    } else if (symbol == "dash") {
        r.pdf.rect(x - h, y - 0.4, 2 * h, 0.8, pdf::Paint::Fill);
    } else if (symbol == "square") {
        r.pdf.rect(x - h, y - h, 2 * h, 2 * h, pdf::Paint::Fill);
    } else if (symbol == "diamond") {
        const pdf::Point pts[] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}};
        r.pdf.polygon(pts, pdf::Paint::Fill);
    } else if (symbol == "triangle") {
        // y grows downwards, so the corner at y - h is the top one and the triangle points up.
        const pdf::Point pts[] = {{x, y - h}, {x + h, y + h}, {x - h, y + h}};
        r.pdf.polygon(pts, pdf::Paint::Fill);
    } else {
        drawShapeOval(r, true, false, shapeBox{x - h, y - h, x + h, y + h});
    }
}

// Points 20 apart give a bar 6 wide, so 3 here. From a step of about 26.7 on, the full width stays
// at 8.
double upDownBarHalfWidth(double step) { return 0.5 * std::min(0.3 * step, 8.0); }

// Goes position by position rather than series by series, because each line or bar combines the
// values that all series have at one index. Strokes and fills are in the order high-low line, drop
// line, bar, so the bar covers the lines.
void drawChartHiLowDrops(renderer& r, const model::ChartData& chart, double left, double top,
                         double bottom, double step, double min, double max) {
    if (!chart.HasHiLowLines && !chart.HasDropLines && !chart.HasUpDownBars) return;
    const std::size_t n = longestSeries(chart);
    if (n == 0) return;
    const auto y = [&](double v) { return valueToY(v, min, max, top, bottom); };
    const auto strokeLine = [&](double xa, double ya, double xb, double yb) {
        lineWithin(r, top, bottom, xa, ya, xb, yb);
    };
    const double y0 = y(0);
    for (std::size_t i = 0; i < n; ++i) {
        // Both are set by the same value, so testing `hi` below also tells whether `lo` is set.
        std::optional<double> hi, lo;
        for (const model::ChartSeries& s : chart.Series) {
            const std::optional<double> v = valueAt(s, i);
            if (!v) continue;
            hi = hi ? std::max(*hi, *v) : *v;
            lo = lo ? std::min(*lo, *v) : *v;
        }
        // A position where no series has a value draws nothing, not even a drop line.
        if (!hi) continue;
        const double x = left + static_cast<double>(i) * step;
        if (chart.HasHiLowLines) {
            r.pdf.setStrokeColor({80, 80, 80});
            r.pdf.setLineWidth(0.6);
            strokeLine(x, y(*hi), x, y(*lo));
        }
        if (chart.HasDropLines) {
            r.pdf.setStrokeColor({150, 150, 150});
            r.pdf.setLineWidth(0.4);
            strokeLine(x, y(*lo), x, y0);
        }
        // The bar runs between the first and the last series in chart order, not between the
        // highest and lowest value. With a single series the two would be the same one.
        if (chart.HasUpDownBars && chart.Series.size() >= 2) {
            const std::optional<double> f = valueAt(chart.Series.front(), i);
            const std::optional<double> l = valueAt(chart.Series.back(), i);
            // Leaves the whole position, not just the bar. That costs nothing while the bar is the
            // last step of the loop; a step added below it would be skipped too.
            if (!f || !l) continue;
            // The last series at or above the first gives green, below it red.
            r.pdf.setFillColor(*f <= *l ? pdf::Rgb{70, 160, 90} : pdf::Rgb{190, 70, 70});
            const double w = upDownBarHalfWidth(step);
            // The larger value has the smaller y, so the bar's top is the lesser of the two
            // heights whichever series is higher. This keeps the rectangle's height from going
            // negative.
            const double ya = heightWithin(std::min(y(*f), y(*l)), top, bottom);
            const double yb = heightWithin(std::max(y(*f), y(*l)), top, bottom);
            if (finitePoint(x, ya) && std::isfinite(yb))
                r.pdf.rect(x - w, ya, 2 * w, yb - ya, pdf::Paint::Fill);
        }
    }
}

std::optional<pointsPlot> pointsAlongFrame(const renderer& r, const model::ChartData& chart,
                                           const chartBox& plot) {
    const std::optional<chartBox> f = seriesFrame(r, chart, plot);
    if (!f) return std::nullopt;
    const std::size_t count = longestSeries(chart);
    if (count < 2) return std::nullopt;
    return pointsPlot{*f, count};
}

// Works in two passes over the series. The first draws the lines and keeps the placed points; the
// second adds markers and labels, which therefore lie on top of the lines of every series.
void drawLineChart(renderer& r, const model::ChartData& chart, double left, double top,
                   double right, double bottom) {
    const chartBox box{left, top, right, bottom};
    // Only the count is used from here on. The frame that is drawn in comes from framePlot, which
    // also takes the value axes and the room for labels into account.
    const std::optional<pointsPlot> points = pointsAlongFrame(r, chart, box);
    if (!points) return;
    const double fs = chartFontSize(r);
    const bool second = hasSecondarySeries(chart);
    const valueRange range = effectiveValueRange(chart);
    // Without a secondary series this just repeats the main range, and the second axis is passed
    // on as nullopt.
    const valueRange secondRange = second ? effectiveValueRange(chart, true) : range;
    // Labels above the points need room under the plot box's top.
    const double topRoom = showsDataLabels(chart) ? 0.9 * fs : 0.5 * fs;
    const std::optional<framedPlot> framed = framePlot(
        r, box, axisInsets(r, topRoom),
        chartValueAxes(r, chart, range, second ? std::optional(secondRange) : std::nullopt,
                       box.width()),
        chartCategoryAxis(chart, points->count, true));
    if (!framed) return;
    // Named references, not a structured binding: the lambdas below capture them.
    const chartBox& f = framed->f;
    drawAxes(r, *framed);
    const double step = framed->pitch;
    const bool span = chart.DispBlanksAs == model::BlanksAs::Span;

    // The lines end at the axes (a value beyond a fixed end, or a blank drawn at a zero below
    // the axis); markers and labels stand outside the clip, only at points inside the frame.
    std::vector<linePoints> placed;
    // One entry is added per series in the same order, so placed[i] belongs to chart.Series[i] in
    // the second pass.
    placed.reserve(chart.Series.size());
    {
        // The clip lasts as long as this object, which is why the block has to close before the
        // markers are drawn.
        const frameClip clip(r, f);
        drawChartHiLowDrops(r, chart, f.left, f.top, f.bottom, step, range.min, range.max);
        for (std::size_t i = 0; i < chart.Series.size(); ++i) {
            const model::ChartSeries& s = chart.Series[i];
            const valueRange& on = s.Secondary ? secondRange : range;
            const pdf::Rgb c = parseHexColor(themedSeriesColor(r, static_cast<int>(i), s));
            r.pdf.setStrokeColor(c);
            r.pdf.setFillColor(c);
            r.pdf.setLineWidth(s.Secondary ? 1 : 1.2);
            const linePoints& p = placed.emplace_back(placeLinePoints(
                s, chart.DispBlanksAs, f.left, step, on.min, on.max, f.top, f.bottom));
            if (s.Smooth) {
                // A run of a single point gives an empty curve, so the loop over its pieces does
                // not start and only a marker can show the point.
                for (const std::vector<std::size_t>& run : smoothRuns(p.visible, span)) {
                    std::vector<pdf::Point> q;
                    q.reserve(run.size());
                    for (std::size_t k : run) q.push_back({p.xs[k], p.ys[k]});
                    const std::vector<pdf::Point> curve = catmullRomPoints(q);
                    for (std::size_t k = 1; k < curve.size(); ++k)
                        lineWithin(r, f.top, f.bottom, curve[k - 1].X, curve[k - 1].Y,
                                   curve[k].X, curve[k].Y);
                }
            } else {
                for (const auto& [a, b] : lineSegments(p.visible, span))
                    lineWithin(r, f.top, f.bottom, p.xs[a], p.ys[a], p.xs[b], p.ys[b]);
            }
            drawErrorBars(r, p.xs, f.top, f.bottom, on.min, on.max, s);
            drawTrendline(r, f, on.min, on.max, s);
        }
    }

    for (std::size_t i = 0; i < chart.Series.size(); ++i) {
        const model::ChartSeries& s = chart.Series[i];
        const linePoints& p = placed[i];
        const auto shown = [&](std::size_t j) {
            // A value equal to the range's maximum maps to the frame's top and may land a hair
            // above it by rounding; without the tolerance its marker and label would vanish. A y
            // that is NaN fails both comparisons and is not shown.
            return p.visible[j] && p.ys[j] >= f.top - kOnEdge && p.ys[j] <= f.bottom + kOnEdge;
        };
        const std::string color = themedSeriesColor(r, static_cast<int>(i), s);
        if (s.MarkerSymbol != "none")
            for (std::size_t j = 0; j < p.xs.size(); ++j)
                if (shown(j)) drawMarker(r, s.MarkerSymbol, color, p.xs[j], p.ys[j]);
        const model::DataLabelOptions& flags = dataLabelFlags(chart, s);
        // The percent flag is not asked here. A line point has no share of a whole, so 0 is passed
        // for it below and that flag alone brings no label.
        if (!flags.ShowVal && !flags.ShowCatName && !flags.ShowSerName) continue;
        for (std::size_t j = 0; j < p.xs.size(); ++j) {
            if (!shown(j)) continue;
            // A blank point drawn at zero is labelled as the zero it is drawn at.
            const double v = usableValue(s.Values[j]) ? s.Values[j] : 0;
            drawValueLabel(r, composeDataLabel(flags, s.Name, v, 0, categoryText(chart, j)), true,
                           p.xs[j], p.ys[j]);
        }
    }
}

}  // namespace tessaro::render
