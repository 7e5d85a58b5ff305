// Extended chart parts, and the colour-style and style parts beside classic chart parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "docx/archive_fixture.h"
#include "docx/chart/chart.h"
#include "docx/docx.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A side part is found by the chart's file name: chart3.xml pairs with colors3.xml or style3.xml,
// and chart.xml, which has no number, pairs with colors.xml. The number must match exactly, so
// chart.xml gets no style although style3.xml exists. The base name counts too: diagram7.xml gets
// nothing although colors7.xml is in the package. A path without the leading word/ still reaches
// the part under word/charts/.
TEST(ChartSideParts, NamesBesideTheChartPart) {
    test::OpenArchive pkg({{"word/charts/colors3.xml", "<x/>"},
                           {"word/charts/style3.xml", "<x/>"},
                           {"word/charts/colors.xml", "<x/>"},
                           {"word/charts/colors7.xml", "<x/>"}});
    const partIndex parts = pkg.parts();
    const struct {
        const char* chart;
        const char* kind;
        const char* want;  // empty: none
    } cases[] = {
        {"word/charts/chart3.xml", "colors", "word/charts/colors3.xml"},
        {"word/charts/chart3.xml", "style", "word/charts/style3.xml"},
        {"charts/chart3.xml", "colors", "word/charts/colors3.xml"},
        {"word/charts/chart.xml", "colors", "word/charts/colors.xml"},
        {"word/charts/chart.xml", "style", ""},
        {"word/charts/diagram7.xml", "colors", ""},
        {"word/charts/chart9.xml", "colors", ""},
    };
    for (const auto& c : cases) {
        const zip::Entry* e = chartSibling(parts, c.chart, c.kind);
        // A null entry becomes an empty string here, so the rows that expect no sibling go through
        // the same comparison as the others.
        EXPECT_EQ(e ? e->name() : "", c.want) << c.chart << " " << c.kind;
    }
}

// Scheme colours go through the theme map and come out in upper case, so 4472c4 becomes 4472C4. A
// name that is absent (accent2) or mapped to an empty string (accent3) is kept as "scheme:" plus
// the name, which keeps its place in the palette.
TEST(ChartSideParts, PalettesFromColourStyleParts) {
    const std::map<std::string, std::string> theme{{"accent1", "4472c4"}, {"accent3", ""}};
    const std::string ns = "xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/"
                           "chartStyle\" xmlns:a=\"http://schemas.openxmlformats.org/"
                           "drawingml/2006/main\"";
    // The sysClr row yields two colours, not three, because system colours add no entry. The last
    // row is cut off inside its second srgbClr: the colour read before the break is kept and no
    // error leaves the extractor.
    const struct {
        const char* what;
        std::string xml;
        std::vector<std::string> palette;
        std::string method;
    } cases[] = {
        {"theme colours, defined and not",
         "<cs:colorStyle " + ns + " meth=\"cycle\" id=\"10\"><a:schemeClr val=\"accent1\"/>"
         "<a:schemeClr val=\"accent2\"/><a:schemeClr val=\"accent3\"/></cs:colorStyle>",
         {"4472C4", "scheme:accent2", "scheme:accent3"},
         "cycle"},
        {"modifiers are not applied; nested colours count in order",
         "<cs:colorStyle " + ns + "><a:srgbClr val=\"ff0000\"><a:lumMod val=\"50000\"/>"
         "</a:srgbClr><cs:variation><a:srgbClr val=\"00FF00\"/><a:sysClr val=\"window\"/>"
         "</cs:variation></cs:colorStyle>",
         {"FF0000", "00FF00"},
         ""},
        {"a method without colours", "<cs:colorStyle " + ns + " meth=\"withinLinear\"/>", {},
         "withinLinear"},
        {"malformed after the first colour",
         "<cs:colorStyle " + ns + "><a:srgbClr val=\"123456\"/><a:srgbClr", {"123456"}, ""},
    };
    for (const auto& c : cases) {
        test::OpenArchive pkg({{"colors1.xml", c.xml}});
        const ChartColorStyle got = extractChartColorStyle(pkg.entry("colors1.xml"), theme, {});
        EXPECT_EQ(got.Palette, c.palette) << c.what;
        EXPECT_EQ(got.Method, c.method) << c.what;
    }
}

// The sz attribute counts hundredths of a point, so 900 becomes 9 and 1197 becomes 11.97. Each
// size belongs to the element that encloses its defRPr.
TEST(ChartSideParts, TextSizesFromStyleParts) {
    const std::string ns = "xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/"
                           "chartStyle\" xmlns:a=\"http://schemas.openxmlformats.org/"
                           "drawingml/2006/main\"";
    // The defRPr with 5000 sits directly under chartStyle, just after categoryAxis has closed. It
    // must not leak into the category axis, which stays at 9, nor into another field. An extractor
    // that forgot to leave the axis on its end tag would report 50.
    const std::string part =
        "<cs:chartStyle " + ns + "><cs:axisTitle><cs:defRPr sz=\"1000\"/></cs:axisTitle>"
        "<cs:categoryAxis><cs:defRPr sz=\"900\"/></cs:categoryAxis><cs:defRPr sz=\"5000\"/>"
        "<cs:dataLabel><cs:defRPr sz=\"bad\"/></cs:dataLabel>"
        "<cs:title><cs:defRPr sz=\"1400\"/><cs:defRPr sz=\"1197\"/></cs:title>"
        "<cs:valueAxis><cs:defRPr sz=\"800\"/></cs:valueAxis></cs:chartStyle>";
    test::OpenArchive pkg({{"style1.xml", part}});
    const ChartStyleSummary s = extractChartStyleSummary(pkg.entry("style1.xml"));
    // The title holds two sizes, 1400 and then 1197, and the later one wins.
    EXPECT_DOUBLE_EQ(s.TitleFontSizePt, 11.97);
    EXPECT_DOUBLE_EQ(s.CatAxisFontSizePt, 9);
    EXPECT_DOUBLE_EQ(s.ValAxisFontSizePt, 8);
    EXPECT_DOUBLE_EQ(s.AxisTitleFontSizePt, 10);
    EXPECT_DOUBLE_EQ(s.DataLabelFontSizePt, 0) << "a size that is not a whole number is ignored";
}

// An extended chart part holding `body` inside cx:chartSpace.
std::string chartExPart(const std::string& body) {
    // Both prefixes are bound on the root, so the fragments built by the helpers below can use cx:
    // and a: without declaring them.
    return "<cx:chartSpace xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" +
           body + "</cx:chartSpace>";
}

// Indices count from 0, so {"7", "8"} gives idx 0 and idx 1. Values are inserted unescaped; one
// containing < or & would change the markup.
std::string pts(const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += "<cx:pt idx=\"" + std::to_string(i) + "\">" + values[i] + "</cx:pt>";
    return out;
}

// The id is plain text with no check for order or uniqueness, which lets a test list sets as 5, 1,
// 0.
std::string dataSet(const std::string& id, const std::string& dims) {
    return "<cx:data id=\"" + id + "\">" + dims + "</cx:data>";
}

// ptCount is taken from the vector, so the declared count agrees with the points written.
std::string strDim(const std::vector<std::string>& v, const std::string& type = "cat") {
    return "<cx:strDim type=\"" + type + "\"><cx:lvl ptCount=\"" + std::to_string(v.size()) +
           "\">" + pts(v) + "</cx:lvl></cx:strDim>";
}

// Values are strings rather than numbers so that a row can include a point such as "x" that does
// not parse.
std::string numDim(const std::vector<std::string>& v, const std::string& type = "val") {
    return "<cx:numDim type=\"" + type + "\"><cx:lvl ptCount=\"" + std::to_string(v.size()) +
           "\">" + pts(v) + "</cx:lvl></cx:numDim>";
}

std::string series(const std::string& layout, const std::string& inside = "") {
    return "<cx:series layoutId=\"" + layout + "\">" + inside + "</cx:series>";
}

// Each call starts from an empty ChartData, so nothing carries over between rows. An Error from
// the extractor passes straight through to the caller, which the malformed case further down
// relies on.
ChartData readChartEx(const std::string& body) {
    test::OpenArchive pkg({{"chartEx1.xml", chartExPart(body)}});
    ChartData chart;
    extractChartExStruct(pkg.entry("chartEx1.xml"), chart);
    return chart;
}

// The layout name is matched without regard to case for Waterfall, pareto is reported as
// histogram, and clusteredColumn alone gives no kind. regionMap and boxWhisker keep their
// spelling. With funnel followed by treemap the kind is treemap.
TEST(ChartExReader, KindsFromTheLastSeriesLayout) {
    // All rows share this one data set, so differences in the result come from the series layouts
    // alone.
    const std::string data = "<cx:chartData>" + dataSet("0", numDim({"1"})) + "</cx:chartData>";
    const struct {
        std::string series;
        const char* kind;
    } cases[] = {
        {series("Waterfall"), "waterfall"},
        {series("funnel") + series("treemap"), "treemap"},
        {series("sunburst"), "sunburst"},
        {series("pareto"), "histogram"},
        {series("clusteredColumn"), ""},
        {series("regionMap"), "regionMap"},
        {series("boxWhisker"), "boxWhisker"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const ChartData chart =
            readChartEx(data + "<cx:chart><cx:plotArea><cx:plotAreaRegion>" + c.series +
                        "</cx:plotAreaRegion></cx:plotArea></cx:chart>");
        EXPECT_EQ(chart.Kind, c.kind) << c.series;
        // The series count follows the kind, not the number of cx:series elements: funnel plus
        // treemap still gives one series, and a chart without a kind gives none even though its
        // data set holds a value.
        EXPECT_EQ(chart.Series.size(), chart.Kind.empty() ? 0u : 1u) << c.series;
    }
    // Both spellings are accepted, chartEx at the end of a type and chartex in the middle of one,
    // while the classic chart relationship is refused.
    EXPECT_TRUE(isChartExRel("http://schemas.microsoft.com/office/2014/relationships/chartEx"));
    EXPECT_TRUE(isChartExRel("urn:chartex:x"));
    EXPECT_FALSE(isChartExRel(test::relType("chart")));
}

TEST(ChartExReader, DataSetsSeriesAndSubtotals) {
    // The formula comes before the cached text, so a reader that took the first text it met would
    // return Sheet1!$B$1 instead of Sales.
    const std::string name =
        "<cx:tx><cx:txData><cx:f>Sheet1!$B$1</cx:f><cx:v>Sales</cx:v></cx:txData></cx:tx>";
    // In the row with ids 5, 1 and 0, set 5 has only strings and is passed over together with its
    // category, and set 1 supplies {9} because it comes before set 0 in the document. Subtotal
    // indices keep their written order, {4, 0}, and the unparsable x is skipped. Dropping a bad
    // number leaves the categories alone: two values, three categories.
    const struct {
        const char* what;
        std::string data;
        std::string layout;
        std::string inside;
        std::vector<double> values;
        std::vector<std::string> categories;
        std::vector<int> subtotals;
        std::string title;
    } cases[] = {
        {"five categories and values",
         dataSet("0", strDim({"A", "B", "C", "D", "E"}) + numDim({"1", "2", "3", "4", "5"})),
         "funnel", name, {1, 2, 3, 4, 5}, {"A", "B", "C", "D", "E"}, {}, ""},
        {"sizes stand in for values", dataSet("0", numDim({"7", "8"}, "size")), "treemap", "",
         {7, 8}, {}, {}, ""},
        {"a number that does not parse is dropped",
         dataSet("0", strDim({"A", "B", "C"}) + numDim({"1", "x", "3"})), "funnel", "", {1, 3},
         {"A", "B", "C"}, {}, ""},
        {"the first set with values, in document order",
         dataSet("5", strDim({"none"})) + dataSet("1", numDim({"9"})) + dataSet("0", numDim({"4"})),
         "sunburst", "", {9}, {}, {}, ""},
        {"waterfall subtotals",
         dataSet("0", numDim({"1", "2", "3", "4", "5"})), "waterfall",
         "<cx:layoutPr><cx:subtotals><cx:idx val=\"4\"/><cx:idx val=\"0\"/><cx:idx val=\"x\"/>"
         "</cx:subtotals></cx:layoutPr>",
         {1, 2, 3, 4, 5}, {}, {4, 0}, ""},
        {"subtotals of a funnel are dropped", dataSet("0", numDim({"1"})), "funnel",
         "<cx:layoutPr><cx:subtotals><cx:idx val=\"0\"/></cx:subtotals></cx:layoutPr>", {1}, {},
         {}, ""},
        {"a dimension outside every data set is not read",
         numDim({"3"}) + dataSet("0", numDim({"6"})), "funnel", "", {6}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        const ChartData chart = readChartEx(
            "<cx:chartData>" + c.data + "</cx:chartData><cx:chart><cx:title><cx:tx><cx:txData>"
            "<cx:v>Chart</cx:v></cx:txData></cx:tx></cx:title><cx:plotArea><cx:plotAreaRegion>" +
            series(c.layout, c.inside) +
            "</cx:plotAreaRegion><cx:axis><cx:title><cx:tx><cx:txData><cx:v>Axis</cx:v>"
            "</cx:txData></cx:tx></cx:title></cx:axis></cx:plotArea></cx:chart>");
        // This must stop the test on failure, because the checks below index Series[0].
        ASSERT_EQ(chart.Series.size(), 1u) << c.what;
        EXPECT_EQ(chart.Series[0].Values, c.values) << c.what;
        EXPECT_EQ(chart.Categories, c.categories) << c.what;
        EXPECT_EQ(chart.WaterfallSubtotals, c.subtotals) << c.what;
        EXPECT_EQ(chart.Title, "Axis") << c.what << ": the last title wins";
        if (!c.inside.empty() && c.inside == name) {
            EXPECT_EQ(chart.Series[0].Name, "Sales") << "the cached name, not the reference";
        }
    }
    // The chart and series elements are still open when chartSpace closes. Unlike the colour-style
    // extractor, which keeps what it has read, this one throws.
    EXPECT_THROW(readChartEx("<cx:chart><cx:series layoutId=\"funnel\">"), Error);
}

// Runs the whole path from package bytes to the document model. Only the two chart parts have
// relationships; colors2.xml and style2.xml have none and are reached through the number they
// share with chart2.xml. The body is one empty paragraph, so charts are loaded from the
// relationships without a drawing that refers to them.
TEST(ChartLoader, SidePartsAndExtendedChartsReachTheModel) {
    const std::string classic =
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart><c:plotArea><c:pieChart><c:ser><c:val><c:numLit><c:pt><c:v>1</c:v></c:pt>"
        "</c:numLit></c:val></c:ser></c:pieChart></c:plotArea></c:chart></c:chartSpace>";
    const std::string ex = chartExPart(
        "<cx:chartData>" + dataSet("0", numDim({"2", "3"})) +
        "</cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>" + series("waterfall") +
        "</cx:plotAreaRegion></cx:plotArea></cx:chart>");
    // The side parts bind their prefixes to the short URIs "s" and "a", so this also shows that
    // the colours and the title size are read without the full namespace names.
    const std::string bytes =
        test::DocxBuilder::withBody("<w:p/>")
            .part("word/charts/chart2.xml", classic)
            .part("word/charts/colors2.xml",
                  "<cs:colorStyle xmlns:cs=\"s\" xmlns:a=\"a\" meth=\"cycle\"><a:srgbClr "
                  "val=\"112233\"/><a:srgbClr val=\"445566\"/></cs:colorStyle>")
            .part("word/charts/style2.xml",
                  "<cs:chartStyle xmlns:cs=\"s\"><cs:title><cs:defRPr sz=\"1600\"/></cs:title>"
                  "</cs:chartStyle>")
            .part("word/charts/chartEx1.xml", ex)
            .rel("rIdC", test::relType("chart"), "charts/chart2.xml")
            .rel("rIdX", "http://schemas.microsoft.com/office/2014/relationships/chartEx",
                 "charts/chartEx1.xml")
            .bytes();
    // The source is given a pointer into bytes, which is declared first and therefore outlives
    // both the source and the document.
    MemorySource source(bytes.data(), bytes.size());
    auto doc = ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    // ChartsData is keyed by relationship id, not by part name. The assertion guards the at() call
    // that follows.
    ASSERT_TRUE(doc->ChartsData.count("rIdC"));
    const ChartData& pie = *doc->ChartsData.at("rIdC");
    EXPECT_EQ(pie.Palette, (std::vector<std::string>{"112233", "445566"}));
    EXPECT_EQ(pie.PaletteMethod, "cycle");
    EXPECT_EQ(pie.StyleSummary.TitleFontSizePt, 16);
    ASSERT_TRUE(doc->ChartsData.count("rIdX"));
    EXPECT_EQ(doc->ChartsData.at("rIdX")->Kind, "waterfall");
    EXPECT_EQ(doc->ChartsData.at("rIdX")->Series.at(0).Values, (std::vector<double>{2, 3}));
}

}  // namespace
}  // namespace tessaro::docx
