// The chart frame and the dispatch to the drawer of each kind (see the header).
#include "render/chart/chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "render/chart/area_charts.h"
#include "render/chart/bar_charts.h"
#include "render/chart/chart_text.h"
#include "render/chart/extended_charts.h"
#include "render/chart/legend.h"
#include "render/chart/line_charts.h"
#include "render/chart/pie_charts.h"
#include "render/chart/point_charts.h"
#include "render/scope_guard.h"

namespace tessaro::render {

namespace {

namespace kind = model::chartKind;

// The kinds that have a plot drawer. A new kind's drawer lives in a file of its own and joins
// this table with one row; kinds without a row show their frame, title and legend.
constexpr std::pair<std::string_view, chartPlotDrawer> kPlotDrawers[] = {
    {kind::Column, drawColumnChart},
    {kind::Histogram, drawColumnChart},  // drawn exactly as a column chart
    {kind::Bar, drawBarChart},
    {kind::Pie, drawPlainPieChart},
    {kind::Doughnut, drawDoughnutChart},
    {kind::OfPie, drawOfPieChart},
    {kind::Line, drawLineChart},
    {kind::Area, drawAreaChart},
    {kind::Surface, drawSurfaceChart},
    {kind::Radar, drawRadarChart},
    {kind::Scatter, drawScatterChart},
    {kind::Bubble, drawBubbleChart},
    {kind::Stock, drawStockChart},
    {kind::Waterfall, drawWaterfallChart},
    {kind::Treemap, drawTreemapChart},
    {kind::Sunburst, drawSunburstChart},
    {kind::Funnel, drawFunnelChart},
};

// An empty series list or one where no series has a name gives false, and layoutChart then leaves
// the legend out.
bool hasNamedSeries(const model::ChartData& chart) {
    for (const model::ChartSeries& s : chart.Series)
        if (!s.Name.empty()) return true;
    return false;
}

// The points a chart's plot draws: its values and categories.
std::uint64_t plotPoints(const model::ChartData& chart) {
    // Categories count once and every series adds its own values: 4 categories with 2 series of 4
    // values make 12 points.
    std::uint64_t n = chart.Categories.size();
    for (const model::ChartSeries& s : chart.Series) n += s.Values.size();
    return n;
}

// Takes the chart's points from the pass's budget; false, taking nothing, when they do not fit.
bool takePlotBudget(renderer& r, const model::ChartData& chart) {
    const std::uint64_t n = plotPoints(chart);
    std::uint64_t& spent = r.drawing.chartPointsDrawn;
    // Comparing with what is left, rather than adding n to spent, cannot overflow. The unsigned
    // subtraction needs spent to stay at or below the limit, which holds here because n is added
    // only after it has passed this test.
    if (n > limits::kMaxChartPointsDrawn - spent) {
        r.clamped("chart plots past " + std::to_string(limits::kMaxChartPointsDrawn) +
                  " points in all left out");
        return false;
    }
    spent += n;
    return true;
}

void drawTitle(renderer& r, const model::ChartData& chart, const chartBox& box) {
    const double fs = chartFontSize(r);
    // A size of zero, below zero or NaN fails the first test and infinity fails the second; each
    // falls back to the chart's font size.
    const double size =
        chart.StyleSummary.TitleFontSizePt > 0 && std::isfinite(chart.StyleSummary.TitleFontSizePt)
            ? chart.StyleSummary.TitleFontSizePt
            : fs;
    selectChartFont(r, size);
    r.pdf.setTextColor({0, 0, 0});
    const double tw = r.pdf.textWidth(chart.Title);
    // Centred on the box, so a title wider than the box sticks out equally on both sides.
    chartTextCell(r, chart.Title, box.left + (box.width() - tw) / 2, box.top + 2);
    selectChartFont(r, fs);
}

}  // namespace

// Raises the plot's top by 0.4 of the font size, but not past the chart's own box: with a font
// size of 10, a top of 50 becomes 46. The other three sides stay the plot's.
chartBox plotClip(const renderer& r, const chartBox& plot, const chartBox& box) {
    chartBox clip = plot;
    clip.top = std::max(plot.top - 0.4 * chartFontSize(r), box.top);
    return clip;
}

// Gives null for a kind without a row, so callers must test the result before calling it.
chartPlotDrawer plotDrawerFor(std::string_view k) {
    for (const auto& [name, drawer] : kPlotDrawers)
        if (name == k) return drawer;
    return nullptr;
}

chartLayout layoutChart(renderer& r, const model::ChartData& chart, const chartBox& box) {
    const double fs = chartFontSize(r);
    const double strip = 1.4 * fs;
    chartLayout l;
    l.titleHeight = chart.Title.empty() ? 0 : strip;
    l.legendShown = !chart.LegendDeleted && hasNamedSeries(chart);
    using enum model::LegendPos;
    // A hidden legend counts as NotGiven, so none of the branches below takes room from the plot
    // for it.
    const model::LegendPos pos = l.legendShown ? chart.LegendPos : NotGiven;
    const chartBox full{box.left, box.top + l.titleHeight, box.right, box.bottom};
    l.plot = full;
    double side = 0;
    if (pos == Left || pos == Right || pos == TopRight) {
        // At most a quarter of the box: in a box 200 wide, a measured 30 gives 42, while a
        // measured 60 gives 50 instead of 72.
        side = std::min(0.25 * box.width(), 12 + measureLegendWidth(r, chart.Series));
        if (pos == Left)
            l.plot.left += side;
        else
            l.plot.right -= side;
    } else if (pos == Top) {
        l.plot.top += strip;
    } else if (l.legendShown) {
        // Any other position of a shown legend, NotGiven included, puts it in a strip at the
        // bottom.
        l.plot.bottom -= strip;
    }
    // The negated comparisons also catch NaN. A plot left under 20 either way takes back all the
    // room below the title.
    if (!(l.plot.height() >= 20) || !(l.plot.width() >= 20)) l.plot = full;

    if (pos == Left || pos == Right || pos == TopRight) {
        l.legendVertical = true;
        l.legend = pos == Left ? chartBox{box.left, l.plot.top, box.left + side, l.plot.bottom}
                              : chartBox{box.right - side, l.plot.top, box.right, l.plot.bottom};
    } else if (pos == Top) {
        l.legend = {box.left, full.top, box.right, full.top + strip};
    } else {
        // Also reached without a legend; drawChart checks legendShown before using this box.
        l.legend = {box.left, l.plot.bottom, box.right, box.bottom};
    }
    return l;
}

void drawChart(renderer& r, const model::ChartData& chart, double x0, double y0, double x1,
               double y1) {
    const chartBox box{x0, y0, x1, y1};
    if (!(box.width() >= 30) || !(box.height() >= 30)) return;
    // Declared outside the try block, so it is still in scope while the handler below reports an
    // error.
    const saved current(r.drawing.curChart, &chart);
    try {
        const chartLayout l = layoutChart(r, chart, box);
        if (!chart.Title.empty()) drawTitle(r, chart, box);
        // The drawer is tested first, so a kind without one takes nothing from the point budget.
        if (chartPlotDrawer draw = plotDrawerFor(chart.Kind); draw && takePlotBudget(r, chart)) {
            const chartBox clip = plotClip(r, l.plot, box);
            const pdf::Point corners[] = {{clip.left, clip.top},
                                          {clip.right, clip.top},
                                          {clip.right, clip.bottom},
                                          {clip.left, clip.bottom}};
            r.pdf.beginClip(corners);
            // Ends the clip even when the drawer throws, and before the legend, which has its own
            // box, is drawn.
            const scopeExit unclip([&r] { r.pdf.endClip(); });
            draw(r, chart, l.plot.left, l.plot.top, l.plot.right, l.plot.bottom);
        }
        if (l.legendShown) drawChartLegend(r, chart.Series, l.legendVertical, l.legend);
    } catch (const Error& e) {
        r.dropped("chart: " + std::string(e.what()));
    }
}

}  // namespace tessaro::render
