// Pie, doughnut and pie-of-pie charts (see the header).
#include "render/chart/pie_charts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "render/chart/chart_text.h"
#include "render/chart/data_labels.h"
#include "render/chart/palette.h"
#include "render/shapes/geometry.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

constexpr double kPi = std::numbers::pi;

// Used both for the total and for the choice of slices, so the shares of the drawn slices add up
// to 1. Changing the test in one place only would leave a gap or an overlap in the pie.
bool sliceValue(double v) { return usableValue(v) && v > 0; }

bool anyLabelFlag(const model::DataLabelOptions& f) {
    return f.ShowVal || f.ShowCatName || f.ShowSerName || f.ShowPercent;
}

// The whole percentage of a share, as the default slice label shows it.
std::string percentLabel(double share) {
    // A share is at most 1 here, so the text is at most "100%" and fits easily.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", 100 * share);
    return buf;
}

// A copy of the chart with one plain series of `values` and `categories`: no name, colour or
// label flags of its own, so the chart's flags apply.
model::ChartData pieOf(const model::ChartData& chart, std::vector<double> values,
                       std::vector<std::string> categories) {
    // Only the kind, the label flags and the palette are carried over; other settings of the chart
    // keep their defaults in the copy.
    model::ChartData c;
    c.Kind = std::string(model::chartKind::Pie);
    c.DataLabels = chart.DataLabels;
    c.Palette = chart.Palette;
    c.Series.emplace_back().Values = std::move(values);
    c.Categories = std::move(categories);
    return c;
}

}  // namespace

int pieSliceSteps(double start, double end) {
    const double sweep = std::abs(end - start);
    if (!std::isfinite(sweep)) return 12;
    // A pie's slices never sweep more than a turn; the cap only guards callers. The tolerance
    // keeps a sweep of whole tens of degrees, computed in radians, from losing a step.
    const double steps = std::floor(std::min(sweep, 2 * kPi) / (kPi / 18) + 1e-9);
    // A quarter turn has 9 whole tens of degrees and still gets 12 steps, half a turn gets 18 and
    // a full turn 36.
    return std::max(12, static_cast<int>(steps));
}

void drawPieSlice(renderer& r, std::string_view color, double cx, double cy, double radius,
                  double start, double end) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) ||
        !std::isfinite(start) || !std::isfinite(end))
        return;
    const pdf::Rgb c = parseHexColor(color);
    r.pdf.setFillColor(c);
    r.pdf.setStrokeColor(c);
    r.pdf.setLineWidth(0);
    const int n = pieSliceSteps(start, end);
    std::vector<pdf::Point> pts;
    // The centre and n + 1 arc points, since both ends of the arc are included.
    pts.reserve(static_cast<std::size_t>(n) + 2);
    pts.push_back({cx, cy});
    for (int k = 0; k <= n; ++k) {
        // Computed from `start` each time instead of adding up a step, so rounding errors do not
        // pile up along the arc and the last point meets the next slice's first.
        const double a = start + k * (end - start) / n;
        pts.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    r.pdf.polygon(pts, pdf::Paint::Fill);
}

// Needs the total before the first slice, so the values are gone through twice. The angle then
// runs on from slice to slice: values 1 and 3 give shares 0.25 and 0.75, the first from -pi/2 to
// 0, the second from 0 to 3pi/2.
void drawPieChart(renderer& r, const model::ChartData& chart, bool hole, double left, double top,
                  double right, double bottom) {
    if (chart.Series.empty() || chart.Series[0].Values.empty()) return;
    const model::ChartSeries& s = chart.Series[0];
    double total = 0;
    for (double v : s.Values)
        if (sliceValue(v)) total += v;
    // Finite values can still add up to infinity, which would make every share 0. Without a
    // positive value there is nothing to divide by.
    if (!(total > 0) || !std::isfinite(total)) return;
    const double radius = 0.85 * std::min((right - left) / 2, (bottom - top) / 2);
    // Written as a negation so that NaN ends here as well, like a box without width or height. A
    // box of 200 x 100 gives a radius of 42.5.
    if (!(radius > 0)) return;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double fs = chartFontSize(r);
    const std::vector<std::string> palette = themedPalette(r);
    const model::DataLabelOptions& flags = dataLabelFlags(chart, s);

    double start = -kPi / 2;
    for (std::size_t j = 0; j < s.Values.size(); ++j) {
        const double v = s.Values[j];
        // Skips before `start` moves, so the value leaves no gap, while j still counts it: of the
        // values 1, -2, 3 the last takes palette entry 2, not 1.
        if (!sliceValue(v)) continue;
        const double share = v / total;
        const double end = start + share * 2 * kPi;
        drawPieSlice(r, palette[j % palette.size()], cx, cy, radius, start, end);
        const std::string_view category =
            j < chart.Categories.size() ? std::string_view(chart.Categories[j]) : "";
        // The percentage is the fallback for a chart that asks for no label at all, so such a pie
        // is still labelled.
        const std::string label = anyLabelFlag(flags)
                                      ? composeDataLabel(flags, s.Name, v, share, category)
                                      : percentLabel(share);
        if (!label.empty()) {
            // Must come before textWidth, because the width is measured in the current font and is
            // needed to centre the label.
            selectChartFont(r, 0.85 * fs);
            r.pdf.setTextColor({255, 255, 255});
            const double tw = r.pdf.textWidth(label);
            const double m = (start + end) / 2;
            chartTextCell(r, label, cx + std::cos(m) * 0.65 * radius - tw / 2,
                          cy + std::sin(m) * 0.65 * radius - 0.4 * fs);
        }
        start = end;
    }
    // The hole is painted over rather than left out, so it is white on any background. Label
    // centres lie at 0.65 of the radius, outside this disc of half the radius.
    if (hole) {
        r.pdf.setFillColor({255, 255, 255});
        drawShapeOval(r, true, false,
                      shapeBox{cx - radius / 2, cy - radius / 2, cx + radius / 2, cy + radius / 2});
    }
}

void drawPlainPieChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom) {
    drawPieChart(r, chart, false, left, top, right, bottom);
}

void drawDoughnutChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom) {
    drawPieChart(r, chart, true, left, top, right, bottom);
}

std::optional<ofPieSplit> splitOfPie(const model::ChartData& chart) {
    if (chart.Series.empty()) return std::nullopt;
    const std::vector<double>& values = chart.Series[0].Values;
    const std::size_t n = values.size();
    if (n < 2) return std::nullopt;
    // The last n - 1 keeps at least one value in the main pie. Two values split 1 and 1, seven
    // split 5 and 2, nine split 6 and 3.
    const std::size_t f = std::min(std::max<std::size_t>(n / 3, 2), n - 1);
    const std::size_t kept = n - f;

    std::vector<double> mainValues(values.begin(), values.begin() + static_cast<long>(kept));
    double other = 0;
    // Adding a blank value would turn the whole sum into NaN, and the "Other" slice would
    // disappear.
    for (std::size_t i = kept; i < n; ++i)
        if (usableValue(values[i])) other += values[i];
    mainValues.push_back(other);
    std::vector<std::string> mainCats;
    // Missing categories are filled with empty names, so that "Other" ends up at index `kept`, the
    // same as its sum in mainValues.
    for (std::size_t i = 0; i < kept; ++i)
        mainCats.push_back(i < chart.Categories.size() ? chart.Categories[i] : std::string());
    mainCats.emplace_back("Other");

    std::vector<double> restValues(values.begin() + static_cast<long>(kept), values.end());
    std::vector<std::string> restCats;
    // With fewer than `kept` categories this adds nothing; drawPieChart treats a category beyond
    // the list as empty.
    for (std::size_t i = kept; i < chart.Categories.size(); ++i)
        restCats.push_back(chart.Categories[i]);
    return ofPieSplit{pieOf(chart, std::move(mainValues), std::move(mainCats)),
                      pieOf(chart, std::move(restValues), std::move(restCats))};
}

void drawOfPieChart(renderer& r, const model::ChartData& chart, double left, double top,
                    double right, double bottom) {
    const std::optional<ofPieSplit> split = splitOfPie(chart);
    if (!split) {
        drawPieChart(r, chart, false, left, top, right, bottom);
        return;
    }
    // In a box from 0 to 200 the main pie gets 0 to 96, the second one 104 to 200, and the
    // connectors run from 92 to 104. They are drawn last and so lie over both pies.
    const double g = (left + right) / 2, h = bottom - top;
    drawPieChart(r, split->main, false, left, top, g - 4, bottom);
    drawPieChart(r, split->secondary, false, g + 4, top + 0.15 * h, right, bottom - 0.15 * h);
    r.pdf.setStrokeColor({160, 160, 160});
    r.pdf.setLineWidth(0.5);
    r.pdf.line(g - 8, top + 0.4 * h, g + 4, top + 0.4 * h);
    r.pdf.line(g - 8, top + 0.6 * h, g + 4, top + 0.6 * h);
}

}  // namespace tessaro::render
