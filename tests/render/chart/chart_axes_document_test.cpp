// Charts whose axes, labels and data test the chart's box: documents converted and read back,
// each label whole inside the chart's frame, none over its neighbour, and no data beyond the
// axes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// Gives the point count, then one c:pt per value with idx counted from zero. The values go into
// the markup unescaped, so they must already be valid XML text.
std::string points(const std::vector<std::string>& values) {
    std::string pts = "<c:ptCount val=\"" + std::to_string(values.size()) + "\"/>";
    for (std::size_t i = 0; i < values.size(); ++i)
        pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    return pts;
}

// A series with cached categories and values; `spPr` its shape properties.
std::string series(int idx, const std::vector<std::string>& categories,
                   const std::vector<std::string>& values, const std::string& spPr = "") {
    // The same number serves as c:idx and c:order, so series that share a chart need different
    // ones. Categories and values are written as caches only, with no formula to a sheet.
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:order val=\"" +
           std::to_string(idx) + "\"/>" + spPr + "<c:cat><c:strRef><c:strCache>" +
           points(categories) + "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache>" +
           points(values) + "</c:numCache></c:numRef></c:val></c:ser>";
}

// A category axis and a value axis at the left; `valExtra` goes into the value axis
// (c:scaling, c:numFmt).
std::string axes(const std::string& valExtra = "") {
    // The ids 1 and 2 are the ones columns() refers to, and each axis names the other in
    // c:crossAx; change them in both places together.
    return "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>"
           "<c:valAx><c:axId val=\"2\"/>" +
           valExtra + "<c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>";
}

// Ties the series to axes 1 and 2, so the plot area must also hold axes with those ids, from
// axes() or from the combination markup in the test.
std::string columns(const std::string& ser) {
    return "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>" + ser +
           "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>";
}

// A chart part without a title or legend around `plotArea`.
std::string chartPart(const std::string& plotArea) {
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>"
           "<c:autoTitleDeleted val=\"1\"/><c:plotArea>" +
           plotArea + "</c:plotArea><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

// A waterfall of four points, the last a subtotal.
std::string waterfallPart() {
    // The values 100, 50 and -30 are steps that run to 100, 150 and 120. The subtotal at index 3
    // marks the last value, 120, as a level to be drawn from zero and not as one more step.
    return "<cx:chartSpace xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\">"
           "<cx:chartData><cx:data id=\"0\"><cx:strDim type=\"cat\"><cx:lvl ptCount=\"4\">"
           "<cx:pt idx=\"0\">Start</cx:pt><cx:pt idx=\"1\">Rise</cx:pt><cx:pt idx=\"2\">Fall"
           "</cx:pt><cx:pt idx=\"3\">Total</cx:pt></cx:lvl></cx:strDim><cx:numDim type=\"val\">"
           "<cx:lvl ptCount=\"4\"><cx:pt idx=\"0\">100</cx:pt><cx:pt idx=\"1\">50</cx:pt>"
           "<cx:pt idx=\"2\">-30</cx:pt><cx:pt idx=\"3\">120</cx:pt></cx:lvl></cx:numDim>"
           "</cx:data></cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>"
           "<cx:series layoutId=\"waterfall\"><cx:dataId val=\"0\"/><cx:layoutPr><cx:subtotals>"
           "<cx:idx val=\"3\"/></cx:subtotals></cx:layoutPr></cx:series></cx:plotAreaRegion>"
           "</cx:plotArea></cx:chart></cx:chartSpace>";
}

// A converted chart document read back.
struct Page {
    // Must stay the first member: members are built in the order they are declared, and words and
    // paths are both read from this one.
    test::PdfReader pdf;
    std::vector<test::PdfWord> words;
    std::vector<test::PdfPath> paths;
    test::PdfBox frame;  // the chart's frame, the widest grey rectangle

    explicit Page(const std::string& bytes)
        : pdf(bytes), words(pdf.words(1)), paths(test::pageDrawing(pdf, 1).Paths) {
        // The axis lines are stroked in the same grey as the frame, so the greatest width decides.
        // With no such path the frame keeps its default box, which the width check in the test's
        // loop catches.
        for (const test::PdfPath& p : paths)
            if (p.stroked() && p.StrokeRgb == 0xA0A0A0 && p.bounds().W > frame.W)
                frame = p.bounds();
    }
    // Gives the first word whose text matches exactly, or null. The pointer leads into this page's
    // own list and is good only as long as the page lives.
    const test::PdfWord* word(const std::string& text) const {
        for (const test::PdfWord& w : words)
            if (w.Text == text) return &w;
        return nullptr;
    }
    // The slack of 0.01 pt absorbs rounding in the coordinates. Y grows down the page here, so Y
    // is a box's top edge and Y + H its bottom.
    bool inFrame(const test::PdfBox& b) const {
        return b.X >= frame.X - 0.01 && b.X + b.W <= frame.X + frame.W + 0.01 &&
               b.Y >= frame.Y - 0.01 && b.Y + b.H <= frame.Y + frame.H + 0.01;
    }
    // The filled paths of one colour.
    std::vector<test::PdfBox> filled(unsigned rgb) const {
        std::vector<test::PdfBox> out;
        for (const test::PdfPath& p : paths)
            if (p.filled() && p.FillRgb == rgb) out.push_back(p.bounds());
        return out;
    }
    // The value axis line: the vertical grey line at the frame's left, and its extent.
    test::PdfBox valueAxis() const {
        // A width near zero rules out the frame and the horizontal lines, the left half rules out
        // a secondary axis at the right, and the tallest line left wins. With no match the box
        // keeps its defaults, so callers that rely on it check its height first.
        test::PdfBox axis;
        for (const test::PdfPath& p : paths) {
            const test::PdfBox b = p.bounds();
            if (p.stroked() && p.StrokeRgb == 0xA0A0A0 && b.W < 0.01 && b.H > axis.H &&
                b.X < frame.X + frame.W / 2)
                axis = b;
        }
        return axis;
    }
};

// Expects `text` drawn whole inside the chart's frame.
void expectWholeInFrame(const Page& page, const std::string& text, const std::string& what) {
    // A missing word prints the page's text to show what was drawn instead. The assertion leaves
    // only this helper, so the caller goes on to its next label.
    const test::PdfWord* w = page.word(text);
    ASSERT_NE(w, nullptr) << what << ": " << text << "\n" << page.pdf.text(1);
    EXPECT_TRUE(page.inFrame(w->Box)) << what << ": " << text << " at x " << w->Box.X << ".."
                                      << w->Box.X + w->Box.W << ", frame " << page.frame.X
                                      << ".." << page.frame.X + page.frame.W;
}

// Counts the pixels of colour `rgb` (within a small tolerance) in rows y0..y1 of the chart's
// columns, at 4 pixels per point.
int pixelsIn(const Page& page, unsigned rgb, double y0, double y1) {
    // At 288 dots per inch a point of 1/72 inch is 4 pixels, which is the factor 4 in the loops
    // below; the two must change together.
    const test::PdfRaster raster = page.pdf.render(1, 288);
    // Compares red, green and blue separately, each within 24 of 255, so slight blending still
    // counts. Against 4472C4, the colour 5080D0 is near, with differences of 12, 14 and 12, while
    // 70AD47 is not, since its red is 44 away.
    const auto near = [](unsigned a, unsigned b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                         static_cast<int>((b >> shift) & 0xFF)) > 24)
                return false;
        return true;
    };
    int n = 0;
    // The first row is held at zero because a caller may ask for a band that begins above the top
    // of the page. The row for y1 is itself left out.
    for (int y = std::max(0, static_cast<int>(y0 * 4)); y < static_cast<int>(y1 * 4); ++y)
        for (int x = static_cast<int>(page.frame.X * 4);
             x < static_cast<int>((page.frame.X + page.frame.W) * 4); ++x)
            n += near(raster.at(x, y), rgb);
    return n;
}

// Each case holds a chart part and a check of its own; the loop at the end converts the part
// inside a document, reads the PDF back as a Page and hands it to the check.
TEST(ChartAxesDocument, LabelsWholeAndDataInsideTheAxes) {
    std::vector<std::string> twelve;
    // The zero padding makes all twelve labels ten characters long, Category01 to Category12, and
    // the glyph count per label further down relies on that.
    for (int i = 1; i <= 12; ++i) twelve.push_back(i < 10 ? "Category0" + std::to_string(i)
                                                          : "Category" + std::to_string(i));
    const std::vector<std::string> twelveValues(12, "3");
    // Axes 1 and 2 are the primary pair, 3 and 4 the secondary one. Axis 3 crosses at the maximum
    // and so stands at the right; its category partner, axis 4, is marked deleted but must exist
    // for axis 3 to cross.
    const std::string comboAxes =
        "<c:catAx><c:axId val=\"1\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>"
        "<c:valAx><c:axId val=\"3\"/><c:numFmt formatCode=\"0%\" sourceLinked=\"0\"/>"
        "<c:axPos val=\"r\"/><c:crossAx val=\"4\"/><c:crosses val=\"max\"/></c:valAx>"
        "<c:catAx><c:axId val=\"4\"/><c:delete val=\"1\"/><c:axPos val=\"b\"/>"
        "<c:crossAx val=\"3\"/></c:catAx>";
    const std::vector<std::string> abc{"A", "B", "C"};

    const struct {
        const char* what;
        std::string part;
        // Passed on to chartDocument; set for the waterfall, whose markup is in the cx namespace,
        // and false for the c: charts.
        bool extended;
        std::function<void(const Page&)> check;
    } cases[] = {
        {"the top label of values up to 7,375,930,000",
         chartPart(columns(series(0, abc, {"1200000000", "7375930000", "4100000000"})) + axes()),
         false,
         [](const Page& p) {
             expectWholeInFrame(p, "7375930000", "top label");
             // The labels split the axis into thirds from zero: 7,375,930,000 / 3 is
             // 2,458,643,333.3, shown without its fraction.
             expectWholeInFrame(p, "2458643333", "second label");
         }},
        {"twelve category labels in a 300 pt chart",
         chartPart(columns(series(0, twelve, twelveValues)) + axes()), false,
         [&twelve](const Page& p) {
             // Whole: each label's characters drawn one after another, none cut.
             std::string raw;
             // White space is dropped because turned text may be read back with breaks inside a
             // label; what remains must hold the twelve names joined in order.
             for (char ch : p.pdf.rawText(1))
                 if (!std::isspace(static_cast<unsigned char>(ch))) raw += ch;
             std::string all;
             for (const std::string& t : twelve) all += t;
             EXPECT_NE(raw.find(all), std::string::npos) << raw;
             // Turned labels rise to the right: the glyphs of one label share x + y. Twelve
             // such lines, each of the label's ten glyphs, a line's height (0.8 fs) apart.
             const test::PdfBox axis = p.valueAxis();
             // Pairs each glyph's box with the x + y of its centre. Only glyphs below the foot of
             // the value axis are taken, which leaves out the value labels beside it and the
             // paragraph above the chart.
             std::vector<std::pair<double, test::PdfBox>> glyphs;
             for (const test::PdfWord& w : p.words)
                 for (const test::PdfBox& g : w.Glyphs)
                     if (g.Y > axis.Y + axis.H)
                         glyphs.push_back({g.X + g.W / 2 + g.Y + g.H / 2, g});
             std::sort(glyphs.begin(), glyphs.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
             std::vector<std::vector<double>> lines;  // the x + y of each line's glyphs
             for (std::size_t k = 0; k < glyphs.size(); ++k) {
                 // After sorting, the glyphs of one label stand together, and a jump of more than
                 // 3 in x + y begins the next label. The first glyph opens a line by itself, so
                 // lines.back() has something to refer to.
                 if (k == 0 || glyphs[k].first - glyphs[k - 1].first > 3) lines.emplace_back();
                 lines.back().push_back(glyphs[k].first);
                 EXPECT_TRUE(p.inFrame(glyphs[k].second)) << "a glyph outside the frame";
             }
             ASSERT_EQ(lines.size(), 12u);
             const auto mean = [](const std::vector<double>& u) {
                 double sum = 0;
                 for (double v : u) sum += v;
                 return sum / static_cast<double>(u.size());
             };
             for (std::size_t k = 0; k < lines.size(); ++k) {
                 EXPECT_EQ(lines[k].size(), 10u);
                 if (k > 0) {
                     // A step of d in x + y is d / sqrt(2) measured straight across lines at 45
                     // degrees: means 14 apart give 9.9 pt and pass, 12 apart give 8.5 pt and
                     // fail.
                     EXPECT_GT((mean(lines[k]) - mean(lines[k - 1])) / std::sqrt(2.0), 8.8)
                         << "labels a line's height apart";
                 }
             }
         }},
        {"a waterfall total stands from zero to the running total", waterfallPart(), true,
         [](const Page& p) {
             const auto up = p.filled(0x70AD47), down = p.filled(0xC00000),
                        total = p.filled(0x808080);
             // Start and Rise both go up from the level before them, so two bars have the rising
             // colour; Fall and Total have one each.
             ASSERT_EQ(up.size(), 2u);
             ASSERT_EQ(down.size(), 1u);
             ASSERT_EQ(total.size(), 1u);
             // Fall runs from 150 down to 120, and the total's top edge must lie at that same 120.
             EXPECT_NEAR(total[0].Y, down[0].Y + down[0].H, 0.01) << "up to the Fall bar's bottom";
             // Start stands on the zero line, so its lower edge gives the height of zero without
             // reading the axis.
             EXPECT_NEAR(total[0].Y + total[0].H, up[0].Y + up[0].H, 0.01) << "down to zero";
             EXPECT_NEAR(up[1].Y, down[0].Y, 0.01) << "Rise ends where Fall starts";
         }},
        {"values to 1,000,000 on a fixed axis of 0 to 10",
         chartPart(columns(series(0, abc, {"0", "500000", "1000000"})) +
                   axes("<c:scaling><c:orientation val=\"minMax\"/><c:max val=\"10\"/>"
                        "<c:min val=\"0\"/></c:scaling>")),
         false,
         [](const Page& p) {
             // The fixed range of 0 to 10 is labelled in thirds, so the data, up to 1,000,000, has
             // no part in the labels.
             for (const char* label : {"0", "3.33", "6.67", "10"})
                 expectWholeInFrame(p, label, "fixed axis");
             const test::PdfBox axis = p.valueAxis();
             // Without an axis found, the bands below would be taken from a default box and the
             // count of zero would prove nothing.
             ASSERT_GT(axis.H, 20);
             // Unclipped, the column for 500,000 would rise 50,000 times the height of the axis.
             // The band covers 60 pt above the axis and stops 0.5 pt short of its top, so a
             // blurred edge there is not counted.
             EXPECT_EQ(pixelsIn(p, 0x4472C4, axis.Y - 60, axis.Y - 0.5), 0)
                 << "nothing above the axes, nor above the chart's frame";
             // Shows that the columns were drawn in this colour at all, without which the zero
             // above would pass on an empty chart.
             EXPECT_GT(pixelsIn(p, 0x4472C4, axis.Y + 1, axis.Y + axis.H - 1), 0)
                 << "the columns up to the axes";
         }},
        {"a combination chart labels each axis in its own format",
         chartPart(columns(series(0, abc, {"120", "340", "560"})) +
                   "<c:lineChart><c:grouping val=\"standard\"/>" +
                   series(1, abc, {"0.1", "0.25", "0.4"}) +
                   "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>" + comboAxes),
         false,
         [](const Page& p) {
             // This axis runs from 120 to 560 in steps of 146.67, so the middle labels round to
             // 267 and 413.
             for (const char* label : {"120", "267", "413", "560"})
                 expectWholeInFrame(p, label, "primary");
             for (const char* label : {"10%", "20%", "30%", "40%"})
                 expectWholeInFrame(p, label, "secondary");
             const test::PdfWord* primary = p.word("560");
             const test::PdfWord* secondary = p.word("40%");
             // Both pointers are used below, and a missing word would leave one null.
             ASSERT_TRUE(primary && secondary);
             EXPECT_LT(primary->Box.X, p.frame.X + p.frame.W / 2);
             EXPECT_GT(secondary->Box.X, p.frame.X + p.frame.W / 2);
             // Each axis ends at its own largest value, 560 and 0.4, so the two top labels stand
             // at the same height although their scales differ.
             EXPECT_NEAR(primary->Box.Y, secondary->Box.Y, 0.5) << "both at the top gridline";
         }},
        {"secondary axis labels whole at the right",
         chartPart(columns(series(0, abc, {"1000000", "2000000", "3000000"})) +
                   "<c:lineChart>" + series(1, abc, {"1500000", "2500000", "3500000"}) +
                   "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>" +
                   std::string(comboAxes).replace(comboAxes.find("0%"), 2, "#,##0")),
         false,
         [](const Page& p) {
             // The percent format is replaced in a temporary copy of the axes, leaving the shared
             // string alone. The range 1,500,000 to 3,500,000 is split in steps of 666,666.67,
             // rounded and grouped by thousands.
             for (const char* label : {"1,500,000", "2,166,667", "2,833,333", "3,500,000"})
                 expectWholeInFrame(p, label, "secondary");
         }},
        {"the last category label of a line chart",
         chartPart("<c:lineChart><c:grouping val=\"standard\"/>" +
                   series(0, {"First", "Second", "Category"}, {"1", "2", "3"}) +
                   "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>" + axes()),
         false,
         [](const Page& p) {
             // The last name is also the longest, and it stands nearest the right edge of the
             // frame, where a label centred on its point could run out.
             for (const char* label : {"First", "Second", "Category"})
                 expectWholeInFrame(p, label, "line");
         }},
        {"a surface chart takes its colour from its fill, not its shadow",
         chartPart("<c:surfaceChart>" +
                   series(0, abc, {"1", "3", "2"},
                          "<c:spPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>"
                          "<a:effectLst><a:outerShdw blurRad=\"40000\"><a:srgbClr val=\"000000\">"
                          "<a:alpha val=\"35000\"/></a:srgbClr></a:outerShdw></a:effectLst>"
                          "</c:spPr>") +
                   series(1, abc, {"2", "1", "3"},
                          "<c:spPr><a:solidFill><a:srgbClr val=\"C00000\"/></a:solidFill>"
                          "<a:effectLst><a:glow><a:srgbClr val=\"000000\"/></a:glow>"
                          "</a:effectLst></c:spPr>") +
                   "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:surfaceChart>" + axes()),
         false,
         [](const Page& p) {
             // Black occurs only in the shadow of the first series and the glow of the second, so
             // a black shape would mean that a colour was taken from the effects.
             EXPECT_TRUE(p.filled(0x000000).empty()) << "no black profile";
             // The first series names accent1, a theme colour that has to be resolved, while the
             // second gives its colour directly as C00000.
             EXPECT_EQ(p.filled(0x4472C4).size(), 1u) << "the palette's first colour";
             EXPECT_EQ(p.filled(0xC00000).size(), 1u) << "the fill's own colour";
         }},
    };
    // A failed assertion inside a check ends only that check and the next case still runs, whereas
    // one in this loop ends the whole test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A paragraph of text, then the chart as a 300 x 200 pt inline drawing.
        const Page page(renderDocx(chartDocument(
            c.part, c.extended, 3810000, 2540000,
            "<w:p><w:r><w:t>Before the chart.</w:t></w:r></w:p>")));
        // 3,810,000 EMU at 12,700 to the point is 300 pt. The check also stops the test when no
        // frame was found, since the label checks would then measure against an empty box.
        ASSERT_GT(page.frame.W, 290) << "the chart's frame";
        c.check(page);
    }
}

}  // namespace
}  // namespace tessaro::render
