// The drawers of pie, line, area, surface, radar, scatter, bubble, stock and the extended
// chart kinds: their geometry rules and what they put on a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "render/chart/area_charts.h"
#include "render/chart/chart.h"
#include "render/chart/extended_charts.h"
#include "render/chart/line_charts.h"
#include "render/chart/pie_charts.h"
#include "render/chart/point_charts.h"
#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using test::PdfPath;

// Builds charts in memory, draws them into a fixed box on a PDF page and reads the paths and words
// back. Fill and stroke colours tell which slice, series or decoration a path belongs to, so the
// expected colours are tied to the palette order. The geometry helpers behind the drawings, such
// as pie splitting, line placement and waterfall bars, are also called directly with small inputs.
// Blank, infinite, zero and negative values run through many of the tables, because they decide
// what is skipped and what keeps its place.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = std::numbers::pi;

// Each inner vector becomes one series without a name. That matters to the geometry tests: with no
// names and no title, neither a legend nor a heading takes room from the plot.
model::ChartData chartOf(std::string kind, std::vector<std::vector<double>> values,
                         std::vector<std::string> categories = {}) {
    model::ChartData c;
    c.Kind = std::move(kind);
    for (auto& v : values) c.Series.emplace_back().Values = std::move(v);
    c.Categories = std::move(categories);
    return c;
}

// What drawing the chart into (100, 100)-(400, 300) puts on a page.
struct Drawn {
    std::vector<PdfPath> paths;
    std::vector<test::PdfWord> words;

    // Matches the fill colour alone, so a path that is also stroked is returned here and by
    // stroked() too. Paths keep the order in which the page gives them, which some tests index
    // into.
    std::vector<PdfPath> filled(unsigned rgb) const {
        std::vector<PdfPath> out;
        for (const PdfPath& p : paths)
            if (p.filled() && p.FillRgb == rgb) out.push_back(p);
        return out;
    }
    std::vector<PdfPath> stroked(unsigned rgb) const {
        std::vector<PdfPath> out;
        for (const PdfPath& p : paths)
            if (p.stroked() && p.StrokeRgb == rgb) out.push_back(p);
        return out;
    }
    // The words drawn, sorted (the order the page is read in is not the drawing's).
    std::vector<std::string> sortedTexts() const {
        std::vector<std::string> out;
        for (const auto& w : words) out.push_back(w.Text);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Compares the horizontal centre alone, within 1.5 points, and is content with one match among
    // words of the same text.
    bool wordNear(const std::string& text, double centreX) const {
        for (const auto& w : words)
            if (w.Text == text && std::abs(w.Box.X + w.Box.W / 2 - centreX) < 1.5) return true;
        return false;
    }
};

Drawn draw(const model::ChartData& chart) {
    // A new pass for each call keeps paths from one chart out of the counts for the next. The
    // bytes are taken after drawing, since they are what the reader parses.
    drawtest::DrawPass p;
    drawChart(*p.r, chart, 100, 100, 400, 300);
    test::PdfReader pdf(p.bytes());
    return {test::pageDrawing(pdf, 1).Paths, pdf.words(1)};
}

// The point of a circle at `degrees` clockwise from twelve o'clock.
test::PdfPoint onCircle(double cx, double cy, double radius, double degrees) {
    // Page y grows downwards, so taking off a quarter turn puts 0 degrees at the top and larger
    // angles go clockwise: 0 gives (cx, cy - radius) and 90 gives (cx + radius, cy).
    const double a = degrees * kPi / 180 - kPi / 2;
    return {cx + radius * std::cos(a), cy + radius * std::sin(a)};
}

TEST(PieChart, SlicesRunClockwiseFromTwelveWithPercentLabels) {
    // No legend (series unnamed), no title: the plot box is the whole box.
    const Drawn d = draw(chartOf("pie", {{1, 1, 2}}));
    // The box runs from (100, 100) to (400, 300), so its centre is (250, 200). The radius is 0.85
    // of half its shorter side: 0.85 x 200 / 2 = 85.
    const double cx = 250, cy = 200, radius = 0.85 * 100;
    const struct {
        unsigned rgb;
        double from, to;  // degrees clockwise from twelve o'clock
        const char* label;
    } want[] = {{0x4472C4, 0, 90, "25%"}, {0xED7D31, 90, 180, "25%"}, {0xA5A5A5, 180, 360, "50%"}};
    EXPECT_EQ(d.sortedTexts(), (std::vector<std::string>{"25%", "25%", "50%"}));
    for (const auto& w : want) {
        const auto slices = d.filled(w.rgb);
        ASSERT_EQ(slices.size(), 1u) << w.from;
        // A closed path may repeat its first point at the end. That copy is removed so that the
        // last point is the end of the arc and not the centre again.
        auto pts = slices[0].points();
        if (pts.size() > 2 && pts.back().X == pts.front().X && pts.back().Y == pts.front().Y)
            pts.pop_back();
        // The centre, then the arc from start to end.
        EXPECT_NEAR(pts.front().X, cx, 0.01);
        EXPECT_NEAR(pts.front().Y, cy, 0.01);
        // Point 1 is where the arc starts and the last point is where it ends; point 0 is the
        // centre.
        for (const auto& [pt, deg] : {std::pair{pts[1], w.from}, std::pair{pts.back(), w.to}}) {
            const test::PdfPoint e = onCircle(cx, cy, radius, deg);
            EXPECT_NEAR(pt.X, e.X, 0.01) << w.from << " " << deg;
            EXPECT_NEAR(pt.Y, e.Y, 0.01) << w.from << " " << deg;
        }
        // The label is centred 0.65 of the radius out on the middle angle.
        const test::PdfPoint at = onCircle(cx, cy, 0.65 * radius, (w.from + w.to) / 2);
        // For the first slice the middle angle is 45 degrees and the distance 0.65 x 85 = 55.25,
        // so the label is centred at x = 250 + 39.07 = 289.07. The third slice, with its middle at
        // 270 degrees, has its label at 194.75.
        EXPECT_TRUE(d.wordNear(w.label, at.X)) << w.from;
    }
}

// Values that are not positive and finite get no slice, no label and no part in the total, but the
// colour still follows the original index. In {3, 0, -2, 1} the total is 4, so the shares are 75%
// and 25%, and the last value takes the fourth palette entry.
TEST(PieChart, SkippedValuesKeepTheirPaletteEntry) {
    const struct {
        const char* what;
        std::vector<double> values;
        std::vector<unsigned> colours;
        std::vector<std::string> labels;
    } cases[] = {
        {"zero and negative", {3, 0, -2, 1}, {0x4472C4, 0xFFC000}, {"25%", "75%"}},
        {"blank and infinite", {kNaN, 1, kInf, 1}, {0xED7D31, 0xFFC000}, {"50%", "50%"}},
        {"nothing positive", {0, -1}, {}, {}},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(chartOf("pie", {c.values}));
        EXPECT_EQ(d.sortedTexts(), c.labels) << c.what;
        std::size_t slices = 0;
        // Adding the bool counts every filled path, so a stray slice in an unexpected colour fails
        // the test as well.
        for (const PdfPath& p : d.paths) slices += p.filled();
        EXPECT_EQ(slices, c.colours.size()) << c.what;
        for (unsigned rgb : c.colours) EXPECT_EQ(d.filled(rgb).size(), 1u) << c.what;
    }
}

TEST(PieChart, LabelFlagsStepsAndTheDoughnutHole) {
    model::ChartData pie = chartOf("pie", {{1, 2}}, {"East", "West"});
    // Asking for percentages alone leaves the category names out, although the chart has them.
    pie.DataLabels.ShowPercent = true;
    EXPECT_EQ(draw(pie).sortedTexts(), (std::vector<std::string>{"33%", "67%"}));
    pie.Series[0].Values = {1.5, 1.5};
    // Clearing the options first drops ShowPercent, so the next labels are values and names
    // without percentages.
    pie.DataLabels = {};
    pie.DataLabels.ShowVal = pie.DataLabels.ShowCatName = true;
    EXPECT_EQ(draw(pie).sortedTexts(), (std::vector<std::string>{"1.5", "1.5", "East", "West"}));

    // The counts fit one step per ten degrees with a floor of twelve: 130 degrees gives 13 and 360
    // gives 36, while 5 stays at 12. Starting at angle 1 shows that the sweep counts and not the
    // end angle.
    const struct {
        double degrees;
        int steps;
    } steps[] = {{5, 12}, {119, 12}, {130, 13}, {360, 36}};
    for (const auto& s : steps)
        EXPECT_EQ(pieSliceSteps(1, 1 + s.degrees * kPi / 180), s.steps) << s.degrees;
    // A sweep that is not a number falls back to the floor, so the step count stays usable as a
    // loop bound.
    EXPECT_EQ(pieSliceSteps(0, kNaN), 12);

    // A doughnut's hole: a white disc of half the radius over the middle, drawn last.
    const Drawn d = draw(chartOf("doughnut", {{1, 1}}));
    ASSERT_FALSE(d.paths.empty());
    // The hole is found as the last path, which also checks the order: a slice painted after it
    // would cover the hole.
    const PdfPath& hole = d.paths.back();
    EXPECT_EQ(hole.FillRgb, 0xFFFFFFu);
    const test::PdfBox b = hole.bounds();
    // The outer disc is 170 points across, so a hole of half the radius is 85 wide.
    EXPECT_NEAR(b.W, 85, 0.1);
    EXPECT_NEAR(b.X + b.W / 2, 250, 0.1);
}

TEST(PieChart, PieOfPieSplitsOffTheLastThird) {
    // The rest column fits a third of n rounded down, raised to at least two but leaving one value
    // in the main pie: 9 gives 3, 7 gives 2, 3 gives 2 and 2 gives 1. The main pie then has n -
    // rest + 1 values, the extra one being the sum of the rest.
    const struct {
        std::size_t n;
        std::size_t mainCount;  // values in the main pie, "Other" included
        std::size_t rest;
    } cases[] = {{9, 7, 3}, {2, 2, 1}, {3, 2, 2}, {7, 6, 2}};
    for (const auto& c : cases) {
        std::vector<double> values;
        std::vector<std::string> cats;
        for (std::size_t i = 0; i < c.n; ++i) {
            values.push_back(static_cast<double>(i + 1));
            cats.push_back("C" + std::to_string(i + 1));
        }
        const auto split = splitOfPie(chartOf("ofPie", {values}, cats));
        ASSERT_TRUE(split) << c.n;
        const auto& main = split->main.Series[0].Values;
        ASSERT_EQ(main.size(), c.mainCount) << c.n;
        double restSum = 0;
        // The sum starts at index n - rest, the first value moved out. For nine values that is 7 +
        // 8 + 9 = 24, which the main pie must hold as its last value.
        for (std::size_t i = c.mainCount - 1; i < c.n; ++i) restSum += values[i];
        EXPECT_EQ(main.back(), restSum) << c.n;
        EXPECT_EQ(split->main.Categories.back(), "Other");
        EXPECT_EQ(split->secondary.Series[0].Values.size(), c.rest) << c.n;
        EXPECT_EQ(split->secondary.Categories.front(), cats[c.n - c.rest]);
    }
    // One value cannot fill two pies, so there is no split.
    EXPECT_FALSE(splitOfPie(chartOf("ofPie", {{5}})));

    // Nine values: the secondary pie sits in a box 30% shorter, right of the middle.
    const Drawn d = draw(chartOf("ofPie", {{1, 1, 1, 1, 1, 1, 1, 1, 1}}));
    EXPECT_EQ(d.stroked(0xA0A0A0).size(), 2u) << "connector lines";
    // Looks for the top edge of the secondary pie among filled paths starting right of x = 254,
    // just past the middle of the box at 250. The expected top is 200 - 59.5 = 140.5.
    double smallest = 1e9;
    for (const PdfPath& p : d.paths)
        if (p.filled() && p.bounds().X > 254) smallest = std::min(smallest, p.bounds().Y);
    EXPECT_NEAR(smallest, 200 - 0.85 * 70, 0.5) << "secondary radius 0.85 x 140 / 2";
}

// A blank keeps its x position in each mode; the mode decides whether it is visible and which
// points are joined. With a first x of 10 and a step of 50 the points stand at 10, 60 and 110, so
// the third point never moves into the blank's place.
TEST(LineChart, BlankPointsUnderEachMode) {
    model::ChartSeries s;
    s.Values = {1, kNaN, 3};
    const struct {
        const char* mode;
        std::vector<bool> visible;
        std::vector<std::pair<std::size_t, std::size_t>> segments;
    } cases[] = {
        {"gap", {true, false, true}, {}},
        {"", {true, false, true}, {}},
        {"span", {true, false, true}, {{0, 2}}},
        {"zero", {true, true, true}, {{0, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        // An empty mode is read as gap, which is why the first two rows expect the same result.
        const auto mode = model::fromXmlGiven(c.mode, model::BlanksAs::Gap);
        const linePoints p = placeLinePoints(s, mode, 10, 50, 0, 4, 0, 100);
        EXPECT_EQ(p.visible, c.visible) << c.mode;
        EXPECT_EQ(p.xs, (std::vector<double>{10, 60, 110})) << c.mode;
        EXPECT_EQ(lineSegments(p.visible, std::string_view(c.mode) == "span"), c.segments)
            << c.mode;
        if (std::string_view(c.mode) == "zero") {
            // The range 0 to 4 is laid on y from 0 at the top to 100 at the bottom, so a blank
            // taken as zero lands on 100.
            EXPECT_EQ(p.ys[1], 100) << "at the zero line";
        }
    }

    // Smoothed runs: (1, 2, blank, 4, 5) in gap mode is two runs of two points.
    const std::vector<bool> vis{true, true, false, true, true};
    // Runs hold indices of the original points and not positions within the run, so the second run
    // is {3, 4}.
    EXPECT_EQ(smoothRuns(vis, false),
              (std::vector<std::vector<std::size_t>>{{0, 1}, {3, 4}}));
    EXPECT_EQ(smoothRuns(vis, true), (std::vector<std::vector<std::size_t>>{{0, 1, 3, 4}}));
    EXPECT_TRUE(smoothRuns({false, false}, false).empty());
}

TEST(LineChart, CatmullRomPassesThroughEveryPoint) {
    const std::vector<pdf::Point> three{{0, 0}, {10, 5}, {20, 0}};
    const auto curve = catmullRomPoints(three);
    // Two spans of eight pieces plus the starting point make 17 points. Index 8 is where the spans
    // meet, so it must be the middle input point exactly.
    ASSERT_EQ(curve.size(), 17u) << "eight pieces per span";
    EXPECT_EQ(curve[8].X, 10);
    EXPECT_EQ(curve[8].Y, 5);
    EXPECT_EQ(curve[16].X, 20);
    // Two points have no bend to smooth and come back as two, while a single point gives no curve
    // at all.
    EXPECT_EQ(catmullRomPoints(std::vector<pdf::Point>{{0, 0}, {1, 1}}).size(), 2u);
    EXPECT_TRUE(catmullRomPoints(std::vector<pdf::Point>{{0, 0}}).empty());

    // The widths fit 0.15 of the step with a cap of 4: a step of 10 gives 1.5, and a step of 50
    // would give 7.5 but is held at 4.
    const struct {
        double step, halfWidth;
    } bars[] = {{50, 4}, {10, 1.5}, {0, 0}};
    for (const auto& b : bars) EXPECT_DOUBLE_EQ(upDownBarHalfWidth(b.step), b.halfWidth);
}

// A segment needs two joined points, but a marker needs just its own visible point. That is why
// {1, blank, 3} in gap mode has two markers and no line, while a chart of one point has neither.
TEST(LineChart, DrawsLinesMarkersDecorationsAndLabels) {
    const struct {
        const char* what;
        std::vector<std::vector<double>> values;
        std::string blanks;
        std::string marker;
        std::size_t lines;    // stroked in the first series' colour, markers excluded
        std::size_t markers;  // filled in that colour
    } cases[] = {
        {"one point draws nothing", {{1}}, "", "", 0, 0},
        {"gap", {{1, kNaN, 3}}, "gap", "", 0, 2},
        {"span", {{1, kNaN, 3}}, "span", "", 1, 2},
        {"zero", {{-1, kNaN, 3}}, "zero", "", 2, 3},
        // Zero below the range: the lines run down to the axis and end there; the point at zero
        // lies past it and has no marker.
        {"zero below the range", {{1, kNaN, 3}}, "zero", "", 2, 2},
        {"no markers", {{1, 2, 3}}, "", "none", 2, 0},
        {"picture markers are circles", {{1, 2}}, "", "picture", 1, 2},
    };
    for (const auto& c : cases) {
        model::ChartData chart = chartOf("line", c.values);
        chart.DispBlanksAs = model::fromXmlGiven(c.blanks, model::BlanksAs::Gap);
        chart.Series[0].MarkerSymbol = c.marker;
        const Drawn d = draw(chart);
        std::size_t lines = 0;
        // Markers may be stroked in the series colour too, so the line width of 1.2 is what picks
        // out the data line.
        for (const PdfPath& p : d.stroked(0x4472C4)) lines += p.LineWidth == 1.2;
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(d.filled(0x4472C4).size(), c.markers) << c.what;
    }

    // Decorations behind two series; category labels whole.
    model::ChartData chart = chartOf("line", {{1, 4}, {3, 2}}, {"Ten chars!", "Eleven char"});
    // High-low and drop lines come once per category, hence two of each. The up-down bars compare
    // the two series within a category: 1 to 3 rises, 4 to 2 falls.
    chart.HasHiLowLines = chart.HasDropLines = chart.HasUpDownBars = true;
    const Drawn d = draw(chart);
    EXPECT_EQ(d.stroked(0x505050).size(), 2u) << "high-low lines";
    EXPECT_EQ(d.stroked(0x969696).size(), 2u) << "drop lines";
    EXPECT_EQ(d.filled(0x46A05A).size(), 1u) << "up bar (1 to 3)";
    EXPECT_EQ(d.filled(0xBE4646).size(), 1u) << "down bar (4 to 2)";
    const auto texts = d.sortedTexts();
    // The reader splits text at spaces, so the last word of a label shows that its end was not cut
    // off.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "chars!"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "char"), texts.end()) << "eleven drawn whole";
}

TEST(PlainCharts, LightenHex) {
    // Each channel moves towards 255 by the fraction and is then cut to a whole number: 0x44 is
    // 68, and 68 + 187 x 0.55 = 170.85 becomes 170. A colour that cannot be read counts as black,
    // giving 127 at one half, and a fraction above 1 acts as 1.
    const struct {
        const char* colour;
        double fraction;
        pdf::Rgb want;
    } cases[] = {
        {"4472C4", 0.55, {170, 191, 228}},
        {"4472C4", 0, {0x44, 0x72, 0xC4}},
        {"#FFFFFF", 0.5, {255, 255, 255}},
        {"nonsense", 0.5, {127, 127, 127}},
        {"000000", 2, {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(lightenHex(c.colour, c.fraction), c.want) << c.colour;
}

TEST(PlainCharts, EachKindDrawsItsSeries) {
    const unsigned blue = 0x4472C4, light = 0xAABFE4;  // accent 1 and lightened by 0.55
    // Counts are single painted paths. A scatter of two points has one joining line and two
    // diamonds of four sides, so 1 + 8 = 9; with one point blank a single diamond's 4 remain. The
    // bubble colour is the accent lightened by 0.3, and its count of 3 shows that zero and
    // negative sizes are still drawn. Four stock series are read as open, high, low and close, so
    // 5 to 7 rises and 8 to 7 falls.
    const struct {
        const char* what;
        model::ChartData chart;
        unsigned rgb;
        bool fill;
        std::size_t count;
    } cases[] = {
        {"area: one lightened polygon", chartOf("area", {{2, 4, 3}}), light, true, 1},
        {"area: the outline along the data", chartOf("area", {{2, 4, 3}}), blue, false, 2},
        {"area of one value", chartOf("area", {{2}}), light, true, 0},
        {"surface", chartOf("surface", {{2, 4, 3}}), blue, true, 1},
        {"surface of one value", chartOf("surface", {{2}}, {"a", "b"}), blue, false, 0},
        {"radar", chartOf("radar", {{1, 2, 3}}), light, true, 1},
        {"radar of two spokes", chartOf("radar", {{1, 2}}), light, true, 0},
        {"radar rings and spokes", chartOf("radar", {{1, 2, 3}}), 0xD0D0D0, false, 15},
        {"scatter: lines and diamonds", chartOf("scatter", {{1, 2}}), blue, false, 9},
        {"scatter skips blanks", chartOf("scatter", {{1, kNaN}}), blue, false, 4},
        {"bubble", chartOf("bubble", {{1, 0, -2}}), 0x7C9CD5, true, 3},
        {"stock: a rising day", chartOf("stock", {{5}, {10}, {3}, {7}}), 0x70AD47, true, 1},
        {"stock: a falling day", chartOf("stock", {{8}, {10}, {3}, {7}}), 0xC00000, true, 1},
        {"stock high-low line", chartOf("stock", {{10}, {5}, {7}}), 0x404040, false, 1},
        {"stock of five series is a line chart",
         chartOf("stock", {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}), blue, false, 1},
    };
    for (const auto& c : cases) {
        const Drawn d = draw(c.chart);
        std::size_t n = 0;
        // For stroke rows a path that is also filled is left out, so filled markers and bordered
        // shapes do not add to the line count.
        for (const PdfPath& p : d.paths)
            n += c.fill ? p.filled() && p.FillRgb == c.rgb
                        : p.stroked() && !p.filled() && p.StrokeRgb == c.rgb;
        EXPECT_EQ(n, c.count) << c.what;
    }

    // Each series holds one value here, so the day is read across the series at index 0 and not
    // along a series.
    const auto day = stockDayAt(chartOf("stock", {{1}, {10}, {5}, {7}}), 0);
    ASSERT_TRUE(day);
    EXPECT_EQ(day->open, 1);
    EXPECT_EQ(day->high, 10);
    EXPECT_EQ(day->low, 5);
    EXPECT_EQ(day->close, 7);
    // Five series are too many for a stock day, which agrees with the row above where such a chart
    // is drawn as lines.
    EXPECT_FALSE(stockDayAt(chartOf("stock", {{1}, {2}, {3}, {4}, {5}}), 0));
    EXPECT_EQ(bubbleRadius(0, 0, 4, 30), 2) << "a bubble of 0 still shows";
    // Size goes by magnitude: 2 against the larger end of the range, 4, gives half of the maximum
    // radius of 30.
    EXPECT_EQ(bubbleRadius(-2, -4, 2, 30), 15);
}

// A running total carries the steps. A step's bar goes from the lower to the higher of the totals
// before and after it, so -4 after 10 gives 6 to 10. A subtotal's bar goes from 0 to its own
// value, even downwards as in 0 to -5, and later steps continue from there. A blank yields no bar
// and leaves the total alone.
TEST(ExtendedCharts, WaterfallBars) {
    const struct {
        const char* what;
        std::vector<double> values;
        std::vector<int> subtotals;
        std::vector<std::tuple<double, double, char>> bars;
    } cases[] = {
        {"steps", {10, -4, 6}, {}, {{0, 10, 'p'}, {6, 10, 'n'}, {6, 12, 'p'}}},
        // A subtotal holds the total so far: 100, +50, -30 and a total of 120.
        {"a subtotal stands at its own value",
         {100, 50, -30, 120},
         {3},
         {{0, 100, 'p'}, {100, 150, 'p'}, {120, 150, 'n'}, {0, 120, 's'}}},
        {"steps go on from a subtotal",
         {10, 10, 5},
         {1},
         {{0, 10, 'p'}, {0, 10, 's'}, {10, 15, 'p'}}},
        {"a negative subtotal", {-5, -5}, {1}, {{-5, 0, 'n'}, {0, -5, 's'}}},
        {"blanks change nothing", {10, kNaN, 6}, {}, {{0, 10, 'p'}, {10, 16, 'p'}}},
    };
    for (const auto& c : cases) {
        // Two labels are passed even when there are three or more values, so categories may run
        // out before the values do.
        const auto bars = waterfallBars(c.values, {"A", "B"}, c.subtotals);
        ASSERT_EQ(bars.size(), c.bars.size()) << c.what;
        for (std::size_t k = 0; k < bars.size(); ++k) {
            EXPECT_EQ(bars[k].from, std::get<0>(c.bars[k])) << c.what << k;
            EXPECT_EQ(bars[k].to, std::get<1>(c.bars[k])) << c.what << k;
            EXPECT_EQ(bars[k].kind, std::get<2>(c.bars[k])) << c.what << k;
        }
        EXPECT_EQ(bars[0].label, "A");
    }

    model::ChartData chart = chartOf("waterfall", {{10, -4, 6}}, {"Start", "Cost", "Gain"});
    const Drawn d = draw(chart);
    // The two rises, 10 and 6, share one colour and the fall of 4 has another.
    EXPECT_EQ(d.filled(0x70AD47).size(), 2u);
    EXPECT_EQ(d.filled(0xC00000).size(), 1u);
    EXPECT_EQ(d.stroked(0x808080).size(), 2u) << "the two axis lines";
    EXPECT_EQ(d.sortedTexts(), (std::vector<std::string>{"Cost", "Gain", "Start"}));
    // The range 0 to 12 fills the inset height: the last bar's top is the inset top.
    const double top = 100 + 0.5 * 11;
    EXPECT_NEAR(d.filled(0x70AD47)[1].bounds().Y, top, 0.01);
    EXPECT_TRUE(draw(chartOf("waterfall", {{0, 0}})).paths.empty()) << "no span, no axes";
}

TEST(ExtendedCharts, TreemapSunburstAndFunnel) {
    // Widths share out the total of the positive values: 3 and 1 of 4 give 150 and 50 of 200.
    // Skipped values keep a width of 0, so the result still lines up with the input by index.
    const std::vector<double> tree = treemapWidths({3, -1, 1, kNaN}, 200);
    EXPECT_EQ(tree, (std::vector<double>{150, 0, 50, 0}));
    EXPECT_EQ(treemapWidths({-1, 0}, 200), (std::vector<double>{0, 0}));
    // Widths are taken against the largest value, by magnitude: 2 and -2 against 4 both give 50.
    // In {-4, 0} the largest value is 0, so there is nothing to scale by and the widths are 0.
    EXPECT_EQ(funnelWidths({4, 2, -2, kNaN}, 100), (std::vector<double>{100, 50, 50, 0}));
    EXPECT_EQ(funnelWidths({-4, 0}, 100), (std::vector<double>{0, 0}));

    const Drawn t = draw(chartOf("treemap", {{3, -1, 1}}, {"Big", "Gone", "Small"}));
    ASSERT_EQ(t.filled(0x5B9BD5).size(), 1u);
    // Three quarters of the 300-point box is 225.
    EXPECT_NEAR(t.filled(0x5B9BD5)[0].bounds().W, 225, 0.01);
    ASSERT_EQ(t.filled(0x70AD47).size(), 1u) << "the third point keeps its palette entry";
    EXPECT_EQ(t.stroked(0xFFFFFF).size(), 2u);
    // A cell shows its name and its value; the negative point leaves neither a cell nor any text.
    EXPECT_EQ(t.sortedTexts(), (std::vector<std::string>{"1", "3", "Big", "Small"}));

    const Drawn s = draw(chartOf("sunburst", {{1}}, {"All"}));
    EXPECT_EQ(s.filled(0x5B9BD5).size(), 24u) << "a full ring in 24 steps";
    // A full ring's middle angle points straight down: its label would stand below the ring,
    // past the plot box, which cuts it.
    EXPECT_TRUE(s.words.empty());

    const Drawn f = draw(chartOf("funnel", {{4, 2}}, {"Leads", "Deals"}));
    const auto bars = f.filled(0x5B9BD5);
    ASSERT_EQ(bars.size(), 2u);
    // The largest value fills the box width of 300 and half of it gives 150. Two rows share the
    // height of 200, and a bar takes 96 of its 100 points.
    EXPECT_NEAR(bars[0].bounds().W, 300, 0.01);
    EXPECT_NEAR(bars[1].bounds().W, 150, 0.01);
    EXPECT_NEAR(bars[1].bounds().H, 96, 0.01);
    EXPECT_EQ(f.sortedTexts(), (std::vector<std::string>{"Deals", "Leads"}));
}

}  // namespace
}  // namespace tessaro::render
