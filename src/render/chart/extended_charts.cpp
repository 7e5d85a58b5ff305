// Waterfall, treemap, sunburst and funnel charts (see the header).
#include "render/chart/extended_charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "render/chart/axes.h"
#include "render/chart/chart_text.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// Draws four chart kinds from the first series, turning its values into lengths or angles and
// filling shapes of those sizes. Waterfall, treemap and funnel compute their bars or widths in a
// separate function before drawing, while the sunburst works out its angles as it goes. The
// waterfall's bar list leaves out unusable points and carries its own labels; the width lists keep
// one entry per value, so colours and categories can be looked up by data index. Only the
// waterfall goes through framePlot, and the others fill the given box directly.
const std::vector<double>* firstValues(const model::ChartData& chart) {
    if (chart.Series.empty() || chart.Series[0].Values.empty()) return nullptr;
    return &chart.Series[0].Values;
}

// There may be fewer categories than values; a point past the end reads as having an empty one.
std::string_view categoryAt(const model::ChartData& chart, std::size_t j) {
    return j < chart.Categories.size() ? std::string_view(chart.Categories[j]) : "";
}

void setFill(renderer& r, std::string_view color) { r.pdf.setFillColor(parseHexColor(color)); }

void setStroke(renderer& r, std::string_view color, double width) {
    r.pdf.setStrokeColor(parseHexColor(color));
    r.pdf.setLineWidth(width);
}

// The shortest decimal text that reads back as v, never in exponent form.
std::string plainNumber(double v) {
    // Fixed notation can be very long: 1e308 alone takes 309 digits.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) return {};
    return std::string(buf, res.ptr);
}

double positiveTotal(const std::vector<double>& values) {
    double total = 0;
    for (double v : values)
        if (usableValue(v) && v > 0) total += v;
    // A sum that overflows counts as 0, which makes the treemap and the sunburst draw nothing.
    return std::isfinite(total) ? total : 0;
}

}  // namespace

std::vector<waterfallBar> waterfallBars(const std::vector<double>& values,
                                        const std::vector<std::string>& categories,
                                        const std::vector<int>& subtotals) {
    // One flag per value makes a repeated subtotal index count once, and indexes outside the
    // values are ignored.
    std::vector<bool> isSubtotal(values.size(), false);
    for (int k : subtotals)
        if (k >= 0 && static_cast<std::size_t>(k) < values.size())
            isSubtotal[static_cast<std::size_t>(k)] = true;
    std::vector<waterfallBar> bars;
    // Values 100, -30, 70 with index 2 as a subtotal give bars 0 to 100 ('p'), 70 to 100 ('n') and
    // 0 to 70 ('s'), and a next step would start from 70.
    double running = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!usableValue(v)) continue;
        // A subtotal point holds the total so far itself: its bar stands from 0 to its own
        // value, and the steps after it go on from there.
        const double t = isSubtotal[i] ? v : running + v;
        waterfallBar b;
        if (isSubtotal[i]) {
            b = {0, t, 's', {}};
        } else if (v >= 0) {
            b = {running, t, 'p', {}};
        } else {
            b = {t, running, 'n', {}};
        }
        // The label is looked up by the value's index, not the bar's, so it still fits its bar
        // after a point has been skipped.
        if (i < categories.size()) b.label = categories[i];
        bars.push_back(std::move(b));
        running = t;
    }
    return bars;
}

void drawWaterfallChart(renderer& r, const model::ChartData& chart, double left, double top,
                        double right, double bottom) {
    const std::vector<double>* values = firstValues(chart);
    if (!values) return;
    const double fs = chartFontSize(r);
    const chartBox box{left, top, right, bottom};
    const chartBox insets{32, 0.5 * fs, 4, 1.4 * fs};
    // The negated comparisons also turn away a box whose size is NaN.
    if (!(box.width() - insets.left - insets.right >= 20)) return;
    if (!(box.height() - insets.top - insets.bottom >= 20)) return;
    const std::vector<waterfallBar> bars =
        waterfallBars(*values, chart.Categories, chart.WaterfallSubtotals);
    if (bars.empty()) return;
    // Starting both ends at 0 keeps the zero line within the range even when the bars all lie on
    // one side of it.
    double lo = 0, hi = 0;
    for (const waterfallBar& b : bars) {
        lo = std::min({lo, b.from, b.to});
        hi = std::max({hi, b.from, b.to});
    }
    // A running total that overflowed also ends here, because the span is then no longer finite.
    if (!(hi - lo >= 1e-9) || !std::isfinite(hi - lo)) return;
    categoryAxis labels{{}, bars.size(), false};
    for (const waterfallBar& b : bars) labels.texts.push_back(b.label);
    std::optional<framedPlot> framed = framePlot(r, box, insets, std::nullopt, labels);
    if (!framed) return;
    const chartBox& f = framed->f;
    // Uses the frame that framePlot returned, whose bottom may have moved up for the categories.
    // With lo = -50, hi = 150 and a frame 100 pt high, y(0) lies 50 * 100 / 200 = 25 pt above the
    // bottom.
    const auto y = [&](double u) { return f.bottom - (u - lo) * f.height() / (hi - lo); };

    setStroke(r, "808080", 0.5);
    r.pdf.line(f.left, f.top, f.left, f.bottom);
    r.pdf.line(f.left, y(0), f.right, y(0));

    const double slot = framed->pitch;
    for (std::size_t j = 0; j < bars.size(); ++j) {
        const waterfallBar& b = bars[j];
        setFill(r, b.kind == 'p' ? "70AD47" : b.kind == 'n' ? "C00000" : "808080");
        // Leaves 0.075 of the slot free on either side of the bar: in a 40 pt slot it starts 3 pt
        // in and is 34 pt wide.
        const double bx = f.left + static_cast<double>(j) * slot + 0.075 * slot;
        // The ends are sorted on the page because a negative subtotal has `from` above `to`, which
        // would otherwise give a negative height.
        const double ya = std::min(y(b.from), y(b.to)), yb = std::max(y(b.from), y(b.to));
        r.pdf.rect(bx, ya, 0.85 * slot, yb - ya, pdf::Paint::Fill);
    }
    framed->categories.colour = {0, 0, 0};
    drawCategoryLabels(r, framed->categories, framed->first, framed->pitch, f.bottom);
}

std::vector<double> treemapWidths(const std::vector<double>& values, double width) {
    std::vector<double> out(values.size(), 0);
    const double total = positiveTotal(values);
    if (!(total > 0)) return out;
    // Values 30, -5, 10 in a width of 400 have a positive total of 40 and get 300, 0 and 100, so
    // the strips together fill the width.
    for (std::size_t j = 0; j < values.size(); ++j)
        if (usableValue(values[j]) && values[j] > 0) out[j] = width * values[j] / total;
    return out;
}

void drawTreemapChart(renderer& r, const model::ChartData& chart, double left, double top,
                      double right, double bottom) {
    const std::vector<double>* values = firstValues(chart);
    if (!values) return;
    const std::vector<double> widths = treemapWidths(*values, right - left);
    const double fs = chartFontSize(r);
    double x = left;
    for (std::size_t j = 0; j < widths.size(); ++j) {
        const double w = widths[j];
        // Skipping leaves x where it is, so the strips on either side of the point touch.
        if (!(w > 0)) continue;
        setFill(r, extendedChartPalette[j % extendedChartPalette.size()]);
        r.pdf.rect(x, top, w, bottom - top, pdf::Paint::Fill);
        // The outline comes after the fill, which would otherwise cover its inner half.
        setStroke(r, "FFFFFF", 0.8);
        r.pdf.rect(x, top, w, bottom - top, pdf::Paint::Stroke);
        const std::string_view category = categoryAt(chart, j);
        if (!category.empty() && w > 20) {
            selectChartFont(r, 0.85 * fs);
            r.pdf.setTextColor({255, 255, 255});
            chartTextCell(r, category, x + 3, top + 3);
            // The value goes one fs below the category, a little more than the 0.85 fs text size,
            // so the two lines stay apart.
            chartTextCell(r, plainNumber((*values)[j]), x + 3, top + 3 + fs);
        }
        x += w;
    }
}

void fillSunburstSlice(renderer& r, std::string_view color, double cx, double cy, double inner,
                       double outer, double start, double end) {
    setFill(r, color);
    if (!std::isfinite(start) || !std::isfinite(end)) return;
    constexpr int kSteps = 24;
    for (int k = 0; k < kSteps; ++k) {
        // Both angles are computed from k instead of being added up, so one step's a1 is exactly
        // the next step's a0 and neighbouring pieces share an edge.
        const double a0 = start + (end - start) * k / kSteps;
        const double a1 = start + (end - start) * (k + 1) / kSteps;
        // The corners run inner, outer, outer, inner, going round the piece; swapping the last two
        // would make the outline cross itself.
        const pdf::Point quad[] = {
            {cx + inner * std::cos(a0), cy + inner * std::sin(a0)},
            {cx + outer * std::cos(a0), cy + outer * std::sin(a0)},
            {cx + outer * std::cos(a1), cy + outer * std::sin(a1)},
            {cx + inner * std::cos(a1), cy + inner * std::sin(a1)},
        };
        r.pdf.polygon(quad, pdf::Paint::Fill);
    }
}

void drawSunburstChart(renderer& r, const model::ChartData& chart, double left, double top,
                       double right, double bottom) {
    const std::vector<double>* values = firstValues(chart);
    if (!values) return;
    const double total = positiveTotal(*values);
    if (!(total > 0)) return;
    const double outer = std::min(right - left, bottom - top) / 2;
    if (!(outer > 0)) return;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double fs = chartFontSize(r);
    // With y growing downwards, -pi/2 points straight up and increasing angles turn clockwise.
    double start = -std::numbers::pi / 2;
    for (std::size_t j = 0; j < values->size(); ++j) {
        const double v = (*values)[j];
        if (!usableValue(v) || !(v > 0)) continue;
        // Values 1 and 3 total 4: the first sector turns a quarter from twelve to three o'clock,
        // and the second takes the other three quarters.
        const double end = start + 2 * std::numbers::pi * v / total;
        fillSunburstSlice(r, extendedChartPalette[j % extendedChartPalette.size()], cx, cy,
                          0.35 * outer, outer, start, end);
        if (j < chart.Categories.size()) {
            const std::string& text = chart.Categories[j];
            // The label is centred across a point 8 pt outside the ring, in the direction of the
            // sector's middle angle.
            const double m = (start + end) / 2;
            selectChartFont(r, 0.8 * fs);
            r.pdf.setTextColor({0, 0, 0});
            chartTextCell(r, text, cx + std::cos(m) * (outer + 8) - r.pdf.textWidth(text) / 2,
                          cy + std::sin(m) * (outer + 8) - 0.5 * fs);
        }
        // Moves on only after a drawn sector, so skipped points leave no gap in the ring.
        start = end;
    }
}

std::vector<double> funnelWidths(const std::vector<double>& values, double width) {
    std::vector<double> out(values.size(), 0);
    double largest = 0;
    for (double v : values)
        if (usableValue(v)) largest = std::max(largest, v);
    // The search starts from 0, so a series with no positive value ends here with zero widths.
    if (!(largest > 0)) return out;
    for (std::size_t j = 0; j < values.size(); ++j)
        if (usableValue(values[j])) out[j] = width * std::abs(values[j]) / largest;
    // Values 200, 100, -50 in a width of 300 give 300, 150 and 75, the last from its magnitude.
    return out;
}

void drawFunnelChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom) {
    const std::vector<double>* values = firstValues(chart);
    if (!values) return;
    const std::vector<double> widths = funnelWidths(*values, right - left);
    if (std::all_of(widths.begin(), widths.end(), [](double w) { return w == 0; })) return;
    const double fs = chartFontSize(r);
    // The height is shared among all entries of the list, so a zero value keeps its row as an
    // empty gap.
    const double h = (bottom - top) / static_cast<double>(widths.size());
    // Each bar gives up 2 pt at the top and at the bottom of its row, so a row of 4 pt or less has
    // no room for one.
    if (!(h > 4)) return;
    const double centre = (left + right) / 2;
    for (std::size_t j = 0; j < widths.size(); ++j) {
        const double w = widths[j];
        if (!(w > 0)) continue;
        const double barTop = top + static_cast<double>(j) * h + 2;
        setFill(r, "5B9BD5");
        r.pdf.rect(centre - w / 2, barTop, w, h - 4, pdf::Paint::Fill);
        const std::string_view category = categoryAt(chart, j);
        if (category.empty()) continue;
        selectChartFont(r, 0.85 * fs);
        r.pdf.setTextColor({255, 255, 255});
        // The width is measured in the font just selected, so the selection must stay ahead of
        // this call.
        chartTextCell(r, category, centre - r.pdf.textWidth(category) / 2,
                      barTop + (h - 4 - fs) / 2);
    }
}

}  // namespace tessaro::render
