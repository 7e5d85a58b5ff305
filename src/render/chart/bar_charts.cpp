// Column and bar charts (see the header).
#include "render/chart/bar_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/base/utf8.h"
#include "render/chart/axes.h"
#include "render/chart/chart_text.h"
#include "render/chart/data_labels.h"
#include "render/chart/error_bars.h"
#include "render/chart/palette.h"
#include "render/chart/series_points.h"
#include "render/chart/trendline.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

constexpr pdf::Rgb kAxisGrey{160, 160, 160};
constexpr pdf::Rgb kCategoryGrey{80, 80, 80};
constexpr std::string_view kEllipsis = "\u2026";

bool stackedGrouping(const model::ChartData& chart) {
    return chart.Grouping == model::ChartGrouping::Stacked ||
           chart.Grouping == model::ChartGrouping::PercentStacked;
}

// The first `count` characters of `text`, and whether any follow.
std::pair<std::string_view, bool> leadingChars(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t k = 0; k < count && pos < text.size(); ++k)
        pos += text::decodeUtf8At(text, pos).second;
    return {text.substr(0, pos), pos < text.size()};
}

// The sum of the finite values at category i over all series (percent stacking).
double categorySum(const model::ChartData& chart, std::size_t i) {
    double sum = 0;
    for (const model::ChartSeries& s : chart.Series)
        if (auto v = valueAt(s, i)) sum += *v;
    return sum;
}

// A stacked segment's value: its share of the category's sum in percent, or itself.
double stackedValue(double v, bool percent, double sum) {
    return percent && sum != 0 ? v / sum * 100 : v;
}

// A filled rectangle between two x and two y, in either order, with no outline.
void fillSpan(renderer& r, double xa, double xb, double ya, double yb) {
    const double x = std::min(xa, xb), y = std::min(ya, yb);
    const double w = std::abs(xb - xa), h = std::abs(yb - ya);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return;
    r.pdf.rect(x, y, w, h, pdf::Paint::Fill);
}

// The column chart's value range of one axis: stacked or scanned, the chart's fixed ends (on
// the primary axis), then a visible zero line unless an end is fixed.
valueRange columnRange(const model::ChartData& chart, bool stacked, bool secondary) {
    const bool hasMin = !secondary && chart.HasValMin && usableValue(chart.ValMin);
    const bool hasMax = !secondary && chart.HasValMax && usableValue(chart.ValMax);
    valueRange v;
    if (stacked) {
        v = stackedValueRange(chart.Series, chart.Grouping == model::ChartGrouping::PercentStacked);
        if (hasMin) v.min = chart.ValMin;
        if (hasMax) v.max = chart.ValMax;
    } else {
        v = effectiveValueRange(chart, secondary);
    }
    if (v.min == v.max) v.max = v.min + 1;
    if (v.min > 0 && !hasMin) v.min = 0;
    if (v.max < 0 && !hasMax) v.max = 0;
    return v;
}

// The chart's gap width, noted when it is outside the 0% to 500% a chart may give: the
// geometry draws a negative one as its default and holds the gap to 85% of the slot.
int checkedGapWidth(renderer& r, const model::ChartData& chart) {
    if (chart.GapWidthPct < 0) r.clamped("negative chart gap width ignored");
    if (chart.GapWidthPct > 500) {
        r.clamped("chart gap width above 500% drawn with at most 85% of its slot as gap");
    }
    return chart.GapWidthPct;
}

// The chart's overlap, noted when it is outside -100% to 100% and `used`: the geometry draws
// such an overlap as the nearest end of that range.
int checkedOverlap(renderer& r, const model::ChartData& chart, bool used) {
    if (used && (chart.OverlapPct < -100 || chart.OverlapPct > 100)) {
        r.clamped("chart overlap outside -100 to 100% taken as the nearest");
    }
    return chart.OverlapPct;
}

// What a column chart's categories are drawn in: the framed plot, the value ranges of its
// axes, the slots' geometry and the chart's font size.
struct columnPlot {
    chartBox f;
    valueRange range;
    valueRange second;  // the secondary axis's range, for the series on it
    columnSlots g;
    double fs;
    const valueRange& rangeOf(const model::ChartSeries& s) const {
        return s.Secondary ? second : range;
    }
    double y(double v, const valueRange& on) const {
        return valueToY(v, on.min, on.max, f.top, f.bottom);
    }
    // A column between the heights ya and yb, held to the frame (the clip trims the rest).
    void column(renderer& r, double xa, double xb, double ya, double yb) const {
        fillSpan(r, xa, xb, heightWithin(ya, f.top, f.bottom), heightWithin(yb, f.top, f.bottom));
    }
};

// A column's fill and its hairline outline in colour c.
void paintColumn(renderer& r, pdf::Rgb c) {
    r.pdf.setFillColor(c);
    r.pdf.setStrokeColor(c);
    r.pdf.setLineWidth(0);
}

// What a drawing step of the columns draws: the columns, or their data labels.
enum class columnPart : std::uint8_t { columns, labels };

// Category i's columns side by side from x, or their value labels: above a positive column,
// below a negative one, for values inside the axis's range.
void drawClusteredColumns(renderer& r, const model::ChartData& chart, const columnPlot& p,
                          std::size_t i, double x, const std::vector<pdf::Rgb>& colors,
                          const std::vector<pdf::Rgb>& varied, columnPart part) {
    for (std::size_t j = 0; j < chart.Series.size(); ++j) {
        const model::ChartSeries& s = chart.Series[j];
        const std::optional<double> v = valueAt(s, i);
        if (!v) continue;
        const valueRange& on = p.rangeOf(s);
        const double bx = x + static_cast<double>(j) * p.g.step;
        const double yv = p.y(*v, on), y0 = p.y(0, on);
        if (part == columnPart::columns) {
            paintColumn(r, varied.empty() ? colors[j] : varied[i % varied.size()]);
            p.column(r, bx, bx + 0.9 * p.g.step, yv, y0);
            continue;
        }
        if (!inRange(*v, on)) continue;
        const std::string label =
            composeDataLabel(dataLabelFlags(chart, s), s.Name, *v, 0, categoryText(chart, i));
        const bool above = *v >= 0;
        drawValueLabel(r, label, above, bx + 0.45 * p.g.step,
                       above ? std::min(yv, y0) : std::max(yv, y0));
    }
}

// Category i's column from x, the series' segments stacked in order (each its share of the
// category's sum when `percent`), or the segments' value labels in their middles (those whose
// middle lies inside the axis's range).
void drawStackedColumn(renderer& r, const model::ChartData& chart, const columnPlot& p,
                       std::size_t i, double x, const std::vector<pdf::Rgb>& colors, bool percent,
                       columnPart part) {
    const double sum = percent ? categorySum(chart, i) : 0;
    double total = 0;
    for (std::size_t j = 0; j < chart.Series.size(); ++j) {
        const model::ChartSeries& s = chart.Series[j];
        const std::optional<double> raw = valueAt(s, i);
        if (!raw) continue;
        const double v = stackedValue(*raw, percent, sum);
        const double ya = p.y(total, p.range), yb = p.y(total + v, p.range);
        const double middle = total + v / 2;
        total += v;
        if (part == columnPart::columns) {
            paintColumn(r, colors[j]);
            p.column(r, x, x + 0.9 * p.g.group, ya, yb);
            continue;
        }
        if (!inRange(middle, p.range)) continue;
        const std::string label =
            composeDataLabel(dataLabelFlags(chart, s), s.Name, v, 0, categoryText(chart, i));
        drawValueLabel(r, label, false, x + 0.45 * p.g.group, (ya + yb) / 2 + 0.3 * p.fs);
    }
}

// Each series' error bars and trendline over its columns of a clustered chart.
void drawColumnSeriesLines(renderer& r, const model::ChartData& chart, const columnPlot& p) {
    std::vector<double> xs;
    for (std::size_t k = 0; k < chart.Series.size(); ++k) {
        const model::ChartSeries& s = chart.Series[k];
        const valueRange& on = p.rangeOf(s);
        xs.clear();
        for (std::size_t j = 0; j < s.Values.size(); ++j)
            xs.push_back(p.f.left + static_cast<double>(j) * p.g.slot + p.g.halfGap +
                         static_cast<double>(k) * p.g.step + 0.45 * p.g.step);
        drawErrorBars(r, xs, p.f.top, p.f.bottom, on.min, on.max, s);
        drawTrendline(r, p.f, on.min, on.max, s);
    }
}

}  // namespace

columnSlots columnSlotGeometry(double width, std::size_t categories, std::size_t seriesCount,
                               int gapWidthPct, int overlapPct, bool clustered) {
    columnSlots g;
    g.slot = width / static_cast<double>(std::max<std::size_t>(categories, 1));
    const double gap = gapWidthPct > 0 ? gapWidthPct : 150;
    const double q = std::clamp(gap / (100 + gap), 0.05, 0.85);
    g.halfGap = q * g.slot / 2;
    g.group = std::max(g.slot - 2 * g.halfGap, 1.0);
    g.step = g.group;
    if (clustered && seriesCount > 1) {
        const double n = static_cast<double>(seriesCount);
        const double o = std::clamp(-static_cast<double>(overlapPct) / 100, -0.95, 0.95);
        g.step = g.group / std::max(n + (n - 1) * o, 0.5);
    }
    return g;
}

std::string cutBarCategoryLabel(std::string_view text) {
    auto [head, more] = leadingChars(text, 16);
    if (!more) return std::string(text);
    return std::string(leadingChars(text, 15).first) + std::string(kEllipsis);
}

void drawColumnChart(renderer& r, const model::ChartData& chart, double left, double top,
                     double right, double bottom) {
    const chartBox box{left, top, right, bottom};
    if (!seriesFrame(r, chart, box)) return;
    const std::size_t nCat = chartCategoryCount(chart);
    if (nCat == 0) return;
    const double fs = chartFontSize(r);
    const bool stacked = stackedGrouping(chart);
    const bool percent = chart.Grouping == model::ChartGrouping::PercentStacked;
    // Stacks hold every series; clustered series on the secondary axis take its range.
    const bool second = !stacked && hasSecondarySeries(chart);
    const valueRange range = columnRange(chart, stacked, false);
    const valueRange secondRange = second ? columnRange(chart, false, true) : range;
    // Labels above the columns need room under the plot box's top.
    const double topRoom = !stacked && showsDataLabels(chart) ? 0.9 * fs : 0.5 * fs;
    const std::optional<framedPlot> framed = framePlot(
        r, box, axisInsets(r, topRoom),
        chartValueAxes(r, chart, range, second ? std::optional(secondRange) : std::nullopt,
                       box.width()),
        chartCategoryAxis(chart, nCat, false));
    if (!framed) return;
    const chartBox& f = framed->f;
    drawAxes(r, *framed);

    const std::size_t nSer = chart.Series.size();
    const columnPlot plot{
        f, range, secondRange,
        columnSlotGeometry(f.width(), nCat, nSer, checkedGapWidth(r, chart),
                           checkedOverlap(r, chart, !stacked && nSer > 1), !stacked),
        fs};
    const std::vector<pdf::Rgb> colors = seriesColors(r, chart);
    std::vector<pdf::Rgb> varied;
    if (chart.VaryColors && nSer == 1 && !stacked)
        for (const std::string& c : themedPalette(r)) varied.push_back(parseHexColor(c));

    // Columns end at the axes; their labels stand outside the clip, next to them.
    for (const columnPart part : {columnPart::columns, columnPart::labels}) {
        std::optional<frameClip> clip;
        if (part == columnPart::columns) clip.emplace(r, f);
        for (std::size_t i = 0; i < nCat; ++i) {
            const double x = f.left + static_cast<double>(i) * plot.g.slot + plot.g.halfGap;
            if (!stacked) {
                drawClusteredColumns(r, chart, plot, i, x, colors, varied, part);
            } else {
                drawStackedColumn(r, chart, plot, i, x, colors, percent, part);
            }
        }
        if (part == columnPart::columns && !stacked) drawColumnSeriesLines(r, chart, plot);
    }
}

void drawBarChart(renderer& r, const model::ChartData& chart, double left, double top, double right,
                  double bottom) {
    if (chart.Series.empty()) return;
    const std::size_t nCat = chartCategoryCount(chart);
    if (nCat == 0) return;
    const chartBox f{left + 50, top + 4, right - 4, bottom - 4};
    if (!(f.width() >= 20) || !(f.height() >= 20)) return;
    const double fs = chartFontSize(r);
    const bool stacked = stackedGrouping(chart);
    const bool percent = chart.Grouping == model::ChartGrouping::PercentStacked;

    valueRange range{0, 1};
    if (stacked) {
        range = stackedValueRange(chart.Series, percent);
    } else {
        bool any = false;
        for (const model::ChartSeries& s : chart.Series) {
            for (double v : s.Values) {
                if (!usableValue(v)) continue;
                range = any ? valueRange{std::min(range.min, v), std::max(range.max, v)}
                            : valueRange{v, v};
                any = true;
            }
        }
    }
    if (range.min == range.max) range.max = range.min + 1;
    range.min = std::min(range.min, 0.0);
    range.max = std::max(range.max, 0.0);

    r.pdf.setStrokeColor(kAxisGrey);
    r.pdf.setLineWidth(0.5);
    r.pdf.line(f.left, f.top, f.left, f.bottom);
    r.pdf.line(f.left, f.bottom, f.right, f.bottom);

    const auto x = [&](double v) {
        return f.left + valueFraction(v, range.min, range.max) * f.width();
    };
    const double slot = f.height() / static_cast<double>(nCat);
    const double group = 0.7 * slot;
    const std::size_t nSer = chart.Series.size();
    const double thick = stacked ? group : group / static_cast<double>(nSer);
    const std::vector<pdf::Rgb> colors = seriesColors(r, chart);
    r.pdf.setLineWidth(0);

    for (std::size_t i = 0; i < nCat; ++i) {
        const double gy = f.top + static_cast<double>(i) * slot + 0.15 * slot;
        const double sum = stacked && percent ? categorySum(chart, i) : 0;
        double total = 0;
        for (std::size_t j = 0; j < nSer; ++j) {
            const std::optional<double> raw = valueAt(chart.Series[j], i);
            if (!raw) continue;
            r.pdf.setFillColor(colors[j]);
            if (stacked) {
                const double v = stackedValue(*raw, percent, sum);
                fillSpan(r, x(total), x(total + v), gy, gy + 0.9 * group);
                total += v;
            } else {
                const double by = gy + static_cast<double>(j) * thick;
                fillSpan(r, x(0), x(*raw), by, by + 0.9 * thick);
            }
        }
        const std::string_view category = categoryText(chart, i);
        if (category.empty()) continue;
        selectChartFont(r, 0.8 * fs);
        r.pdf.setTextColor(kCategoryGrey);
        chartTextCell(r, cutBarCategoryLabel(category), left + 2,
                      f.top + static_cast<double>(i) * slot + slot / 2 - 0.4 * fs);
    }
}

}  // namespace tessaro::render
