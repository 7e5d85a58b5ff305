/*
 * Checks the chart reader by feeding it small chart parts as text and comparing the model it fills
 * in. chartPart() wraps a body, ser() builds series for it, and readChart() stores the part in an
 * archive, runs extractChartStruct() on it and returns the chart by value. Many tests are tables
 * that set a few elements beside the value they must give, with a label that names the failing
 * row. The last test goes through a whole document instead and follows charts from their
 * relationships to the runs that show them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docx/archive_fixture.h"
#include "docx/chart/chart.h"
#include "docx/chart/chart_elements.h"
#include "docx/docx.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "platform/xml/xml.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A chart part whose c:chart element holds `chartBody`.
std::string chartPart(const std::string& chartBody) {
    // The body is pasted in as it is, so apart from c: and a: it declares the prefixes it uses
    // itself, as the alternate content row does with mc:.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
           chartBody + "</c:chart></c:chartSpace>";
}

// A series with a literal name and cached values.
std::string ser(const std::string& name, const std::string& values, const std::string& extra = "") {
    std::string v;
    // The loop also runs when start equals the length, so an empty string still gives one empty
    // point. After the last piece start is one past the length and the loop ends: for 1,2 it goes
    // 0, 2, 4.
    for (std::size_t start = 0; start <= values.size();) {
        std::size_t comma = values.find(',', start);
        if (comma == std::string::npos) comma = values.size();
        v += "<c:pt><c:v>" + values.substr(start, comma - start) + "</c:v></c:pt>";
        start = comma + 1;
    }
    // The points carry neither idx nor ptCount, so they are placed in order from 0. The extra
    // markup follows the values inside the same c:ser, where tests add categories, fills, labels
    // or trend lines.
    return "<c:ser><c:tx><c:v>" + name + "</c:v></c:tx><c:val><c:numLit>" + v +
           "</c:numLit></c:val>" + extra + "</c:ser>";
}

// If the extractor throws, the partly filled chart is lost with this function; the test for
// malformed parts calls the extractor itself and can look at the chart afterwards.
ChartData readChart(const std::string& chartBody) {
    test::OpenArchive pkg({{"chart.xml", chartPart(chartBody)}});
    ChartData chart;
    extractChartStruct(pkg.entry("chart.xml"), chart, nullptr);
    return chart;
}

// The element of `xml` (a whole document) for the element readers.
struct Snippet {
    // An xml_node does not own its tree, so the Snippet has to outlive the node that root()
    // returns. A temporary is enough within one full expression, as in the OnValues test.
    explicit Snippet(const std::string& xml) : part(xml) {}
    pugi::xml_node root() const { return part.root(); }
    xml::Part part;
};

// The 3-D forms share the kind of their flat counterparts. Bar charts depend on barDir as well:
// bar gives bar, while col or no barDir gives column. The chart-type element need not be a direct
// child of the plot area, as the mc:Choice row shows.
TEST(ChartReader, KindsFromTheChartTypeElements) {
    struct Case {
        const char* what;
        const char* body;
        const char* kind;
    } cases[] = {
        {"column without direction", "<c:barChart/>", "column"},
        {"column", "<c:barChart><c:barDir val=\"col\"/></c:barChart>", "column"},
        {"bar", "<c:barChart><c:barDir val=\"bar\"/></c:barChart>", "bar"},
        {"3-D column", "<c:bar3DChart><c:barDir val=\"col\"/></c:bar3DChart>", "column"},
        {"3-D bar", "<c:bar3DChart><c:barDir val=\"bar\"/></c:bar3DChart>", "bar"},
        {"3-D line", "<c:line3DChart/>", "line"},
        {"area 3-D", "<c:area3DChart/>", "area"},
        {"pie 3-D", "<c:pie3DChart/>", "pie"},
        {"doughnut", "<c:doughnutChart/>", "doughnut"},
        {"pie of pie", "<c:ofPieChart/>", "ofPie"},
        {"radar", "<c:radarChart/>", "radar"},
        {"stock", "<c:stockChart/>", "stock"},
        {"scatter", "<c:scatterChart/>", "scatter"},
        {"bubble", "<c:bubbleChart/>", "bubble"},
        {"surface 3-D", "<c:surface3DChart/>", "surface"},
        {"inside alternate content",
         "<mc:AlternateContent xmlns:mc=\"m\"><mc:Choice><c:lineChart/></mc:Choice>"
         "</mc:AlternateContent>",
         "line"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readChart("<c:plotArea>" + std::string(c.body) + "</c:plotArea>").Kind, c.kind)
            << c.what;
}

TEST(ChartReader, ACombinationChartTakesTheLastKindAndEverySeries) {
    // The bar chart turns smoothing off and the later line chart turns it on. The later value is
    // the one that A and B end up with too, although they belong to the bar chart.
    ChartData chart =
        readChart("<c:plotArea><c:barChart><c:barDir val=\"col\"/>" + ser("A", "1,2") +
                  ser("B", "3") + "<c:smooth val=\"0\"/></c:barChart><c:lineChart>" +
                  ser("C", "4") + "<c:smooth val=\"1\"/></c:lineChart></c:plotArea>");
    EXPECT_EQ(chart.Kind, "line");
    ASSERT_EQ(chart.Series.size(), 3u);
    EXPECT_EQ(chart.Series[0].Name, "A");
    EXPECT_EQ(chart.Series[2].Name, "C");
    // Smoothing at chart-type level reaches the series of earlier chart-type elements.
    for (const ChartSeries& s : chart.Series) EXPECT_TRUE(s.Smooth) << s.Name;
}

// The formula text is the fallback for a reference without a cached point, so the second row shows
// Sheet1!$B$1 and the first does not. A literal name loses the blanks around it.
TEST(ChartReader, SeriesNamesShowTheCachedNameNotTheFormula) {
    struct Case {
        const char* what;
        const char* tx;
        const char* name;
    } cases[] = {
        {"cell reference with a cache",
         "<c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/>"
         "<c:pt idx=\"0\"><c:v>Sales</c:v></c:pt></c:strCache></c:strRef>",
         "Sales"},
        {"cell reference without a cache", "<c:strRef><c:f>Sheet1!$B$1</c:f></c:strRef>",
         "Sheet1!$B$1"},
        {"literal", "<c:v> Revenue </c:v>", "Revenue"},
    };
    for (const auto& c : cases) {
        ChartData chart = readChart("<c:plotArea><c:barChart><c:ser><c:tx>" + std::string(c.tx) +
                                    "</c:tx></c:ser></c:barChart></c:plotArea>");
        ASSERT_EQ(chart.Series.size(), 1u) << c.what;
        EXPECT_EQ(chart.Series[0].Name, c.name) << c.what;
    }
}

TEST(ChartReader, CachedValuesAndCategories) {
    // The first series carries the points under test, the other two bring category lists. A longer
    // list replaces the stored one and an equally long one does not, so 1 to 5 push out x, y, z,
    // and a to e change nothing.
    ChartData chart = readChart(
        "<c:plotArea><c:barChart><c:ser><c:cat><c:strRef><c:f>S!$A$2:$A$4</c:f><c:strCache>"
        "<c:pt idx=\"0\"><c:v>x</c:v></c:pt><c:pt idx=\"1\"><c:v>y</c:v></c:pt>"
        "<c:pt idx=\"2\"><c:v>z</c:v></c:pt></c:strCache></c:strRef></c:cat>"
        "<c:val><c:numRef><c:numCache><c:pt><c:v>1</c:v></c:pt><c:pt><c:v> </c:v></c:pt>"
        "<c:pt><c:v>abc</c:v></c:pt><c:pt><c:v>NaN</c:v></c:pt><c:pt><c:v>-inf</c:v></c:pt>"
        "</c:numCache></c:numRef></c:val></c:ser>"
        // Five categories replace three; five more of equal count keep the first five.
        + ser("b", "1",
              "<c:cat><c:strLit><c:pt><c:v>1</c:v></c:pt><c:pt><c:v>2</c:v></c:pt>"
              "<c:pt><c:v>3</c:v></c:pt><c:pt><c:v>4</c:v></c:pt><c:pt><c:v>5</c:v>"
              "</c:pt></c:strLit></c:cat>") +
        ser("c", "1",
            "<c:cat><c:strLit><c:pt><c:v>a</c:v></c:pt><c:pt><c:v>b</c:v></c:pt>"
            "<c:pt><c:v>c</c:v></c:pt><c:pt><c:v>d</c:v></c:pt><c:pt><c:v>e</c:v>"
            "</c:pt></c:strLit></c:cat>") +
        "</c:barChart></c:plotArea>");
    ASSERT_EQ(chart.Series.size(), 3u);
    // The empty text is a blank point, the word reads 0, NaN is a blank point.
    const std::vector<double>& v = chart.Series[0].Values;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0], 1);
    EXPECT_TRUE(std::isnan(v[1]));
    EXPECT_EQ(v[2], 0);
    EXPECT_TRUE(std::isnan(v[3]));
    // Infinity is kept as a value of the series; it is not turned into a blank as NaN is.
    EXPECT_TRUE(std::isinf(v[4]) && v[4] < 0);
    EXPECT_EQ(chart.Categories, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

// Points stand at their idx within the cache's ptCount; a place no point fills is blank.
TEST(ChartReader, PointsArePlacedByTheirIndex) {
    // The values column uses two markers: -1 for a place that must be NaN, which works because no
    // row expects a negative number, and an empty list for the row that checks just the length
    // against the cap.
    struct Case {
        const char* what;
        const char* cache;  // the points of a c:numLit
        std::vector<double> values;  // -1 for a blank point
    } cases[] = {
        {"a gap", "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt>"
                  "<c:pt idx=\"2\"><c:v>3</c:v></c:pt>", {1, -1, 3}},
        {"blank at the end", "<c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>1</c:v></c:pt>",
         {1, -1, -1}},
        {"out of order", "<c:pt idx=\"1\"><c:v>2</c:v></c:pt><c:pt idx=\"0\"><c:v>1</c:v></c:pt>",
         {1, 2}},
        {"past the count", "<c:ptCount val=\"1\"/><c:pt idx=\"2\"><c:v>3</c:v></c:pt>",
         {-1, -1, 3}},
        {"no idx follows the one before",
         "<c:pt idx=\"1\"><c:v>2</c:v></c:pt><c:pt><c:v>3</c:v></c:pt>", {-1, 2, 3}},
        {"negative idx", "<c:pt idx=\"-1\"><c:v>9</c:v></c:pt><c:pt><c:v>1</c:v></c:pt>", {1}},
        {"a huge count is held to the cap", "<c:ptCount val=\"999999999999\"/>", {}},
    };
    // ptCount reserves places but does not cut points: a count of 1 with idx 2 still gives three
    // places, the first two blank. A point without idx takes the place after the previous one, so
    // idx 1 is followed by 2. A point with idx -1 is dropped without advancing the place, hence
    // the next one lands on 0.
    for (const auto& c : cases) {
        ChartData chart = readChart(
            "<c:plotArea><c:lineChart><c:ser><c:tx><c:v>s</c:v></c:tx><c:val><c:numLit>" +
            std::string(c.cache) + "</c:numLit></c:val></c:ser></c:lineChart></c:plotArea>");
        ASSERT_EQ(chart.Series.size(), 1u) << c.what;
        const std::vector<double>& v = chart.Series[0].Values;
        if (c.values.empty()) {
            EXPECT_EQ(v.size(), limits::kMaxChartPoints) << c.what;
            continue;
        }
        ASSERT_EQ(v.size(), c.values.size()) << c.what;
        for (std::size_t i = 0; i < v.size(); ++i) {
            // NaN is unequal to itself, so blank places need isnan and cannot go through
            // EXPECT_EQ.
            if (c.values[i] < 0)
                EXPECT_TRUE(std::isnan(v[i])) << c.what << " #" << i;
            else
                EXPECT_EQ(v[i], c.values[i]) << c.what << " #" << i;
        }
    }

    // Categories likewise, and the first level of a multi-level reference names them.
    ChartData chart = readChart(
        "<c:plotArea><c:barChart><c:ser><c:cat><c:strRef><c:strCache><c:ptCount val=\"3\"/>"
        "<c:pt idx=\"0\"><c:v>a</c:v></c:pt><c:pt idx=\"2\"><c:v>c</c:v></c:pt></c:strCache>"
        "</c:strRef></c:cat></c:ser><c:ser><c:cat><c:multiLvlStrRef><c:multiLvlStrCache>"
        "<c:ptCount val=\"4\"/><c:lvl><c:pt idx=\"1\"><c:v>Q2</c:v></c:pt></c:lvl><c:lvl>"
        "<c:pt idx=\"0\"><c:v>2023</c:v></c:pt></c:lvl></c:multiLvlStrCache></c:multiLvlStrRef>"
        "</c:cat></c:ser></c:barChart></c:plotArea>");
    // The first series gives three names, the second reserves 4 places and so replaces that list.
    // Its first level puts Q2 at idx 1, and 2023 from the second level is left out. A gap in the
    // categories is an empty string, not a NaN as in the values.
    EXPECT_EQ(chart.Categories, (std::vector<std::string>{"", "Q2", "", ""}));
    chart = readChart(
        "<c:plotArea><c:barChart><c:ser><c:cat><c:strRef><c:strCache><c:ptCount val=\"3\"/>"
        "<c:pt idx=\"0\"><c:v>a</c:v></c:pt><c:pt idx=\"2\"><c:v>c</c:v></c:pt></c:strCache>"
        "</c:strRef></c:cat></c:ser></c:barChart></c:plotArea>");
    EXPECT_EQ(chart.Categories, (std::vector<std::string>{"a", "", "c"}));
}

// A format inside dLbls belongs to the labels and does not count for the axis. Without axPos to go
// by, the first axis wins. A value axis at l beats an earlier one at b, a layout met in scatter
// charts, where both axes are c:valAx.
TEST(ChartReader, ValueAxisNumberFormat) {
    struct Case {
        const char* what;
        const char* axes;
        const char* format;
    } cases[] = {
        {"none", "<c:valAx><c:axId val=\"1\"/></c:valAx>", ""},
        {"the axis's own", "<c:valAx><c:numFmt formatCode=\"0.0%\" sourceLinked=\"0\"/>"
                           "</c:valAx>", "0.0%"},
        {"not a label's", "<c:valAx><c:dLbls><c:numFmt formatCode=\"0\"/></c:dLbls></c:valAx>",
         ""},
        {"the first axis", "<c:valAx><c:numFmt formatCode=\"0.0\"/></c:valAx>"
                           "<c:valAx><c:numFmt formatCode=\"0.00\"/></c:valAx>", "0.0"},
        {"a vertical axis over a horizontal one",
         "<c:valAx><c:axPos val=\"b\"/><c:numFmt formatCode=\"0.0\"/></c:valAx>"
         "<c:valAx><c:axPos val=\"l\"/><c:numFmt formatCode=\"#,##0\"/></c:valAx>", "#,##0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readChart("<c:plotArea>" + std::string(c.axes) + "</c:plotArea>").ValNumFmt,
                  c.format)
            << c.what;
}

// Each value axis keeps its own number format, and the series of a chart-type element that
// names the secondary axis are plotted against it.
TEST(ChartReader, SecondaryAxisFormatAndSeries) {
    // Axes 1 and 2 form the primary pair, 3 and 4 the secondary one. They stand after the
    // chart-type elements, so while a series is being read the axes its ids refer to have not been
    // met yet.
    const std::string axes =
        "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
        "<c:axPos val=\"l\"/></c:valAx><c:valAx><c:axId val=\"3\"/>"
        "<c:numFmt formatCode=\"0%\"/><c:axPos val=\"r\"/></c:valAx><c:catAx><c:axId "
        "val=\"4\"/></c:catAx>";
    ChartData chart = readChart("<c:plotArea><c:barChart>" + ser("Sales", "120,560") +
                                "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>"
                                "<c:lineChart>" +
                                ser("Share", "0.1,0.4") +
                                "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>" + axes +
                                "</c:plotArea>");
    EXPECT_EQ(chart.ValNumFmt, "") << "the primary axis names none";
    EXPECT_EQ(chart.SecondaryValNumFmt, "0%");
    ASSERT_EQ(chart.Series.size(), 2u);
    // The axis ids stand on the chart-type element, so they decide for the series in it together:
    // the bar chart names 1 and 2, the line chart 3 and 4.
    EXPECT_FALSE(chart.Series[0].Secondary);
    EXPECT_TRUE(chart.Series[1].Secondary);

    // Series that all name the second axis stay on the primary one.
    chart = readChart("<c:plotArea><c:lineChart>" + ser("Share", "0.1,0.4") +
                      "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>" + axes +
                      "</c:plotArea>");
    ASSERT_EQ(chart.Series.size(), 1u);
    // With no series on the primary axis there is nothing to set this one apart from, so the flag
    // stays off, yet the format of axis 3 is still stored as the secondary one.
    EXPECT_FALSE(chart.Series[0].Secondary);
    EXPECT_EQ(chart.SecondaryValNumFmt, "0%");
}

// A series' colour is that of its fill, else of its outline; never of an effect.
TEST(ChartReader, SeriesColourFromTheFill) {
    // Explicit colours come back as upper-case hex, and a theme colour leaves the field empty. A
    // theme fill ends the search, so the red outline after it is not taken; noFill does not end
    // it, so a line series gets the colour of its outline.
    const struct {
        const char* what;
        const char* spPr;
        const char* colour;
    } cases[] = {
        {"a solid fill under a black shadow",
         "<a:solidFill><a:srgbClr val=\"4f81bd\"/></a:solidFill><a:effectLst><a:outerShdw>"
         "<a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst>",
         "4F81BD"},
        {"a theme fill with a glow", "<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"
         "<a:effectLst><a:glow><a:srgbClr val=\"000000\"/></a:glow></a:effectLst>", ""},
        {"an effect alone", "<a:effectLst><a:glow><a:srgbClr val=\"000000\"/></a:glow>"
         "</a:effectLst>", ""},
        {"the first stop of a gradient", "<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:srgbClr "
         "val=\"00B050\"/></a:gs><a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs>"
         "</a:gsLst></a:gradFill>", "00B050"},
        {"a line series' outline", "<a:noFill/><a:ln w=\"28575\"><a:solidFill><a:srgbClr "
         "val=\"ff0000\"/></a:solidFill></a:ln>", "FF0000"},
        {"a theme fill before an explicit outline", "<a:solidFill><a:schemeClr val=\"accent2\"/>"
         "</a:solidFill><a:ln><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:ln>", ""},
    };
    for (const auto& c : cases) {
        const ChartData chart = readChart("<c:plotArea><c:barChart>" +
                                          ser("A", "1", "<c:spPr>" + std::string(c.spPr) +
                                                            "</c:spPr>") +
                                          "</c:barChart></c:plotArea>");
        ASSERT_EQ(chart.Series.size(), 1u) << c.what;
        EXPECT_EQ(chart.Series[0].Color, c.colour) << c.what;
    }
}

TEST(ChartReader, ChartLevelSettings) {
    // Repeated settings show which one counts: stacked stands before clustered, an overlap of -20
    // before x, and the maximum 50 of the first value axis before the 9 of the second. Both
    // spellings of a set boolean occur, 1 on the category axis and true on the value axis.
    ChartData chart = readChart(
        "<c:title><c:tx><c:rich><a:p><a:r><a:t>Sa</a:t></a:r><a:r><a:t>les</a:t></a:r></a:p>"
        "</c:rich></c:tx></c:title><c:plotArea><c:barChart><c:barDir val=\"col\"/>"
        "<c:grouping val=\"stacked\"/><c:grouping val=\"clustered\"/><c:varyColors val=\"1\"/>" +
        ser("A", "1") +
        "<c:dLbls><c:showVal val=\"1\"/><c:showPercent val=\"0\"/></c:dLbls>"
        "<c:gapWidth val=\"80\"/><c:overlap val=\"-20\"/><c:overlap val=\"x\"/></c:barChart>"
        "<c:catAx><c:axId val=\"1\"/><c:title><c:tx><c:rich><a:p><a:r><a:t>Month</a:t></a:r>"
        "</a:p></c:rich></c:tx></c:title><c:delete val=\"1\"/></c:catAx>"
        "<c:valAx><c:axId val=\"10\"/><c:scaling><c:logBase val=\"10\"/><c:max val=\"50\"/>"
        "<c:min val=\"-5\"/></c:scaling><c:delete val=\"true\"/><c:majorUnit val=\"5\"/>"
        "<c:minorUnit val=\"1\"/><c:crossesAt val=\"2\"/><c:title><c:tx><c:rich><a:p><a:r>"
        "<a:t>Units</a:t></a:r></a:p></c:rich></c:tx></c:title></c:valAx>"
        "<c:valAx><c:axId val=\"20\"/><c:scaling><c:max val=\"9\"/></c:scaling></c:valAx>"
        "</c:plotArea><c:legend><c:legendPos val=\"t\"/></c:legend>"
        "<c:dispBlanksAs val=\"zero\"/>");
    EXPECT_EQ(chart.Title, "Sa les") << "a space at every run boundary";
    EXPECT_EQ(chart.Grouping, model::ChartGrouping::Stacked) << "the first grouping wins";
    EXPECT_TRUE(chart.VaryColors);
    EXPECT_TRUE(chart.DataLabels.ShowVal);
    EXPECT_FALSE(chart.DataLabels.ShowPercent);
    EXPECT_EQ(chart.GapWidthPct, 80);
    EXPECT_EQ(chart.OverlapPct, -20) << "a value that does not parse changes nothing";
    // The titles of the category and value axes go to fields of their own and leave the chart's
    // title alone, unlike the date axis title in EdgeCasesOfAxesLegendAndTitles.
    EXPECT_EQ(chart.XAxisTitle, "Month");
    EXPECT_TRUE(chart.CategoryAxisDeleted);
    EXPECT_EQ(chart.YAxisTitle, "Units");
    EXPECT_TRUE(chart.ValueAxisDeleted);
    // Zero is a valid minimum, so the number alone could not tell whether the axis gave one;
    // HasCrossesAt does the same for CrossesAt.
    EXPECT_TRUE(chart.HasValMin);
    EXPECT_EQ(chart.ValMin, -5);
    EXPECT_EQ(chart.ValMax, 50) << "the first axis that gives a maximum";
    EXPECT_EQ(chart.LogBase, 10);
    EXPECT_EQ(chart.MajorUnit, 5);
    EXPECT_EQ(chart.MinorUnit, 1);
    EXPECT_TRUE(chart.HasCrossesAt);
    EXPECT_EQ(chart.CrossesAt, 2);
    // Two value axes with the different ids 10 and 20 are enough for a secondary axis, even though
    // no series names either.
    EXPECT_TRUE(chart.HasSecondaryAxis);
    EXPECT_EQ(chart.LegendPos, model::LegendPos::Top);
    EXPECT_FALSE(chart.LegendDeleted);
    EXPECT_EQ(chart.DispBlanksAs, model::BlanksAs::Zero);
}

TEST(ChartReader, PlotVisOnlyIsOffOnlyForZero) {
    // This flag has a rule of its own, apart from that of chartOnValue(): the word false leaves it
    // on, and so does a missing val. Without the element it is off.
    struct Case {
        const char* element;
        bool on;
    } cases[] = {
        {"<c:plotVisOnly val=\"1\"/>", true},
        {"<c:plotVisOnly val=\"false\"/>", true},
        {"<c:plotVisOnly/>", true},
        {"<c:plotVisOnly val=\"0\"/>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readChart("<c:plotArea><c:barChart/></c:plotArea>" + std::string(c.element))
                      .PlotVisOnly,
                  c.on)
            << c.element;
}

// A later c:title replaces the text stored before it, even with nothing, so the order of the
// titles in the part matters. Value axes have to differ in id to count as primary and secondary,
// as 10 and 20 do in ChartLevelSettings.
TEST(ChartReader, EdgeCasesOfAxesLegendAndTitles) {
    // Two value axes that both carry id 0 are no secondary axis.
    EXPECT_FALSE(readChart("<c:plotArea><c:barChart/><c:valAx><c:axId val=\"0\"/></c:valAx>"
                           "<c:valAx><c:axId val=\"0\"/></c:valAx></c:plotArea>")
                     .HasSecondaryAxis);
    // A hidden legend entry reports the whole legend as hidden.
    EXPECT_TRUE(readChart("<c:plotArea><c:barChart/></c:plotArea><c:legend><c:legendPos "
                          "val=\"r\"/><c:legendEntry><c:idx val=\"0\"/><c:delete val=\"1\"/>"
                          "</c:legendEntry></c:legend>")
                    .LegendDeleted);
    // The title of a date axis, which no reader consumes, is the last title met.
    EXPECT_EQ(readChart("<c:title><c:tx><c:rich><a:p><a:r><a:t>Chart</a:t></a:r></a:p></c:rich>"
                        "</c:tx></c:title><c:plotArea><c:lineChart/><c:dateAx><c:title><c:tx>"
                        "<c:rich><a:p><a:r><a:t>Date</a:t></a:r></a:p></c:rich></c:tx></c:title>"
                        "</c:dateAx></c:plotArea>")
                  .Title,
              "Date");
    // A second title without text empties the title.
    EXPECT_EQ(readChart("<c:title><c:tx><c:v>First</c:v></c:tx></c:title><c:title/>"
                        "<c:plotArea><c:barChart/></c:plotArea>")
                  .Title,
              "");
    // A title taken from a cell shows its cached text, not the reference.
    EXPECT_EQ(readChart("<c:title><c:tx><c:strRef><c:f>Sheet1!$A$1</c:f><c:strCache><c:pt>"
                        "<c:v>Revenue</c:v></c:pt></c:strCache></c:strRef></c:tx></c:title>"
                        "<c:plotArea><c:barChart/></c:plotArea>")
                  .Title,
              "Revenue");
}

TEST(ChartReader, SeriesDetails) {
    // Series A gives explicit settings, while series B has an empty trend line and empty error
    // bars, so the pair sets read values beside defaults.
    ChartData chart = readChart(
        "<c:plotArea><c:lineChart>" +
        ser("A", "1,2,3",
            "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill><a:effectLst>"
            "<a:outerShdw><a:srgbClr val=\"000000\"/></a:outerShdw></a:effectLst></c:spPr>"
            "<c:marker><c:symbol val=\"circle\"/><c:symbol val=\"\"/></c:marker>"
            "<c:dLbls><c:dLbl><c:showSerName val=\"1\"/></c:dLbl></c:dLbls>"
            "<c:trendline><c:spPr><a:ln><a:solidFill><a:srgbClr val=\"ff0000\"/></a:solidFill>"
            "</a:ln></c:spPr><c:trendlineType val=\"movingAvg\"/><c:period val=\"3\"/>"
            "</c:trendline><c:errBars><c:errDir val=\"x\"/><c:errValType val=\"percentage\"/>"
            "<c:val val=\"10\"/></c:errBars><c:smooth/>") +
        ser("B", "4", "<c:trendline/><c:errBars/>") + "</c:lineChart></c:plotArea>");
    ASSERT_EQ(chart.Series.size(), 2u);
    const ChartSeries& a = chart.Series[0];
    EXPECT_EQ(a.Color, "") << "a theme fill, whatever colour its shadow has";
    // The second symbol has an empty val, which does not overwrite circle.
    EXPECT_EQ(a.MarkerSymbol, "circle");
    ASSERT_TRUE(a.DataLabels);
    // The flag stands in the label of a single point but is recorded for the whole series; the
    // chart's own label settings stay untouched.
    EXPECT_TRUE(a.DataLabels->ShowSerName);
    EXPECT_FALSE(chart.DataLabels.ShowSerName);
    ASSERT_TRUE(a.Trendline);
    EXPECT_EQ(a.Trendline->Kind, model::TrendlineKind::MovingAvg);
    // For a moving average Order holds the period, here 3.
    EXPECT_EQ(a.Trendline->Order, 3);
    // The red stands in the c:spPr of the trend line, so it goes here and not into the colour of
    // the series.
    EXPECT_EQ(a.Trendline->Color, "FF0000");
    ASSERT_TRUE(a.ErrBars);
    EXPECT_EQ(a.ErrBars->Direction, model::ErrBarDir::X);
    EXPECT_EQ(a.ErrBars->ErrValType, model::ErrValType::Percentage);
    EXPECT_EQ(a.ErrBars->Value, 10);
    // c:smooth without val means on. Given on a series it reaches that series alone, so B stays
    // unsmoothed, unlike smoothing given on the chart-type element.
    EXPECT_TRUE(a.Smooth);

    const ChartSeries& b = chart.Series[1];
    EXPECT_FALSE(b.DataLabels);
    // The mere presence of c:trendline or c:errBars creates the object, with linear, Y and fixed
    // value as defaults.
    ASSERT_TRUE(b.Trendline);
    EXPECT_EQ(b.Trendline->Kind, model::TrendlineKind::Linear);
    ASSERT_TRUE(b.ErrBars);
    EXPECT_EQ(b.ErrBars->Direction, model::ErrBarDir::Y);
    EXPECT_EQ(b.ErrBars->ErrValType, model::ErrValType::FixedVal);
    EXPECT_FALSE(b.Smooth);
}

// Names this program does not know read as what the drawing has always made of them.
TEST(ChartReader, UnknownNamesReadAsTheirFallbacks) {
    const ChartData chart = readChart(
        "<c:plotArea><c:barChart><c:grouping val=\"Stacked\"/>" +
        ser("A", "1", "<c:trendline><c:trendlineType val=\"cubic\"/></c:trendline>"
                      "<c:errBars><c:errDir val=\"z\"/><c:errValType val=\"range\"/></c:errBars>") +
        "</c:barChart><c:lineChart><c:grouping val=\"stacked\"/></c:lineChart></c:plotArea>"
        "<c:legend><c:legendPos val=\"left\"/></c:legend><c:dispBlanksAs val=\"skip\"/>");
    // Names are matched by exact case, so Stacked with a capital is unknown. An unknown grouping
    // still counts as the first one, and the stacked of the later line chart does not replace it.
    EXPECT_EQ(chart.Grouping, model::ChartGrouping::Other) << "still the first grouping";
    EXPECT_EQ(chart.LegendPos, model::LegendPos::Bottom);
    EXPECT_EQ(chart.DispBlanksAs, model::BlanksAs::Gap);
    ASSERT_EQ(chart.Series.size(), 1u);
    ASSERT_TRUE(chart.Series[0].Trendline && chart.Series[0].ErrBars);
    // An unknown name acts like an absent one: these are the values that the empty elements of
    // series B give in SeriesDetails.
    EXPECT_EQ(chart.Series[0].Trendline->Kind, model::TrendlineKind::Linear);
    EXPECT_EQ(chart.Series[0].ErrBars->Direction, model::ErrBarDir::Y);
    EXPECT_EQ(chart.Series[0].ErrBars->ErrValType, model::ErrValType::FixedVal);
}

TEST(ChartReader, EmptySeriesAreDroppedAndLargeChartsCut) {
    EXPECT_TRUE(
        readChart("<c:plotArea><c:barChart><c:ser/></c:barChart></c:plotArea>").Series.empty());

    std::string many;
    for (std::size_t i = 0; i < limits::kMaxChartSeries + 3; ++i) many += ser("s", "1");
    EXPECT_EQ(
        readChart("<c:plotArea><c:barChart>" + many + "</c:barChart></c:plotArea>").Series.size(),
        limits::kMaxChartSeries);

    // Starting from one value, the loop adds kMaxChartPoints - 2 more, so the first series leaves
    // room for exactly one point.
    std::string values = "1";
    for (std::size_t i = 1; i < limits::kMaxChartPoints - 1; ++i) values += ",1";
    // The cap on points is shared by the series in the order they are read, so b keeps 1 of its 4
    // values and is itself not dropped.
    ChartData big = readChart("<c:plotArea><c:barChart>" + ser("a", values) + ser("b", "1,2,3,4") +
                              "</c:barChart></c:plotArea>");
    ASSERT_EQ(big.Series.size(), 2u);
    EXPECT_EQ(big.Series[0].Values.size(), limits::kMaxChartPoints - 1);
    EXPECT_EQ(big.Series[1].Values, (std::vector<double>{1})) << "cut to the chart's budget";
}

// A point count alone asks for nothing past what the chart keeps: 1,024 named series that
// each state 100,000 values and categories and give none hold the chart's cap of values in
// all (the first series takes them), and one list of categories.
TEST(ChartReader, SparseSeriesHoldNoMoreThanTheChartKeeps) {
    std::string many;
    for (std::size_t i = 0; i < limits::kMaxChartSeries; ++i)
        many += "<c:ser><c:tx><c:v>s</c:v></c:tx><c:cat><c:strLit><c:ptCount val=\"100000\"/>"
                "</c:strLit></c:cat><c:val><c:numLit><c:ptCount val=\"100000\"/></c:numLit>"
                "</c:val></c:ser>";
    const ChartData chart =
        readChart("<c:plotArea><c:lineChart>" + many + "</c:lineChart></c:plotArea>");
    ASSERT_EQ(chart.Series.size(), limits::kMaxChartSeries);
    std::size_t held = 0;
    // Capacity is summed rather than size, so memory reserved for points and never filled counts
    // as well.
    for (const ChartSeries& s : chart.Series) held += s.Values.capacity();
    EXPECT_LE(held, limits::kMaxChartPoints);
    // The first series alone reaches the cap, so together with the total above the remaining ones
    // can hold no capacity at all, though they stay in the list.
    EXPECT_EQ(chart.Series[0].Values.size(), limits::kMaxChartPoints);
    EXPECT_EQ(chart.Categories.size(), limits::kMaxChartPoints);
}

TEST(ChartReader, MalformedPartsThrowAfterReadingWhatParsed) {
    test::OpenArchive pkg(std::vector<std::pair<std::string, std::string>>{
        {"chart.xml", "<c:chartSpace xmlns:c=\"c\"><c:chart><c:plotArea><c:barChart>"}});
    ChartData chart;
    // The chart is passed by reference and filled while reading, so what was read before the error
    // stays visible to the caller. Here that is the bar chart, which counts as a column chart
    // without barDir.
    EXPECT_THROW(extractChartStruct(pkg.entry("chart.xml"), chart, nullptr), Error);
    EXPECT_EQ(chart.Kind, "column");
}

TEST(ChartReader, RealNumbers) {
    // A number too large for a double, such as 1e999, fails to parse and does not become infinity,
    // whereas the written words for infinity do parse. Blanks around the number and a leading plus
    // are accepted.
    struct Case {
        const char* text;
        std::optional<double> want;  // nullopt: does not parse; NaN compared by isnan
    } cases[] = {
        {" 2.5 ", 2.5},         {"-1e3", -1000},     {"+4", 4},
        {"Infinity", HUGE_VAL}, {"-INF", -HUGE_VAL}, {"1e999", std::nullopt},
        {"abc", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseChartReal(c.text), c.want) << c.text;
    // NaN is a parsed value, not a failure, and it equals nothing, so it is checked outside the
    // table. The difference shows in chart points: CachedValuesAndCategories expects a blank for
    // NaN and 0 for abc.
    EXPECT_TRUE(std::isnan(*parseChartReal("nan")));
    EXPECT_TRUE(std::isnan(*parseChartReal("-NaN")));
}

// A missing or empty val means on, as with c:smooth in SeriesDetails. Of the other values here, 1
// and true read as on, and case matters: True is off.
TEST(ChartReader, OnValues) {
    struct Case {
        const char* xml;
        bool on;
    } cases[] = {
        {"<x/>", true},
        {"<x val=\"\"/>", true},
        {"<x val=\"1\"/>", true},
        {"<x val=\"true\"/>", true},
        {"<x val=\"True\"/>", false},
        {"<x val=\"on\"/>", false},
        {"<x val=\"0\"/>", false},
    };
    for (const auto& c : cases) EXPECT_EQ(chartOnValue(Snippet(c.xml).root()), c.on) << c.xml;
}

// An inline drawing of 200 x 100 pt showing the chart of relationship `id`.
std::string chartDrawing(const std::string& id) {
    // The extent is in EMU, 12700 to the point: 2540000 / 12700 = 200 and 1270000 / 12700 = 100.
    // The r:id has to name a relationship that the test adds to the document.
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"2540000\" cy=\"1270000\"/>"
           "<wp:docPr id=\"1\" name=\"c\"/><a:graphic><a:graphicData><c:chart "
           "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
           id + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

TEST(ChartLoader, OneSharedModelPerRelationshipAndPlaceholdersForUnreadableCharts) {
    const std::string column =
        chartPart("<c:plotArea><c:barChart>" + ser("A", "1") + "</c:barChart></c:plotArea>");
    // A chart-type element the reader does not know leaves no model.
    const std::string unknown = chartPart("<c:plotArea><c:cylinderChart>" + ser("Q", "7") +
                                          "</c:cylinderChart></c:plotArea>");
    // Each drawing is a paragraph of its own, and the run indexes below depend on the order rC1,
    // rC2, rC3.
    const std::string body = chartDrawing("rC1") + chartDrawing("rC2") + chartDrawing("rC3");
    // rC1 and rC2 target the same part, and rC3 leads to the part with the unknown chart type. The
    // relationship ids, not the part names, are the keys of ChartsData and Charts.
    const std::string bytes = test::DocxBuilder::withBody(body)
                                  .part("word/charts/chart1.xml", column)
                                  .part("word/charts/chart2.xml", unknown)
                                  .rel("rC1", test::relType("chart"), "charts/chart1.xml")
                                  .rel("rC2", test::relType("chart"), "charts/chart1.xml")
                                  .rel("rC3", test::relType("chart"), "charts/chart2.xml")
                                  .bytes();
    MemorySource source(bytes.data(), bytes.size());
    auto doc = ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");

    // rC3 has no entry here; its chart is kept as text in Charts, where the series name Q and the
    // value 7 are joined.
    ASSERT_EQ(doc->ChartsData.size(), 2u);
    const auto& one = doc->ChartsData.at("rC1");
    const auto& two = doc->ChartsData.at("rC2");
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.get(), two.get()) << "one model per relationship";
    EXPECT_EQ(one->Kind, "column");
    EXPECT_EQ(doc->Charts.at("rC3"), "Q 7");

    std::vector<const model::Run*> runs;
    // std::get throws for a block that is not a paragraph, so the test also fails if the body
    // comes to hold another kind of block.
    for (const auto& block : doc->Body)
        for (const model::Run& run : std::get<Paragraph>(*block).Runs) runs.push_back(&run);
    // Three frames make three runs, and the unreadable chart adds a fourth, the placeholder text
    // after its frame.
    ASSERT_EQ(runs.size(), 4u);
    ASSERT_TRUE(runs[0]->extra().VMLShape && runs[0]->extra().VMLShape->Chart);
    EXPECT_EQ(runs[0]->extra().VMLShape->Chart.get(), one.get())
        << "the frame shares the stored model";
    EXPECT_EQ(runs[0]->extra().VMLShape->WidthPt, 200);
    EXPECT_EQ(runs[0]->extra().VMLShape->TextBox, "");
    // The frame of the unreadable chart remains, with no model and with the text in its box, while
    // the frame of a readable chart keeps that box empty.
    ASSERT_TRUE(runs[2]->extra().VMLShape);
    EXPECT_FALSE(runs[2]->extra().VMLShape->Chart);
    EXPECT_EQ(runs[2]->extra().VMLShape->TextBox, "Chart: Q 7");
    EXPECT_EQ(runs[3]->Text, "[Chart: Q 7]");
    EXPECT_TRUE(runs[3]->Props.Italic);
}

}  // namespace
}  // namespace tessaro::docx
