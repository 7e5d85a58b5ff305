// A document per chart family, converted and read back: the chart's texts and its painted
// shapes inside the chart's box.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// Writes chart parts as XML strings, wraps them in a document, converts that to PDF and reads page
// one back. Point lists go into series, series into a plot element, and the plot into a chart
// space with a title and a legend. The test then checks words and painted paths, so a family
// passes when its chart is really drawn and not merely accepted. A point list is split at commas:
// "2,5,3" gives points 0 to 2, and an empty string still gives one point with an empty value.
std::string numbers(const std::string& csv) {
    std::string pts;
    int i = 0;
    for (std::size_t start = 0; start <= csv.size(); ++i) {
        std::size_t comma = csv.find(',', start);
        if (comma == std::string::npos) comma = csv.size();
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + csv.substr(start, comma - start) +
               "</c:v></c:pt>";
        start = comma + 1;
    }
    return pts;
}

// A series named `name` over the categories Mon, Tue, Wed with cached values.
std::string ser(int idx, const std::string& name, const std::string& csv) {
    // The name goes into the XML unescaped, so it must hold no markup characters. The cell
    // reference is written beside the cached name so that the test can tell which of the two gets
    // printed.
    return "<c:ser><c:idx val=\"" + std::to_string(idx) +
           "\"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:pt idx=\"0\"><c:v>" + name +
           "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strLit><c:pt idx=\"0\"><c:v>"
           "Mon</c:v></c:pt><c:pt idx=\"1\"><c:v>Tue</c:v></c:pt><c:pt idx=\"2\"><c:v>Wed</c:v>"
           "</c:pt></c:strLit></c:cat><c:val><c:numRef><c:numCache>" +
           numbers(csv) + "</c:numCache></c:numRef></c:val></c:ser>";
}

// The plot must be a whole chart element with its series inside, since it is pasted straight into
// the plot area.
std::string classicPart(const std::string& plot) {
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>"
           "<c:title><c:tx><c:rich><a:p><a:r><a:t>Weekly Figures</a:t></a:r></a:p></c:rich>"
           "</c:tx></c:title><c:plotArea>" +
           plot +
           "</c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend></c:chart></c:chartSpace>";
}

// The same series as a scatter chart writes it: x values and y values.
std::string xySer(std::string s) {
    // The patterns leave out the leading bracket, so one pass renames both "<c:cat>" and
    // "</c:cat>". Neither replacement contains its own pattern, so searching again from the same
    // position comes to an end.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"c:cat>", "c:xVal>"},
                                   {"c:val>", "c:yVal>"}})
        for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at))
            s.replace(at, from.size(), to);
    return s;
}

TEST(ChartKindsDocument, EachFamilyConvertsWithItsChartDrawn) {
    // The values add up to 10, which makes the expected pie shares 20%, 50% and 30%.
    const std::string three = ser(0, "Sales", "2,5,3");
    const struct {
        const char* family;
        std::string part;
        bool extended;
        std::vector<std::string> texts;
    } cases[] = {
        {"pie", classicPart("<c:pieChart>" + three + "</c:pieChart>"), false,
         {"20%", "50%", "30%", "Sales"}},
        {"doughnut", classicPart("<c:doughnutChart>" + three + "</c:doughnutChart>"), false,
         {"50%", "Sales"}},
        {"line", classicPart("<c:lineChart>" + three + "</c:lineChart>"), false,
         {"Mon", "Wed", "Sales"}},
        {"area", classicPart("<c:areaChart>" + three + "</c:areaChart>"), false, {"Sales"}},
        {"scatter", classicPart("<c:scatterChart>" + xySer(three) + "</c:scatterChart>"), false,
         {"Sales"}},
        {"radar", classicPart("<c:radarChart>" + three + "</c:radarChart>"), false,
         {"Mon", "Tue", "Wed", "Sales"}},
        {"stock",
         classicPart("<c:stockChart>" + ser(0, "High", "9,8,7") + ser(1, "Low", "3,4,5") +
                     ser(2, "Close", "5,6,6") + "</c:stockChart>"),
         false,
         {"High", "Low", "Close"}},
        {"waterfall", waterfallChartPart(), true, {"Mon", "Tue", "Wed", "Sales"}},
    };
    for (const auto& c : cases) {
        // At 12700 EMU to the point, the chart is 400 by 250 points.
        test::PdfReader pdf(renderDocx(chartDocument(c.part, c.extended, 5080000, 3175000)));
        const std::string text = pdf.text(1);
        EXPECT_NE(text.find("Weekly Figures"), std::string::npos) << c.family << "\n" << text;
        for (const std::string& want : c.texts)
            EXPECT_NE(text.find(want), std::string::npos) << c.family << ": " << want << "\n"
                                                          << text;
        EXPECT_EQ(text.find("[Chart"), std::string::npos) << c.family;
        // The series name has to come from the cached text and not from its cell reference.
        EXPECT_EQ(text.find("Sheet1"), std::string::npos) << c.family;

        // Paint inside the chart's box beyond its frame and the legend key: the plot.
        const test::PdfDrawing drawing = test::pageDrawing(pdf, 1);
        std::size_t plotted = 0;
        for (const test::PdfPath& p : drawing.Paths) {
            const test::PdfBox b = p.bounds();
            // The limits lie just under 400 by 250, so a frame of the chart's full size is not
            // counted, while smaller shapes starting between 60 and 332 points down are.
            if (b.W < 390 && b.H < 240 && b.Y > 60 && b.Y < 72 + 260) ++plotted;
        }
        EXPECT_GE(plotted, 4u) << c.family;
    }
}

}  // namespace
}  // namespace tessaro::render
