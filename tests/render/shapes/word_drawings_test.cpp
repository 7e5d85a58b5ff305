// Drawings as Word writes them, converted and read back from the page: shapes, groups and
// extended charts inside mc:AlternateContent, text boxes holding pictures and growing to
// their text, header pictures found through the header's own relationships, and shapes whose
// a:noFill wins over their style.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfBox;
using test::PdfPath;

// Builds small Word documents in memory, renders each to PDF and checks what can be read back from
// page 1: filled paths, images, words and pixels. The helpers at the top are of two kinds: some
// return WordprocessingML, DrawingML or PNG data for the documents, the others pick out and
// compare what the PDF reader reports. A table of cases pairs each document with its check, and
// one loop at the end renders and checks them in turn. Positions are in points with Y growing down
// the page, and are compared with half a point of slack where a box is matched against another.
constexpr unsigned kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// `run` (a w:r holding a w:drawing) with its drawing moved into the mc:Choice of an
// mc:AlternateContent requiring `prefixes`, beside a VML fallback: a blue square and the
// word "Fallback", which must never show.
std::string inAlternateContent(std::string run, const std::string& prefixes) {
    // The checks tell the fallback from the real drawing by exactly this colour and this word, so
    // a change here has to be made in them too.
    const std::string fallback =
        "<mc:Fallback><w:pict><v:rect style=\"width:20pt;height:20pt\" fillcolor=\"#0000FF\">"
        "<v:textbox><w:txbxContent><w:p><w:r><w:t>Fallback</w:t></w:r></w:p></w:txbxContent>"
        "</v:textbox></v:rect></w:pict></mc:Fallback>";
    // 11 is the length of the opening tag being replaced. The run must contain that tag: find
    // would otherwise return npos, and replace throws std::out_of_range for it.
    run.replace(run.find("<w:drawing>"), 11,
                "<mc:AlternateContent><mc:Choice Requires=\"" + prefixes + "\"><w:drawing>");
    // The tag put in above holds no closing tag, so this search still meets the run's own, 12
    // characters long. It takes the first one, so the run may hold only one drawing: with a
    // picture nested in a text box, the Choice would be closed inside the box.
    run.replace(run.find("</w:drawing>"), 12,
                "</w:drawing></mc:Choice>" + fallback + "</mc:AlternateContent>");
    return run;
}

// `content` has to be whole blocks such as paragraph() returns, since it becomes the direct
// content of w:txbxContent.
std::string textBox(const std::string& content) {
    return "<wps:txbx><w:txbxContent>" + content + "</w:txbxContent></wps:txbx>";
}

// The text goes into the XML unescaped, so it must not contain characters such as & or <.
std::string paragraph(const std::string& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A DrawingML rectangle child of a group at (x, y) of w x h group units, filled with `fill`.
std::string groupSquare(int x, int y, int w, int h, const char* fill) {
    // The offset and extent are plain group units, not EMU; what they measure on the page depends
    // on the chOff and chExt of the group around them.
    return "<wps:wsp><wps:spPr><a:xfrm><a:off x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/><a:ext cx=\"" + std::to_string(w) + "\" cy=\"" +
           std::to_string(h) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"/><a:solidFill>" +
           "<a:srgbClr val=\"" + fill + "\"/></a:solidFill></wps:spPr><wps:bodyPr/></wps:wsp>";
}

// One colour throughout, so a single pixel sampled from the drawn picture is enough to tell which
// file it came from.
std::string square(unsigned rgb) {
    return pngBytes(*picture(8, 8, [rgb](int, int) { return rgb; }));
}

// Matches the colour exactly and skips paths that are only stroked, so an outline in the same
// colour does not count. The result is empty when nothing matches.
std::vector<PdfPath> filledWith(const test::PdfDrawing& d, unsigned rgb) {
    std::vector<PdfPath> out;
    for (const PdfPath& p : d.Paths)
        if (p.filled() && p.FillRgb == rgb) out.push_back(p);
    return out;
}

// Compares the whole word, so "Line1" is not taken for "Line11", and returns the first match or
// null. The pointer leads into `words`, so callers keep the vector in a variable for as long as
// they use the result.
const test::PdfWord* wordNamed(const std::vector<test::PdfWord>& words, const std::string& w) {
    for (const auto& word : words)
        if (word.Text == w) return &word;
    return nullptr;
}

// Each edge of `inner` may stick out by up to half a point, which absorbs rounding in the PDF's
// coordinates.
bool inside(const PdfBox& inner, const PdfBox& outer) {
    constexpr double kSlack = 0.5;
    return inner.X >= outer.X - kSlack && inner.Y >= outer.Y - kSlack &&
           inner.X + inner.W <= outer.X + outer.W + kSlack &&
           inner.Y + inner.H <= outer.Y + outer.H + kSlack;
}

// Reports each side that is off, not just the first. A caller that has no fixed expectation for a
// side passes the measured value back as the wanted one, as the shape and group cases do for Y.
void expectNear(const PdfBox& got, const PdfBox& want) {
    EXPECT_NEAR(got.X, want.X, 0.5);
    EXPECT_NEAR(got.Y, want.Y, 0.5);
    EXPECT_NEAR(got.W, want.W, 0.5);
    EXPECT_NEAR(got.H, want.H, 0.5);
}

struct Case {
    const char* name;
    test::DocxBuilder doc;
    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function,
    // so the cases after it still run.
    std::function<void(const test::PdfReader&)> check;
};

TEST(WordDrawings, ReadBackFromThePage) {
    // Starts with a space so that it can follow the element name "<wpg:wgp" directly.
    const std::string wpg =
        " xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\"";
    const std::string hdrOpen = std::string("<w:hdr ") + test::DocxBuilder::kNamespaces + ">";
    // The header's rId1 is the red picture. The header case gives the document an rId1 of its own
    // that leads to the blue one, so the colour drawn shows which relationships were used.
    const std::string headerRels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + test::relType("image") +
        "\" Target=\"media/red.png\"/></Relationships>";
    // Margins of 1440 twips are 72 pt and the header starts 360 twips, or 18 pt, from the top. A
    // picture 20 pt high therefore ends at about 38 pt, well above the body.
    const std::string sectPr =
        "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rHdr\"/><w:pgSz w:w=\"11906\" "
        "w:h=\"16838\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
        "w:left=\"1440\" w:header=\"360\" w:footer=\"360\" w:gutter=\"0\"/></w:sectPr>";
    // Eleven paragraphs in a text box stored 20 pt high.
    std::string eleven;
    for (int i = 1; i <= 11; ++i) eleven += paragraph("Line" + std::to_string(i));

    // The box's outline holds its eleventh line.
    const auto holdsElevenLines = [](const test::PdfReader& pdf) {
        const auto words = pdf.words(1);
        const auto* last = wordNamed(words, "Line11");
        ASSERT_TRUE(last);
        const auto paths = test::pageDrawing(pdf, 1).Paths;
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_TRUE(inside(last->Box, paths[0].bounds()));
        // Eleven lines at 13.2 pt come to 145.2 pt, so the stored 20 pt cannot pass.
        EXPECT_GT(paths[0].bounds().H, 11 * 13.2);
    };

    const Case cases[] = {
        {"a shape in alternate content is drawn at its place with its text",
         test::DocxBuilder::withBody(
             "<w:p>" +
             inAlternateContent(
                 inlineDrawing("<wps:wsp><wps:spPr><a:prstGeom prst=\"ellipse\"/><a:solidFill>"
                               "<a:srgbClr val=\"00FF00\"/></a:solidFill></wps:spPr>" +
                               textBox(paragraph("Inside")) +
                               "<wps:bodyPr anchor=\"ctr\"/></wps:wsp>"),
                 "wps") +
             "</w:p>"),
         [](const test::PdfReader& pdf) {
             const auto drawing = test::pageDrawing(pdf, 1);
             const auto green = filledWith(drawing, kGreen);
             ASSERT_EQ(green.size(), 1u);
             // A rectangle needs only four corners, or five points when closed.
             EXPECT_GT(green[0].points().size(), 8u) << "an ellipse, not a box";
             // Y is compared with itself, so only the left edge and the size of 100 x 50 pt are
             // checked here; the next check bounds Y.
             expectNear(green[0].bounds(), {72, green[0].bounds().Y, 100, 50});
             EXPECT_LT(green[0].bounds().Y, 100) << "on the first line";
             const auto words = pdf.words(1);
             const auto* word = wordNamed(words, "Inside");
             ASSERT_TRUE(word);
             EXPECT_TRUE(inside(word->Box, green[0].bounds()));
             EXPECT_TRUE(filledWith(drawing, kBlue).empty()) << "the fallback is not drawn";
             EXPECT_EQ(pdf.text(1).find("Fallback"), std::string::npos);
         }},
        {"a group draws each shape in its half of the group's box",
         test::DocxBuilder::withBody(
             "<w:p>" +
             inAlternateContent(
                 inlineDrawing("<wpg:wgp" + wpg +
                                   "><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
                                   "cx=\"2540000\" cy=\"1270000\"/><a:chOff x=\"500\" y=\"0\"/>"
                                   "<a:chExt cx=\"2000\" cy=\"1000\"/></a:xfrm></wpg:grpSpPr>" +
                                   groupSquare(500, 0, 1000, 1000, "FF0000") +
                                   groupSquare(1500, 0, 1000, 1000, "0000FF") + "</wpg:wgp>",
                               2540000, 1270000),
                 "wpg") +
             "</w:p>"),
         [](const test::PdfReader& pdf) {
             const auto drawing = test::pageDrawing(pdf, 1);
             const auto red = filledWith(drawing, kRed);
             const auto blue = filledWith(drawing, kBlue);
             ASSERT_EQ(red.size(), 1u);
             ASSERT_EQ(blue.size(), 1u) << "the fallback square would be a second blue path";
             // The 2000 x 1000 child units fill 200 x 100 pt, a tenth of a point each, counted
             // from chOff 500. Red at 500 lands at 72 + 0 and blue at 1500 lands at 72 + 100 =
             // 172. Blue has to share red's top, whatever that is.
             const double top = red[0].bounds().Y;
             expectNear(red[0].bounds(), {72, top, 100, 100});
             expectNear(blue[0].bounds(), {172, top, 100, 100});
         }},
        {"a VML group places its shapes in its coordinate space",
         test::DocxBuilder::withBody(
             "<w:p><w:r><w:pict><v:group style=\"width:200pt;height:100pt\" "
             "coordsize=\"2000,1000\" coordorigin=\"500,0\"><v:rect style=\"left:500;top:0;"
             "width:1000;height:1000\" fillcolor=\"red\" stroked=\"f\"/><v:rect style=\""
             "position:absolute;left:1500;top:0;width:1000;height:1000\" fillcolor=\"blue\" "
             "stroked=\"f\"/></v:group></w:pict></w:r></w:p>"),
         [](const test::PdfReader& pdf) {
             const auto drawing = test::pageDrawing(pdf, 1);
             const auto red = filledWith(drawing, kRed);
             const auto blue = filledWith(drawing, kBlue);
             ASSERT_EQ(red.size(), 1u);
             ASSERT_EQ(blue.size(), 1u);
             // Same numbers as the DrawingML group: coordorigin 500 and coordsize 2000 over 200 pt
             // put the squares at 72 and 172. The first rect has no position:absolute and must
             // still be placed by its left and top.
             const double top = red[0].bounds().Y;
             expectNear(red[0].bounds(), {72, top, 100, 100});
             expectNear(blue[0].bounds(), {172, top, 100, 100});
         }},
        {"a text box shows its picture and its caption",
         withPicture("<w:p>" +
                         inlineDrawing(
                             "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:noFill/><a:ln>"
                             "<a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln>"
                             "</wps:spPr>" +
                                 textBox("<w:p>" +
                                         inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/>"),
                                                       508000, 508000) +
                                         "</w:p>" + paragraph("caption")) +
                                 "<wps:bodyPr/></wps:wsp>",
                             2540000, 1270000) +
                         "</w:p>",
                     square(kGreen)),
         [](const test::PdfReader& pdf) {
             const auto drawing = test::pageDrawing(pdf, 1);
             ASSERT_EQ(drawing.Images.size(), 1u);
             const PdfBox pic = drawing.Images[0].bounds();
             // The extent of 508000 EMU is 40 pt; the picture's own 8 x 8 pixels do not set its
             // size.
             EXPECT_NEAR(pic.W, 40, 0.5);
             EXPECT_NEAR(pic.H, 40, 0.5);
             const auto words = pdf.words(1);
             const auto* caption = wordNamed(words, "caption");
             ASSERT_TRUE(caption);
             // Glyph boxes reach a little above the text cell's top.
             EXPECT_GT(caption->Box.Y, pic.Y + pic.H - 2) << "below the picture";
             // The box has a:noFill and a black line, so its outline is the one path expected, and
             // its bounds stand for the box in the checks that follow.
             ASSERT_EQ(drawing.Paths.size(), 1u) << "the box's outline";
             const PdfBox box = drawing.Paths[0].bounds();
             EXPECT_TRUE(inside(pic, box));
             EXPECT_TRUE(inside(caption->Box, box));
         }},
        {"a header picture comes from the header's own relationships",
         test::DocxBuilder::withBody(paragraph("Body") + sectPr)
             .part("word/header1.xml",
                   hdrOpen + "<w:p>" +
                       inlineDrawing(picGraphic("<a:blip r:embed=\"rId1\"/>"), 254000, 254000) +
                       "</w:p></w:hdr>")
             .part("word/_rels/header1.xml.rels", headerRels)
             .part("word/media/red.png", square(kRed))
             .part("word/media/blue.png", square(kBlue))
             .rel("rHdr", test::relType("header"), "header1.xml")
             .rel("rId1", test::relType("image"), "media/blue.png"),
         [](const test::PdfReader& pdf) {
             const auto drawing = test::pageDrawing(pdf, 1);
             ASSERT_EQ(drawing.Images.size(), 1u);
             const PdfBox pic = drawing.Images[0].bounds();
             // 72 pt is the top margin, where the body starts.
             EXPECT_LT(pic.Y + pic.H, 72) << "in the header";
             const test::PdfRaster page = pdf.render(1);
             // Samples the middle of the picture, away from its blended edges. Point coordinates
             // are used as pixel indexes, which relies on the default rendering having one pixel
             // per point.
             EXPECT_EQ(page.at(static_cast<int>(pic.X + pic.W / 2),
                               static_cast<int>(pic.Y + pic.H / 2)),
                       kRed);
             EXPECT_EQ(pdf.text(1).find("[image]"), std::string::npos);
         }},
        {"a:noFill on the fill and the line wins over the style",
         test::DocxBuilder::withBody(
             "<w:p>" +
             inlineDrawing(
                 "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:noFill/><a:ln w=\"9525\">"
                 "<a:noFill/></a:ln></wps:spPr><wps:style><a:lnRef idx=\"2\"><a:srgbClr "
                 "val=\"FF0000\"/></a:lnRef><a:fillRef idx=\"1\"><a:srgbClr val=\"0000FF\"/>"
                 "</a:fillRef></wps:style>" +
                 textBox(paragraph("Clear")) + "<wps:bodyPr/></wps:wsp>") +
             "</w:p>"),
         [](const test::PdfReader& pdf) {
             // The style offers a red line and a blue fill, so a path of either kind means that it
             // overrode the shape's own a:noFill.
             EXPECT_TRUE(test::pageDrawing(pdf, 1).Paths.empty()) << "no fill, no outline";
             // The text has to be there, or a shape that was dropped altogether would pass the
             // check above.
             EXPECT_TRUE(wordNamed(pdf.words(1), "Clear") != nullptr);
         }},
        {"a waterfall chart in a Choice requiring cx1 draws its bars",
         test::DocxBuilder::withBody(
             "<w:p>" +
             inAlternateContent(
                 inlineDrawing("<cx:chart xmlns:cx=\"http://schemas.microsoft.com/office/"
                               "drawing/2014/chartex\" r:id=\"rIdChart\"/>",
                               5080000, 3175000),
                 "cx1") +
             "</w:p>")
             .part("word/charts/chartEx1.xml", waterfallChartPart())
             .rel("rIdChart", "http://schemas.microsoft.com/office/2014/relationships/chartEx",
                  "charts/chartEx1.xml"),
         [](const test::PdfReader& pdf) {
             const std::string text = pdf.text(1);
             EXPECT_NE(text.find("Tue"), std::string::npos) << text;
             EXPECT_EQ(text.find("Fallback"), std::string::npos);
             std::size_t bars = 0;
             for (const PdfPath& p : test::pageDrawing(pdf, 1).Paths) {
                 const PdfBox b = p.bounds();
                 // The chart is 400 x 250 pt (5080000 x 3175000 EMU), so the limits of 390 and 240
                 // leave out a background as large as the chart. Leaving out blue keeps the
                 // fallback square from counting as a bar.
                 if (p.filled() && p.FillRgb != kBlue && b.W < 390 && b.H < 240) ++bars;
             }
             // A lower bound, because the filter goes by size and colour only and would count
             // other small fills as well.
             EXPECT_GE(bars, 3u);
         }},
        {"a text box that fits its shape to its text grows to hold all of it",
         test::DocxBuilder::withBody(
             "<w:p>" +
             inlineDrawing("<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:ln><a:solidFill>"
                           "<a:srgbClr val=\"000000\"/></a:solidFill></a:ln></wps:spPr>" +
                               textBox(eleven) + "<wps:bodyPr><a:spAutoFit/></wps:bodyPr></wps:wsp>",
                           1270000, 254000) +
             "</w:p>"),
         holdsElevenLines},
        {"a VML text box that fits its shape to its text grows too",
         test::DocxBuilder::withBody(
             "<w:p><w:r><w:pict><v:rect style=\"width:100pt;height:20pt\" strokecolor=\"black\">"
             "<v:textbox style=\"mso-fit-shape-to-text:t\"><w:txbxContent>" + eleven +
             "</w:txbxContent></v:textbox></v:rect></w:pict></w:r></w:p>"),
         holdsElevenLines},
    };
    for (const Case& c : cases) {
        // Names the case in each failure reported during this turn of the loop, since the checks
        // themselves do not say which document they read.
        SCOPED_TRACE(c.name);
        // The reader is a temporary that lives until the check returns, so a check must not keep
        // references to it.
        c.check(test::PdfReader(renderDocx(c.doc)));
    }
}

}  // namespace
}  // namespace tessaro::render
