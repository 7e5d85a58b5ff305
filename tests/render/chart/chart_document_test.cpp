// Whole documents with chart parts, converted and read back: texts and painted shapes.
#include <gtest/gtest.h>

#include <string>

#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// A chart part as a spreadsheet program writes it: names, categories and values are cell
// references with their cached texts.
std::string chartPart(const std::string& plot, const std::string& afterPlot = "") {
    // The plot goes inside c:plotArea before the two axes, so it has to name axes 1 (categories)
    // and 2 (values) in its own c:axId elements. What is passed as afterPlot lands between the
    // plot area and c:plotVisOnly, which is where a c:legend belongs. The value axis sets no
    // minimum, maximum or unit, so its range has to come from the data.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>"
           "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Quarterly Sales</a:t></a:r></a:p>"
           "</c:rich></c:tx><c:overlay val=\"0\"/></c:title><c:autoTitleDeleted val=\"0\"/>"
           "<c:plotArea><c:layout/>" +
           plot +
           "<c:catAx><c:axId val=\"1\"/><c:delete val=\"0\"/><c:axPos val=\"b\"/>"
           "<c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:scaling>"
           "<c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/>"
           "<c:majorGridlines/><c:crossAx val=\"1\"/></c:valAx></c:plotArea>" +
           afterPlot + "<c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

// Values is a comma-separated list with one cached point per entry. The categories are fixed at Q1
// to Q4 and the cell ranges at rows 2 to 5, so callers pass four values. Name and column go into
// the XML unescaped and must hold no markup characters. Shape properties and extra, such as a
// trendline, come before c:cat, as the chart schema orders them.
std::string series(int idx, const std::string& name, const std::string& column,
                   const std::string& values, const std::string& spPr,
                   const std::string& extra = "") {
    std::string pts;
    int i = 0;
    // The test is <= so that an empty entry still becomes a point: "4.3," gives the points "4.3"
    // and "".
    for (std::size_t start = 0; start <= values.size(); ++i) {
        std::size_t comma = values.find(',', start);
        // For the last entry the end of the string stands in for the comma. This also ends the
        // loop: with "4.3,2.5" the starts are 0 and 4, then 8, which is past the length of 7.
        if (comma == std::string::npos) comma = values.size();
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" +
               values.substr(start, comma - start) + "</c:v></c:pt>";
        start = comma + 1;
    }
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:order val=\"" +
           std::to_string(idx) + "\"/><c:tx><c:strRef><c:f>Sheet1!$" + column +
           "$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>" + name +
           "</c:v></c:pt></c:strCache></c:strRef></c:tx>" + spPr + extra +
           "<c:cat><c:strRef><c:f>Sheet1!$A$2:$A$5</c:f><c:strCache><c:ptCount val=\"4\"/>"
           "<c:pt idx=\"0\"><c:v>Q1</c:v></c:pt><c:pt idx=\"1\"><c:v>Q2</c:v></c:pt>"
           "<c:pt idx=\"2\"><c:v>Q3</c:v></c:pt><c:pt idx=\"3\"><c:v>Q4</c:v></c:pt>"
           "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sheet1!$" +
           column + "$2:$" + column + "$5</c:f><c:numCache><c:formatCode>General</c:formatCode>" +
           pts + "</c:numCache></c:numRef></c:val></c:ser>";
}

// Counts paths on the whole page, so legend keys count along with the columns. The colour must
// match exactly, and a path that is also stroked still counts.
std::size_t countFilled(const test::PdfDrawing& d, unsigned rgb) {
    std::size_t n = 0;
    for (const test::PdfPath& p : d.Paths)
        if (p.filled() && p.FillRgb == rgb) ++n;
    return n;
}

std::size_t countStroked(const test::PdfDrawing& d, unsigned rgb) {
    std::size_t n = 0;
    for (const test::PdfPath& p : d.Paths)
        if (p.stroked() && p.StrokeRgb == rgb) ++n;
    return n;
}

TEST(ChartDocument, AClusteredColumnChartShowsItsTextsAndBarsInSeriesColours) {
    const std::string plot =
        "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"
        "<c:varyColors val=\"0\"/>" +
        series(0, "North", "B", "4.3,2.5,3.5,4.5",
               "<c:spPr><a:solidFill><a:srgbClr val=\"c00000\"/></a:solidFill></c:spPr>") +
        series(1, "South", "C", "2.4,4.4,1.8,2.8",
               "<c:spPr><a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill></c:spPr>") +
        "<c:gapWidth val=\"219\"/><c:overlap val=\"-27\"/><c:axId val=\"1\"/><c:axId val=\"2\"/>"
        "</c:barChart>";
    const std::string pdfBytes =
        renderDocx(chartDocument(chartPart(plot, "<c:legend><c:legendPos val=\"b\"/></c:legend>"),
                               false, 5080000, 3175000));
    test::PdfReader pdf(pdfBytes);
    const std::string text = pdf.text(1);
    for (const char* want : {"Quarterly Sales", "Q1", "Q2", "Q3", "Q4", "North", "South"})
        EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    // The cell references in c:f begin with Sheet1, so this text would show up if a formula were
    // drawn in place of its cached string.
    EXPECT_EQ(text.find("Sheet1"), std::string::npos) << "legends show names, not formulas";
    EXPECT_EQ(text.find("[Chart"), std::string::npos) << "drawn, not a placeholder";

    // Four columns and a legend key per series: the explicit colour, then the palette's second.
    const test::PdfDrawing drawing = test::pageDrawing(pdf, 1);
    EXPECT_EQ(countFilled(drawing, 0xC00000), 5u);
    EXPECT_EQ(countFilled(drawing, 0xED7D31), 5u);
    // A lower bound, because the number of gridlines follows from the scale chosen for the data
    // and not from the XML.
    EXPECT_GE(countStroked(drawing, 0xE0E0E0), 4u) << "gridlines";
}

TEST(ChartDocument, TrendlineAndErrorBars) {
    // The percentage error bars reach 5% of a value up and down: 4.5 spans 4.275 to 4.725.
    const std::string extra =
        "<c:trendline><c:spPr><a:ln w=\"19050\"><a:solidFill><a:srgbClr val=\"0070C0\"/>"
        "</a:solidFill></a:ln></c:spPr><c:trendlineType val=\"linear\"/><c:dispRSqr val=\"0\"/>"
        "<c:dispEq val=\"0\"/></c:trendline><c:errBars><c:errDir val=\"y\"/>"
        "<c:errBarType val=\"both\"/><c:errValType val=\"percentage\"/><c:noEndCap val=\"0\"/>"
        "<c:val val=\"5\"/></c:errBars>";
    // The series has no shape properties, so its columns take the palette's first colour. No
    // c:legend is passed either, yet the fill count below expects a key for the named series.
    const std::string plot = "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>" +
                             series(0, "North", "B", "4.3,2.5,3.5,4.5", "", extra) +
                             "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>";
    test::PdfReader pdf(renderDocx(chartDocument(chartPart(plot), false, 5080000, 3175000)));
    const test::PdfDrawing drawing = test::pageDrawing(pdf, 1);
    EXPECT_EQ(countStroked(drawing, 0x0070C0), 1u) << "the trendline in its own colour";
    // A bar and two caps per value; the cap above the axis's top end (4.5 + 5%) is cut.
    EXPECT_EQ(countStroked(drawing, 0x505050), 11u);
    EXPECT_EQ(countFilled(drawing, 0x4472C4), 5u) << "four columns and the legend key";
}

}  // namespace
}  // namespace tessaro::render
