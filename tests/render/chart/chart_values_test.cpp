// The numbers and texts of charts: label formats, value ranges, gridlines, slot geometry,
// label cuts, error-bar amounts, trend fits and palettes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/chart/axes.h"
#include "render/chart/bar_charts.h"
#include "render/chart/data_labels.h"
#include "render/chart/error_bars.h"
#include "render/chart/palette.h"
#include "render/chart/trendline.h"
#include "render/chart/value_format.h"
#include "render/drawing_fixture.h"
#include "render/scope_guard.h"

namespace tessaro::render {
namespace {

// Checks the arithmetic and text rules of charts by calling the helpers directly, without reading
// a page back. Most tests walk a table of inputs and expected results, so a new rule is usually a
// new row. Several tables include blanks, infinities or ranges without width, since the helpers
// must still return something that can be drawn. The palette test differs: it needs a renderer
// with a document, and its steps build on one another as the theme and chart palette change.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

model::ChartSeries series(std::vector<double> values, std::string name = "") {
    model::ChartSeries s;
    s.Name = std::move(name);
    s.Values = std::move(values);
    return s;
}

// The sections of a code stand for positive, negative and zero. A negative section supplies its
// own sign, so -5 under "(#,##0)" prints "(5)" and not "-(5)". Two trailing commas divide by a
// million: 2500000 becomes 2.5 before the literal M is added.
TEST(ChartValues, SpreadsheetNumberFormats) {
    // Date, text, fraction and General codes give an empty string, as does a value that is not a
    // number, so callers must test for it and format the number themselves.
    struct Case {
        double value;
        const char* code;
        const char* want;  // "" when the code leaves the number to the caller
    } cases[] = {
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0", "-1,235"},
        {0.256, "0.0%", "25.6%"},
        {5, "$#,##0", "$5"},
        {-5, "$#,##0", "-$5"},
        {-5, "#,##0;(#,##0)", "(5)"},
        {0, "0.00;-0.00;\"zero\"", "zero"},
        {-0.001, "0.0", "0.0"},  // rounds to nothing: no sign
        {12, "0\" kg\"", "12 kg"},
        {12, "0\\h", "12h"},
        {1234567, "#,##0,", "1,235"},  // a trailing comma divides by 1,000
        {2500000, "0.0,,\"M\"", "2.5M"},
        {1234567, "0.00E+00", "1.23E+06"},
        {0.00012, "0.0E+0", "1.2E-4"},
        {7, "[Red]0.0", "7.0"},
        {7, "[$\u20AC-407] 0", "\u20AC 7"},
        {7, "_(0_)", " 7 "},
        {7, "*-0", "7"},
        {7, "General", ""},
        {7, "", ""},
        {7, "m/d/yyyy", ""},
        {7, "@", ""},
        {7, "# ?/?", ""},
        {kNaN, "0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatChartNumber(c.value, c.code), c.want) << c.value << " " << c.code;
}

// Magnitudes from a million up take the exponent form with two decimals; below that a value has at
// most two decimals and no trailing zeros. So 999999.5 stays plain while 1000000 becomes
// "1.00e+06". A value that rounds to zero loses its sign, and -0.001 prints "0".
TEST(ChartValues, FormatChartValue) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1234567, "1.23e+06"},
        {-2500000, "-2.50e+06"},
        {-42, "-42"},
        {12, "12"},
        {2.5, "2.5"},
        {3.14159, "3.14"},
        {0.001, "0"},
        {-0.001, "0"},
        {999999.5, "999999.5"},
        {3.999, "4"},
        {1000000, "1.00e+06"},
        {0.1, "0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatChartValue(c.value), c.text) << c.value;
}

TEST(ChartValues, ComposeDataLabel) {
    // The legend key comes last and defaults to off, because it adds no text: a label with that
    // flag alone is empty.
    const auto flags = [](bool val, bool cat, bool ser, bool pct, bool key = false) {
        model::DataLabelOptions o;
        o.ShowVal = val;
        o.ShowCatName = cat;
        o.ShowSerName = ser;
        o.ShowPercent = pct;
        o.ShowLegendKey = key;
        return o;
    };
    // Parts come in the fixed order series, category, value, percentage, with a space between
    // them. An empty part leaves no space behind, so a label without names is just "7".
    struct Case {
        model::DataLabelOptions flags;
        const char* series;
        double value;
        double fraction;
        const char* category;
        const char* text;
    } cases[] = {
        {flags(true, false, true, false), "Sales", 12, 0, "Q1", "Sales 12"},
        {flags(false, false, false, false, true), "Sales", 12, 0, "Q1", ""},
        {flags(true, true, true, true), "Sales", 2.5, 0.25, "Q1", "Sales Q1 2.5 25%"},
        {flags(true, true, true, false), "", 7, 0, "", "7"},
        {flags(false, false, false, true), "S", 7, 0, "", "0%"},
        {flags(false, true, false, false), "S", 7, 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(composeDataLabel(c.flags, c.series, c.value, c.fraction, c.category), c.text)
            << c.text;
}

TEST(ChartValues, EffectiveValueRange) {
    // The range follows the data without rounding or pulling in zero. If both ends meet, the top
    // is raised by 1 to avoid a range of no width: {5} gives 5 to 6. No values give 0 to 1.
    struct Case {
        const char* what;
        std::vector<double> values;
        std::optional<double> fixedMin, fixedMax;
        double min, max;
    } cases[] = {
        {"a single value", {5}, {}, {}, 5, 6},
        {"fixed minimum", {5}, 0, {}, 0, 5},
        {"both fixed at one value", {5}, 3, 3, 3, 4},
        {"no values", {}, {}, {}, 0, 1},
        {"not rounded, zero not forced", {2, 7.5}, {}, {}, 2, 7.5},
        {"blanks and infinities skipped", {kNaN, 4, kInf, -2, -kInf}, {}, {}, -2, 4},
        {"a fixed end that is not finite is ignored", {1, 3}, kNaN, kInf, 1, 3},
    };
    for (const auto& c : cases) {
        model::ChartData chart;
        chart.Series.push_back(series(c.values));
        // The flag tells whether an end is fixed, since 0 is a valid fixed end. A NaN end
        // therefore arrives flagged as fixed, and the range has to ignore it by its value.
        chart.HasValMin = c.fixedMin.has_value();
        chart.ValMin = c.fixedMin.value_or(0);
        chart.HasValMax = c.fixedMax.has_value();
        chart.ValMax = c.fixedMax.value_or(0);
        const valueRange r = effectiveValueRange(chart);
        EXPECT_EQ(r.min, c.min) << c.what;
        EXPECT_EQ(r.max, c.max) << c.what;
    }
}

TEST(ChartValues, StackedValueRange) {
    // Sums run across the series at the same index: {2, -1} and {3, -4} give 5 and -5. Series may
    // differ in length, and zero belongs to the range even when the sums are positive. Two values
    // of 1e308 add up past the largest double, so the top is held at that limit instead of
    // infinity.
    struct Case {
        const char* what;
        std::vector<std::vector<double>> series;
        bool percent;
        double min, max;
    } cases[] = {
        {"positive and negative sums", {{2, -1}, {3, -4}}, false, -5, 5},
        {"all positive", {{1, 2}, {3}}, false, 0, 4},
        {"percent", {{1, 2}}, true, 0, 100},
        {"blanks skipped", {{kNaN, 1}, {2, kInf}}, false, 0, 2},
        {"sums beyond a double stay finite",
         {{1e308}, {1e308}},
         false,
         0,
         std::numeric_limits<double>::max()},
    };
    for (const auto& c : cases) {
        std::vector<model::ChartSeries> s;
        for (const auto& v : c.series) s.push_back(series(v));
        const valueRange r = stackedValueRange(s, c.percent);
        EXPECT_EQ(r.min, c.min) << c.what;
        EXPECT_EQ(r.max, c.max) << c.what;
    }
}

// Every label states its gridline's value, with the decimals that tell neighbours apart.
TEST(ChartValues, GridlineLabels) {
    // The range is cut into thirds, giving four lines. Without a usable format the decimals follow
    // the size of the step: 0 to 100 steps by 33.3 and shows one, 0 to 5 steps by 1.67 and shows
    // two, and 5 to 6 steps by 0.333 and shows three. Trailing zeros are dropped, unless the
    // format asks for them as "0.0" does.
    struct Case {
        double min, max;
        const char* numFmt;
        std::array<const char*, 4> labels;
    } cases[] = {
        {0, 5, "", {"0", "1.67", "3.33", "5"}},
        {0, 10, "", {"0", "3.33", "6.67", "10"}},
        {5, 6, "", {"5", "5.333", "5.667", "6"}},
        {1, 3, "General", {"1", "1.667", "2.333", "3"}},
        {-5, 10, "", {"-5", "0", "5", "10"}},
        {0, 30, "", {"0", "10", "20", "30"}},
        {0, 100, "", {"0", "33.3", "66.7", "100"}},
        {0, 3000, "", {"0", "1000", "2000", "3000"}},
        {-0.3, 0, "", {"-0.3", "-0.2", "-0.1", "0"}},
        {0, 1, "0%", {"0%", "33%", "67%", "100%"}},
        {0, 3000, "#,##0", {"0", "1,000", "2,000", "3,000"}},
        // Eleven characters stay plain; longer labels take the exponent form.
        {0, 7375930000, "", {"0", "2458643333", "4917286667", "7375930000"}},
        {0, 3e12, "", {"0", "1E+12", "2E+12", "3E+12"}},
        {1e12, 2e12, "", {"1E+12", "1.333E+12", "1.667E+12", "2E+12"}},
        {-3e15, 0, "", {"-3E+15", "-2E+15", "-1E+15", "0"}},
        {0, 5, "0.0", {"0.0", "1.7", "3.3", "5.0"}},
        {0, 5, "m/d/yyyy", {"0", "1.67", "3.33", "5"}},  // a date form: printed as numbers
    };
    for (const auto& c : cases) {
        const auto labels = gridlineLabels(gridlineValues(c.min, c.max), c.numFmt);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(labels[k], c.labels[k]) << c.min << ".." << c.max << " " << c.numFmt
                                              << " #" << k;
    }
    // Ends as far apart as doubles go still give finite steps and heights.
    const double big = std::numeric_limits<double>::max();
    // The difference between these ends is beyond a double, so computing max - min directly would
    // give infinity and spoil the values and the heights alike.
    for (double v : gridlineValues(-big, big)) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_TRUE(std::isfinite(valueToY(v, -big, big, 0, 100)));
    }
    // The last two arguments are the top and bottom y, and larger values lie nearer the top.
    EXPECT_EQ(valueToY(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(valueToY(5, 3, 3, 100, 200), 200) << "a range of no width maps to the bottom";
}

TEST(ChartValues, ColumnSlotGeometry) {
    // The gap share is q = gap / (100 + gap), held between 0.05 and 0.85: 1000 gives 0.909 and is
    // cut to 0.85. Half of q lies before the columns, and 1 - q is shared out by the divisor n +
    // (n - 1) x o. For overlap -100, o is 0.95 and the divisor is 3 + 1.9 = 4.9.
    struct Case {
        const char* what;
        int gap, overlap;
        std::size_t series;
        bool clustered;
        double halfGapShare;  // a / s
        double stepShare;     // t / s
    } cases[] = {
        // Gap 0 counts as 150: q = 0.6; the column is 0.9 x 0.4 s wide, 0.3 s into its slot.
        {"gap width 0", 0, 0, 1, true, 0.3, 0.4},
        {"gap width 1000 clamps q to 0.85", 1000, 0, 1, true, 0.425, 0.15},
        {"gap width 500 keeps q", 500, 0, 1, true, 500.0 / 600 / 2, 1 - 500.0 / 600},
        {"gap width 1 raises q to 0.05", 1, 0, 1, true, 0.025, 0.95},
        // Overlap 100 with three series: o = -0.95, divisor 3 - 1.9 = 1.1.
        {"overlap 100, three series", 0, 100, 3, true, 0.3, 0.4 / 1.1},
        {"overlap -100, three series", 0, -100, 3, true, 0.3, 0.4 / 4.9},
        {"stacked series share the group", 0, 100, 3, false, 0.3, 0.4},
    };
    for (const auto& c : cases) {
        // A width of 400 over 4 categories makes a slot of 100, so the shares in the table turn
        // into points when multiplied by 100.
        const columnSlots g = columnSlotGeometry(400, 4, c.series, c.gap, c.overlap, c.clustered);
        EXPECT_DOUBLE_EQ(g.slot, 100) << c.what;
        EXPECT_NEAR(g.halfGap, c.halfGapShare * 100, 1e-9) << c.what;
        EXPECT_NEAR(g.step, c.stepShare * 100, 1e-9) << c.what;
    }
    // Here the slot is 0.5 wide and its group would be 0.4 x 0.5 = 0.2, which is raised to 1 so
    // that the columns stay visible.
    EXPECT_EQ(columnSlotGeometry(0.5, 1, 1, 0, 0, true).group, 1) << "a group is at least 1 pt";
}

TEST(ChartValues, BarCategoryLabelCuts) {
    // The limit is 16 characters with the ellipsis included: 17 are cut to 15 plus the ellipsis,
    // while exactly 16 stay whole.
    EXPECT_EQ(cutBarCategoryLabel("Seventeen chars!!"), "Seventeen chars\u2026");
    EXPECT_EQ(cutBarCategoryLabel("Sixteen chars!!!"), "Sixteen chars!!!");
}

TEST(ChartValues, ErrorBarAmounts) {
    // A type name that is not known becomes a fixed value, so the "other" row yields its own value
    // of 0.
    const auto bars = [](const char* type, double value) {
        model::ChartErrBars e;
        e.ErrValType = model::fromXml(type, model::ErrValType::FixedVal);
        e.Value = value;
        return e;
    };
    // A percentage is taken of the point's magnitude, so 50 and -50 both give 5 and the amount is
    // never negative here. The stdDev and cust rows ignore the point and come to 5, a twentieth of
    // the range 0 to 100 passed below. The stdErr and fixedVal rows return their stored value.
    struct Case {
        model::ChartErrBars bars;
        double v;
        double amount;
    } cases[] = {
        {bars("percentage", 10), 50, 5}, {bars("percentage", 10), -50, 5},
        {bars("percentage", 10), 0, 0},  {bars("stdDev", 0), 42, 5},
        {bars("stdErr", 2), 42, 2},      {bars("cust", 0), 1, 5},
        {bars("fixedVal", 3), 9, 3},     {bars("other", 0), 9, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(errorBarAmount(c.bars, c.v, 0, 100), c.amount, 1e-9)
            << model::xmlName(c.bars.ErrValType);
}

TEST(ChartValues, LinearTrendFits) {
    // The x of a point is its index from 0, so the intercept is the line's height at the first
    // point.
    auto fit = linearTrend({1, 2, 3});
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->intercept, 1, 1e-12);
    EXPECT_NEAR(fit->slope, 1, 1e-12);
    // The points are (1, 4) and (3, 8), giving slope 2 and intercept 2. Closing up the blanks
    // would place them at 0 and 1 and give a slope of 4.
    fit = linearTrend({kNaN, 4, kNaN, 8});  // blanks keep their index
    ASSERT_TRUE(fit);
    EXPECT_NEAR(fit->intercept, 2, 1e-12);
    EXPECT_NEAR(fit->slope, 2, 1e-12);
    // A line needs two usable points, and a blank does not count as one.
    EXPECT_FALSE(linearTrend({5}));
    EXPECT_FALSE(linearTrend({5, kNaN}));
}

TEST(ChartPalette, SeriesColoursFollowTheirPrecedence) {
    // The renderer is used through a reference into the pass, so the pass has to live as long as
    // the test.
    drawtest::DrawPass p;
    renderer& r = *p.r;
    const model::ChartSeries plain;
    model::ChartSeries own;
    own.Color = "123456";

    // No theme, no chart palette: the default palette, wrapping after eight.
    EXPECT_EQ(themedSeriesColor(r, 0, plain), "4472C4");
    EXPECT_EQ(themedSeriesColor(r, 7, plain), "9E480E");
    EXPECT_EQ(themedSeriesColor(r, 8, plain), "4472C4");
    // A negative index takes the first colour instead of reaching before the start of the palette.
    EXPECT_EQ(themedSeriesColor(r, -3, plain), "4472C4");
    EXPECT_EQ(themedSeriesColor(r, 5, own), "123456");

    // A theme with accent1 alone is not enough; with accent1 and accent3 it is.
    p.doc.Theme.Colors = {{"accent1", "111111"}, {"accent2", ""}};
    EXPECT_EQ(themedPalette(r).size(), defaultChartPalette.size());
    // The theme is changed after the renderer has already answered, so the palette has to be
    // worked out from the document again on the next call.
    p.doc.Theme.Colors["accent3"] = "333333";
    // The skipped accent closes up, which makes accent3 the second colour.
    EXPECT_EQ(themedPalette(r), (std::vector<std::string>{"111111", "333333"}));

    // A chart palette: "scheme:" entries the theme lacks are dropped.
    model::ChartData chart;
    chart.Palette = {"scheme:accent9", "FF0000", "00FF00"};
    // Makes this chart the current one, which is how themedSeriesColor finds a palette that is not
    // passed to it. The chart is declared first and so outlives the pointer holder.
    const saved current(r.drawing.curChart, &chart);
    EXPECT_EQ(themedSeriesColor(r, 0, plain), "FF0000");
    EXPECT_EQ(themedSeriesColor(r, 1, plain), "00FF00");
    // Dropping the unknown entry leaves two colours, so index 2 wraps to the first one.
    EXPECT_EQ(themedSeriesColor(r, 2, plain), "FF0000");
    // An entry the theme does have is replaced by its colour and keeps its place in the order.
    chart.Palette = {"scheme:accent1", "ABCDEF"};
    EXPECT_EQ(chartPaletteFor(r, chart), (std::vector<std::string>{"111111", "ABCDEF"}));
    // One usable entry falls back to the theme's accents.
    chart.Palette = {"FF0000", "scheme:accent9"};
    EXPECT_EQ(chartPaletteFor(r, chart), (std::vector<std::string>{"111111", "333333"}));
}

}  // namespace
}  // namespace tessaro::render
