// Charts drawn into a page and read back: the frame's layout, the column and bar drawers,
// trendlines and error bars.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/limits.h"
#include "render/chart/category_labels.h"
#include "render/chart/chart.h"
#include "render/chart/legend.h"
#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using drawtest::DrawPass;
using test::PdfPath;

// Marks a blank point in a series' values.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// An empty name gives the series no legend entry, which leaves the whole height below the title to
// the plot. An empty colour makes it take a palette colour, 0x4472C4 for the first series.
model::ChartSeries series(std::vector<double> values, std::string name = "",
                          std::string color = "") {
    model::ChartSeries s;
    s.Name = std::move(name);
    s.Values = std::move(values);
    s.Color = std::move(color);
    return s;
}

// Fields not set here keep the model's defaults. Tests for other kinds start from this chart and
// overwrite Kind.
model::ChartData columnChart(std::vector<model::ChartSeries> s) {
    model::ChartData c;
    c.Kind = "column";
    c.Series = std::move(s);
    return c;
}

// What drawing the chart into (100, 100)-(400, 300) puts on a page.
struct Drawn {
    // Paths stay in the order they were drawn, and the tests rely on that: index 0 of a colour is
    // the first value's column. Coordinates are in points with y growing downwards, so a higher
    // value has a smaller y.
    std::vector<PdfPath> paths;
    std::vector<test::PdfWord> words;
    std::string text;

    // Filled paths of one colour.
    std::vector<PdfPath> filled(unsigned rgb) const {
        // Leaves out paths that are stroked as well, while strokedIn below keeps paths that are
        // also filled.
        std::vector<PdfPath> out;
        for (const PdfPath& p : paths)
            if (p.filled() && !p.stroked() && p.FillRgb == rgb) out.push_back(p);
        return out;
    }
    std::vector<PdfPath> strokedIn(unsigned rgb) const {
        std::vector<PdfPath> out;
        for (const PdfPath& p : paths)
            if (p.stroked() && p.StrokeRgb == rgb) out.push_back(p);
        return out;
    }
    // Returns the first exact match, or null. A nearX of 0 or more also requires the word's centre
    // to lie within 3 pt of it, which tells a column's value label from the same number on the
    // axis. The pointer leads into words, so the Drawn must outlive it; keep the result of draw()
    // in a variable.
    const test::PdfWord* word(const std::string& w, double nearX = -1) const {
        for (const auto& pw : words)
            if (pw.Text == w && (nearX < 0 || std::abs(pw.Box.X + pw.Box.W / 2 - nearX) < 3))
                return &pw;
        return nullptr;
    }
};

// A new DrawPass per call keeps the count of drawn points from carrying over between charts. The
// default box is 300 by 200 pt, and the worked numbers in the tests below depend on it.
Drawn draw(const model::ChartData& chart, double x0 = 100, double y0 = 100, double x1 = 400,
           double y1 = 300) {
    DrawPass p;
    drawChart(*p.r, chart, x0, y0, x1, y1);
    test::PdfReader pdf(p.bytes());
    return {test::pageDrawing(pdf, 1).Paths, pdf.words(1), pdf.text(1)};
}

// Positions read back from a PDF are compared to 0.01 pt. The layout test below can ask for 1e-9
// because it looks at the computed doubles directly.
void expectRect(const PdfPath& p, double x, double y, double w, double h, const std::string& what) {
    const test::PdfBox b = p.bounds();
    EXPECT_NEAR(b.X, x, 0.01) << what;
    EXPECT_NEAR(b.Y, y, 0.01) << what;
    EXPECT_NEAR(b.W, w, 0.01) << what;
    EXPECT_NEAR(b.H, h, 0.01) << what;
}

TEST(ChartFrame, BoxesUnder30PointsDrawNothingAndCurChartIsPutBack) {
    model::ChartData chart = columnChart({series({1, 2}, "S")});
    chart.Title = "Title";
    // The limit itself is allowed: a width of 29.9 draws nothing, while a box of exactly 30 by 30
    // still shows the title.
    EXPECT_TRUE(draw(chart, 100, 100, 129.9, 300).paths.empty());
    EXPECT_EQ(draw(chart, 100, 100, 129.9, 300).text.find("Title"), std::string::npos);
    EXPECT_NE(draw(chart, 100, 100, 130, 130).text.find("Title"), std::string::npos);

    DrawPass p;
    model::ChartData outer;
    // Drawing may point curChart at its own chart meanwhile, but the caller's pointer has to be
    // back afterwards, neither null nor the chart just drawn.
    p.r->drawing.curChart = &outer;
    drawChart(*p.r, chart, 100, 100, 400, 300);
    EXPECT_EQ(p.r->drawing.curChart, &outer);
}

TEST(ChartFrame, LegendPlacement) {
    DrawPass p;
    // A strip is 1.4 * 11 = 15.4 pt high. The title and a legend at the top or bottom take one
    // strip each.
    const double fs = 11, strip = 1.4 * fs;
    const chartBox box{100, 100, 400, 300};
    // Measured with the same renderer that lays the chart out, so the expected boxes don't depend
    // on the font's actual widths. The 12 pt are added to the measured names.
    const double sideWidth = [&] {
        model::ChartData c = columnChart({series({1}, "Sales")});
        return 12 + measureLegendWidth(*p.r, c.Series);
    }();
    // Boxes are given as left, top, right, bottom, not as a width and height. The legend box stays
    // empty in the rows where no legend is shown.
    struct Case {
        const char* what;
        std::string pos;
        std::string name;
        bool deleted;
        bool shown, vertical;
        chartBox plot, legend;
    } cases[] = {
        {"right",
         "r",
         "Sales",
         false,
         true,
         true,
         {100, 100, 400 - sideWidth, 300},
         {400 - sideWidth, 100, 400, 300}},
        {"top right lays out as right",
         "tr",
         "Sales",
         false,
         true,
         true,
         {100, 100, 400 - sideWidth, 300},
         {400 - sideWidth, 100, 400, 300}},
        {"left",
         "l",
         "Sales",
         false,
         true,
         true,
         {100 + sideWidth, 100, 400, 300},
         {100, 100, 100 + sideWidth, 300}},
        {"top",
         "t",
         "Sales",
         false,
         true,
         false,
         {100, 100 + strip, 400, 300},
         {100, 100, 400, 100 + strip}},
        {"bottom",
         "b",
         "Sales",
         false,
         true,
         false,
         {100, 100, 400, 300 - strip},
         {100, 300 - strip, 400, 300}},
        {"no position",
         "",
         "Sales",
         false,
         true,
         false,
         {100, 100, 400, 300 - strip},
         {100, 300 - strip, 400, 300}},
        {"unknown position",
         "x",
         "Sales",
         false,
         true,
         false,
         {100, 100, 400, 300 - strip},
         {100, 300 - strip, 400, 300}},
        {"deleted", "r", "Sales", true, false, false, {100, 100, 400, 300}, {}},
        {"no names", "r", "", false, false, false, {100, 100, 400, 300}, {}},
    };
    for (const auto& c : cases) {
        model::ChartData chart = columnChart({series({1}, c.name)});
        // An empty or unknown position falls back to Bottom here, which is why those two rows
        // expect the same boxes as "b".
        chart.LegendPos = model::fromXmlGiven(c.pos, model::LegendPos::Bottom);
        chart.LegendDeleted = c.deleted;
        const chartLayout l = layoutChart(*p.r, chart, box);
        EXPECT_EQ(l.titleHeight, 0) << c.what;
        EXPECT_EQ(l.legendShown, c.shown) << c.what;
        EXPECT_EQ(l.legendVertical, c.vertical) << c.what;
        EXPECT_NEAR(l.plot.left, c.plot.left, 1e-9) << c.what;
        EXPECT_NEAR(l.plot.top, c.plot.top, 1e-9) << c.what;
        EXPECT_NEAR(l.plot.right, c.plot.right, 1e-9) << c.what;
        EXPECT_NEAR(l.plot.bottom, c.plot.bottom, 1e-9) << c.what;
        // Without a legend only the plot box matters: it must fill the whole chart box.
        if (!c.shown) continue;
        EXPECT_NEAR(l.legend.left, c.legend.left, 1e-9) << c.what;
        EXPECT_NEAR(l.legend.top, c.legend.top, 1e-9) << c.what;
        EXPECT_NEAR(l.legend.right, c.legend.right, 1e-9) << c.what;
        EXPECT_NEAR(l.legend.bottom, c.legend.bottom, 1e-9) << c.what;
    }

    // A long name in a narrow box takes at most a quarter of the width.
    model::ChartData wide = columnChart({series({1}, std::string(200, 'W'))});
    wide.LegendPos = model::LegendPos::Right;
    // A quarter of the 300 pt width is 75, so the plot ends at 325 however long the name is.
    EXPECT_NEAR(layoutChart(*p.r, wide, box).plot.right, 400 - 75, 1e-9);

    // With a title, and a plot that would be 19 pt high: the plot takes the box below the
    // title and the legend goes into a strip of no height at the bottom, over it.
    model::ChartData low = columnChart({series({1}, "S")});
    low.Title = "T";
    // The box is 49.8 pt high, from 100 to 149.8. The title takes it down to 115.4, and a legend
    // strip would leave 19 pt. The plot therefore keeps everything down to 149.8, and the legend's
    // top and bottom coincide.
    const chartLayout l = layoutChart(*p.r, low, {100, 100, 400, 100 + strip + 19 + strip});
    EXPECT_NEAR(l.titleHeight, strip, 1e-9);
    EXPECT_NEAR(l.plot.top, 100 + strip, 1e-9);
    EXPECT_NEAR(l.plot.bottom, 100 + 2 * strip + 19, 1e-9);
    EXPECT_NEAR(l.legend.top, l.legend.bottom, 1e-9);
}

TEST(ChartFrame, TitleAtTheStyleSizeAndKindsWithoutAPlot) {
    model::ChartData chart = columnChart({series({1, 2}, "Sales", "FF0000")});
    // A kind without a plot drawer still gets its title and legend. The single red fill is the
    // key; drawn columns would have added two more.
    chart.Kind = "regionMap";
    chart.Title = "Big title";
    chart.StyleSummary.TitleFontSizePt = 24;
    const Drawn d = draw(chart);
    const test::PdfWord* title = d.word("Big");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(title->Box.H, 20) << "drawn at 24 pt";
    EXPECT_NEAR(title->Box.Y, 102, 4);
    // The legend's key and name; no plot, no axes.
    EXPECT_EQ(d.filled(0xFF0000).size(), 1u);
    EXPECT_NE(d.word("Sales"), nullptr);
    EXPECT_TRUE(d.strokedIn(0xA0A0A0).empty());
    EXPECT_EQ(plotDrawerFor("regionMap"), nullptr);
    EXPECT_EQ(plotDrawerFor("Column"), nullptr) << "kinds are matched exactly";
    // Both names lead to the same drawer, so a change to the column drawer also affects
    // histograms.
    EXPECT_EQ(plotDrawerFor("histogram"), plotDrawerFor("column"));
}

TEST(ColumnChart, NegativeColumnsHangBelowTheZeroLine) {
    model::ChartData chart = columnChart({series({-5, 10})});
    chart.DataLabels.ShowVal = true;
    const Drawn d = draw(chart);
    // Frame: left 128, top 109.9 (0.9 fs for the labels above the columns), right 396,
    // bottom 284.6; range -5 ... 10; two slots of 134.
    const auto y = [](double v) { return 284.6 - (v + 5) / 15 * 174.7; };
    const auto bars = d.filled(0x4472C4);
    ASSERT_EQ(bars.size(), 2u);
    // In a slot of 134 pt the column starts 0.3 * 134 = 40.2 in, and the group is 0.4 * 134 = 53.6
    // wide, of which the column fills 0.9. It hangs from the zero line, so its top is y(0) and its
    // height runs down to y(-5).
    expectRect(bars[0], 128 + 40.2, y(0), 0.9 * 53.6, y(-5) - y(0), "negative column");
    expectRect(bars[1], 128 + 134 + 40.2, y(10), 0.9 * 53.6, y(0) - y(10), "positive column");
    // Labels: under the negative column, over the positive one.
    const test::PdfWord* minus = d.word("-5", 168.2 + 24.12);
    const test::PdfWord* ten = d.word("10", 302.2 + 24.12);
    ASSERT_TRUE(minus && ten);
    EXPECT_GT(minus->Box.Y, y(-5));
    EXPECT_LT(ten->Box.Y + ten->Box.H, y(10) + 1);
    // Gridline labels of -5 ... 10 end left of the axis.
    for (const char* label : {"0", "5"}) {
        // Neither number is a value in the series, so the gridline label is the one found. Its
        // right edge lies 2 pt left of the axis at 128.
        const test::PdfWord* w = d.word(label);
        ASSERT_NE(w, nullptr) << label;
        EXPECT_NEAR(w->Box.X + w->Box.W, 126, 0.5) << label;
    }
}

TEST(CategoryLabels, SideBySideWrappedTurnedOrThinned) {
    std::vector<std::string> many;
    // The texts run from Category10 to Category49, so index 3 is Category13.
    for (int i = 0; i < 40; ++i) many.push_back("Category" + std::to_string(10 + i));
    using style = categoryLabels::style;
    const struct {
        const char* what;
        std::vector<std::string> texts;
        double pitch, maxHeight;
        style how;
        // Only labels whose index is a multiple of this are kept. The expected values fit a turned
        // line of 1.15 * 8.8 = 10.12 pt: at a pitch of 5, two slots give 10 and are too narrow, so
        // every third stays; at a pitch of 10 every second does.
        std::size_t every;
        std::size_t shown;                    // which label the last two fields describe
        std::vector<std::string> lines;
    } cases[] = {
        {"side by side", {"Q1", "", "Q3"}, 30, 100, style::level, 1, 2, {"Q3"}},
        {"a missing neighbour leaves room", {"Quarterly", "", "Quarterly"}, 30, 100,
         style::level, 1, 0, {"Quarterly"}},
        {"wrapped at spaces", {"North Region", "South Region"}, 45, 100, style::wrapped, 1, 1,
         {"South", "Region"}},
        {"a word too wide to wrap turns them", {"Northern Territories", "South"}, 35, 100,
         style::turned, 1, 0, {"Northern Territories"}},
        {"more than three lines turn them", {"a b c d e f g h", "i j k l m n o p"}, 16, 100,
         style::turned, 1, 1, {"i j k l m n o p"}},
        {"turned", {"Category01", "Category02", "Category03"}, 22, 100, style::turned, 1, 2,
         {"Category03"}},
        {"every third of forty turned", {many.begin(), many.end()}, 5, 100, style::turned, 3, 3,
         {"Category13"}},
        {"a turned label past the room below the axis is cut", {"Extraordinarily long label",
         "Short"}, 10, 40, style::turned, 2, 0, {"Extraordi\u2026"}},
    };
    for (const auto& c : cases) {
        DrawPass p;
        // The views point into the case's own strings, which outlive the call.
        const std::vector<std::string_view> texts(c.texts.begin(), c.texts.end());
        const categoryLabels set = setCategoryLabels(*p.r, texts, c.pitch, c.maxHeight);
        EXPECT_EQ(set.how, c.how) << c.what;
        EXPECT_EQ(set.every, c.every) << c.what;
        // Has to stop the test on failure, since the checks below index into lines.
        ASSERT_EQ(set.lines.size(), c.texts.size()) << c.what;
        EXPECT_EQ(set.lines[c.shown], c.lines) << c.what;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            // Thinned labels keep an empty entry instead of being removed, so an index into lines
            // still is the category's index.
            if (i % set.every != 0) {
                EXPECT_TRUE(set.lines[i].empty()) << c.what << " #" << i;
            }
        }
        // Three wrapped lines plus 2 pt come to 32.36, which may exceed a small maxHeight. In
        // these rows maxHeight, at 100 or 40, is the larger and sets the bound.
        EXPECT_LE(set.height, std::max(c.maxHeight, 2 + 3 * 1.15 * 8.8) + 1e-9) << c.what;
    }
}

TEST(ColumnChart, ClusteredSeriesStepByTheOverlap) {
    model::ChartData chart = columnChart(
        {series({1}, "", "FF0000"), series({2}, "", "00FF00"), series({3}, "", "0000FF")});
    chart.OverlapPct = 100;
    const Drawn d = draw(chart);
    // One slot of 268: a = 80.4, G = 107.2, step G / 1.1.
    const double step = 107.2 / 1.1;
    const unsigned colors[] = {0xFF0000, 0x00FF00};
    for (int j = 0; j < 2; ++j) {
        const auto bars = d.filled(colors[j]);
        ASSERT_EQ(bars.size(), 1u) << j;
        EXPECT_NEAR(bars[0].bounds().X, 128 + 80.4 + j * step, 0.01) << j;
        EXPECT_NEAR(bars[0].bounds().W, 0.9 * step, 0.01) << j;
    }
    // The third bar would start at 403.3, past the plot box's right edge (400): cut.
    EXPECT_TRUE(d.filled(0x0000FF).empty());
}

TEST(ColumnChart, VaryColoursAndPercentStacks) {
    // One series of five points, so the colours vary by point and each palette colour appears
    // once.
    model::ChartData vary = columnChart({series({1, 2, 3, 4, 5})});
    vary.VaryColors = true;
    const Drawn v = draw(vary);
    const unsigned palette[] = {0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000, 0x5B9BD5};
    for (unsigned c : palette) EXPECT_EQ(v.filled(c).size(), 1u) << std::hex << c;

    model::ChartData pct = columnChart({series({1}, "", "FF0000"), series({3}, "", "00FF00")});
    pct.Grouping = model::ChartGrouping::PercentStacked;
    pct.DataLabels.ShowVal = true;
    const Drawn d = draw(pct);
    const auto low = d.filled(0xFF0000), high = d.filled(0x00FF00);
    ASSERT_EQ(low.size(), 1u);
    ASSERT_EQ(high.size(), 1u);
    // The values 1 and 3 are a quarter and three quarters of their total of 4. The plot is 284.6 -
    // 105.5 = 179.1 pt high, and the two shares fill it up to its top at 105.5.
    EXPECT_NEAR(low[0].bounds().H, 0.25 * 179.1, 0.01);
    EXPECT_NEAR(high[0].bounds().H, 0.75 * 179.1, 0.01);
    EXPECT_NEAR(high[0].bounds().Y, 105.5, 0.01);
    EXPECT_NEAR(low[0].bounds().W, 0.9 * 107.2, 0.01) << "stacked columns fill the group";
    EXPECT_NE(d.word("25"), nullptr);
    EXPECT_NE(d.word("75"), nullptr);
}

TEST(ColumnChart, BlankAndInfinitePointsGetNoColumn) {
    model::ChartData chart =
        columnChart({series({kNaN, 4, std::numeric_limits<double>::infinity(), 2})});
    chart.DataLabels.ShowVal = true;
    // Trendline and error bars are computed from the same values, so a NaN or infinity that
    // slipped into a sum would show up in their coordinates. The loop over the points below looks
    // for that.
    chart.Series[0].Trendline = model::ChartTrendline{model::TrendlineKind::Linear, 0, ""};
    chart.Series[0].ErrBars = model::ChartErrBars{model::ErrBarDir::Y, model::ErrValType::FixedVal, 1};
    const Drawn d = draw(chart);
    // Only the values 4 and 2 are finite.
    EXPECT_EQ(d.filled(0x4472C4).size(), 2u);
    for (const PdfPath& p : d.paths)
        for (const auto& pt : p.points()) ASSERT_TRUE(std::isfinite(pt.X) && std::isfinite(pt.Y));
    EXPECT_EQ(d.text.find("inf"), std::string::npos);
    EXPECT_EQ(d.text.find("nan"), std::string::npos);
}

TEST(BarChart, IgnoresFixedEndsAndCutsLongLabels) {
    model::ChartData chart = columnChart({series({20, 30})});
    chart.Kind = "bar";
    // With these ends in force the axis would run from 25 to 100 and the value 20 would lie below
    // it. The widths below show the range stays 0 to 30: 20 / 30 * 246 = 164 pt, and 30 fills the
    // full 246.
    chart.HasValMin = true;
    chart.ValMin = 25;
    chart.HasValMax = true;
    chart.ValMax = 100;
    chart.Categories = {"Seventeen chars!!", "Sixteen chars!!!"};
    const Drawn d = draw(chart);
    // Frame: left 150, right 396 (246 wide); range 0 ... 30.
    const auto bars = d.filled(0x4472C4);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].bounds().X, 150, 0.01);
    EXPECT_NEAR(bars[0].bounds().W, 20.0 / 30 * 246, 0.01);
    EXPECT_NEAR(bars[1].bounds().W, 246, 0.01);
    // Sixteen characters fit. The label of 17 is cut to its first 15 plus the ellipsis, which
    // makes 16 again.
    EXPECT_NE(d.text.find("Seventeen chars\u2026"), std::string::npos);
    EXPECT_NE(d.text.find("Sixteen chars!!!"), std::string::npos);
    EXPECT_TRUE(d.strokedIn(0xE0E0E0).empty()) << "no gridlines";
}

TEST(ColumnChart, TrendlinesAndErrorBars) {
    model::ChartSeries s = series({10, 20, 30, 40, 50});
    s.Trendline = model::ChartTrendline{model::TrendlineKind::MovingAvg, 3, ""};
    s.ErrBars = model::ChartErrBars{model::ErrBarDir::Y, model::ErrValType::Percentage, 10};
    model::ChartData chart = columnChart({s});
    // Fixes the axis at 0 to 100, so that a value's height on the page is its percentage of 179.1
    // pt.
    chart.HasValMin = true;
    chart.HasValMax = true;
    chart.ValMax = 100;
    const Drawn d = draw(chart);
    // Moving average of period 3 over five values: two segments from the third point on.
    const auto trend = d.strokedIn(0x606060);
    ASSERT_EQ(trend.size(), 2u);
    EXPECT_NEAR(trend[0].LineWidth, 0.8, 1e-6);
    // The trendline spreads its five points over the full width, four gaps of 67 pt from edge to
    // edge, and not over the slot centres. The first average belongs to the third point, so it
    // starts at 128 + 134 = 262. The averages 20, 30 and 40 give the two segments.
    const double step = 268.0 / 4;
    EXPECT_NEAR(trend[0].points()[0].X, 128 + 2 * step, 0.01);
    EXPECT_NEAR(trend[0].points()[0].Y, 284.6 - 0.2 * 179.1, 0.01) << "mean 20";
    // Error bars: three lines per value, 10% of the value each way.
    const auto bars = d.strokedIn(0x505050);
    ASSERT_EQ(bars.size(), 15u);
    // For the value 10 the bar reaches from 9 to 11, which is 2 / 100 * 179.1, about 3.58 pt. The
    // stem is drawn first and its caps follow.
    EXPECT_NEAR(bars[0].bounds().H, 2 * 1.0 / 100 * 179.1, 0.01);
    EXPECT_NEAR(bars[1].bounds().W, 6, 0.01) << "a cap";

    // "x" bars are not drawn; a period longer than the series draws no trendline.
    chart.Series[0].ErrBars->Direction = model::ErrBarDir::X;
    chart.Series[0].Trendline->Order = 6;
    const Drawn none = draw(chart);
    EXPECT_TRUE(none.strokedIn(0x505050).empty());
    EXPECT_TRUE(none.strokedIn(0x606060).empty());
}

TEST(ChartFrame, PlotsPastThePassBudgetShowTitleAndLegendOnly) {
    model::ChartData chart = columnChart({series({1, 2, 3}, "Kept")});
    DrawPass p;
    // Leaves room for two points while the chart has three. The plot is dropped as a whole,
    // without columns or axes, instead of being cut after the second point.
    p.r->drawing.chartPointsDrawn = limits::kMaxChartPointsDrawn - 2;
    drawChart(*p.r, chart, 100, 100, 400, 300);
    test::PdfReader pdf(p.bytes());
    const auto paths = test::pageDrawing(pdf, 1).Paths;
    ASSERT_EQ(paths.size(), 1u) << "the legend key alone";
    EXPECT_NE(pdf.text(1).find("Kept"), std::string::npos);
    // A skipped plot doesn't use up the budget, so the count stays where it was.
    EXPECT_EQ(p.r->drawing.chartPointsDrawn, limits::kMaxChartPointsDrawn - 2);
}

}  // namespace
}  // namespace tessaro::render
