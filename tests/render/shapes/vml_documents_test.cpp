// Legacy VML shapes and pictures, ink and SVG pictures read back from converted documents.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfPath;

// Written as 0xRRGGBB, the layout in which the tests read fills, strokes and raster pixels back,
// so the values compare directly. They are unsigned like the literals such as 0xC0C0C0u they stand
// beside.
constexpr unsigned kRed = 0xFF0000, kBlue = 0x0000FF;

// Each call makes its own paragraph and run, so joining the results of two calls gives two shapes
// one below the other rather than two in one run.
std::string pict(const std::string& vml) { return "<w:p><w:r><w:pict>" + vml + "</w:pict></w:r></w:p>"; }

// Converts the document, reads the PDF back and returns what is drawn on page 1. The reader is a
// temporary that is gone on return, so tests that also need images, words or a raster call
// renderDocx themselves and keep a reader.
test::PdfDrawing pageOf(const test::DocxBuilder& b) {
    return test::pageDrawing(test::PdfReader(renderDocx(b)), 1);
}

TEST(VmlInDocuments, RectangleSizedByItsStyle) {
    struct Case {
        const char* style;
        // Expected size in points: 72px is 72 x 0.75 = 54, 2.54cm is one inch or 72, 1pc is 12,
        // and the bare 40 comes out as 40 points. The second case also mixes upper case and a
        // space before the semicolon into the style.
        double w, h;
    } cases[] = {
        {"width:1in;height:72px", 72, 54},
        {"position:absolute;WIDTH:2.54cm ; height:1pc", 72, 12},
        {"width:30mm;height:40", 30 * 72 / 25.4, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const auto paths = pageOf(test::DocxBuilder::withBody(
                                      pict(std::string("<v:rect style=\"") + c.style +
                                           "\" fillcolor=\"red\" stroked=\"f\"/>")))
                               .Paths;
        // With stroked="f" the fill is the only path. ASSERT leaves the whole test, which keeps
        // paths[0] valid but also skips the remaining cases.
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].FillRgb, kRed);
        EXPECT_NEAR(paths[0].bounds().W, c.w, 0.01);
        EXPECT_NEAR(paths[0].bounds().H, c.h, 0.01);
    }
}

// Watermarks and text boxes of real documents: colour names and palette indexes must not turn
// into opaque black boxes.
TEST(VmlInDocuments, ColoursAsWritten) {
    // The bracketed palette index is dropped and the colour before it kept; a three-digit value
    // doubles each digit, so #f80 gives FF8800. System colour names and fill darken(...) give no
    // fill at all, and colour is not looked at for them.
    struct Case {
        const char* fill;
        bool filled;
        unsigned colour;
    } cases[] = {
        {"silver", true, 0xC0C0C0},
        {"#daeef3 [664]", true, 0xDAEEF3},
        {"white [3212]", true, 0xFFFFFF},
        {"#f80", true, 0xFF8800},
        {"buttonFace", false, 0},
        {"window", false, 0},
        {"fill darken(118)", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        const auto paths = pageOf(test::DocxBuilder::withBody(
                                      pict(std::string("<v:rect style=\"width:50pt;height:20pt\" "
                                                       "fillcolor=\"") +
                                           c.fill + "\"/>")))
                               .Paths;
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].filled(), c.filled);
        if (c.filled) {
            EXPECT_EQ(paths[0].FillRgb, c.colour);
        }
        // The shape names neither stroked nor strokecolor. A filled one is expected without an
        // outline and an unfilled one with it, which is why every case yields exactly one path.
        EXPECT_EQ(paths[0].stroked(), !c.filled) << "an unfilled shape without a stroke colour is outlined";
    }
}

TEST(VmlInDocuments, GradientsAndTextPaths) {
    // The 126pt width is chosen so that 63 bands come out exactly 2pt wide. The second shape has
    // its text only in the string attribute of v:textpath.
    const auto pdf = renderDocx(test::DocxBuilder::withBody(
        pict("<v:rect style=\"width:126pt;height:40pt\" stroked=\"f\"><v:fill type=\"gradient\" "
             "color=\"#ff0000\" color2=\"#0000ff\"/></v:rect>") +
        pict("<v:shape style=\"width:200pt;height:60pt\" fillcolor=\"navy\" stroked=\"f\">"
             "<v:textpath string=\"Draft\"/></v:shape>")));
    const test::PdfReader reader(pdf);
    const auto paths = test::pageDrawing(reader, 1).Paths;
    // The rectangle filled in its first stop, then 63 bands.
    ASSERT_GE(paths.size(), 64u);
    // paths[0] is the full rectangle under the bands, so band n is paths[n + 1]. Band 0 sits at
    // 0/63 and is still pure red.
    EXPECT_EQ(paths[0].FillRgb, kRed);
    EXPECT_NEAR(paths[1].bounds().W, 2, 0.01);
    EXPECT_EQ(paths[1].FillRgb, kRed);
    // Red is 255 x 1/63 = 4.05, giving 04. Blue is 255 x 62/63 = 250.95, giving FA (250): the
    // fraction is cut off, and rounding would give FB instead.
    EXPECT_EQ(paths[63].FillRgb, 0x0400FAu) << "the band at 62/63";
    const auto words = reader.words(1);
    // The text must come back as a real word of the page, not merely as drawn outlines.
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].Text, "Draft");
    EXPECT_GT(words[0].Box.H, 14) << "WordArt is 1.6 x the default size";
}

// The style's flip mirrors a VML shape: a polyline across its box, a group's children across
// the group's box.
TEST(VmlInDocuments, FlipsMirrorShapesAndGroups) {
    // Placing the shape relative to the page makes the expected points absolute: its box starts at
    // (100, 100), with Y growing downwards.
    const std::string onPage =
        "position:absolute;mso-position-horizontal-relative:page;"
        "mso-position-vertical-relative:page;left:100pt;top:100pt;";
    // The three points are not symmetric in either direction, so each flip produces a different
    // list of points.
    const std::string corner = "points=\"0,0 100,0 0,100\" strokecolor=\"red\" filled=\"f\"";
    // The height before it ends without a semicolon, so a flip passed in has to bring its own, as
    // in ";flip:y".
    const auto polyline = [&](const std::string& flip) {
        return "<v:polyline style=\"" + onPage + "width:100pt;height:100pt" + flip + "\" " +
               corner + "/>";
    };
    struct Case {
        const char* name;
        std::string vml;
        // With flip:y, y becomes 300 - y on the page, so (100, 100) moves to (100, 200). The group
        // is 200pt wide and its child only 100, so x becomes 400 - x and the first point lands at
        // 300; mirroring the child in its own box would put it at 200.
        std::vector<test::PdfPoint> want;
    } cases[] = {
        {"as drawn", polyline(""), {{100, 100}, {200, 100}, {100, 200}}},
        {"flip:y", polyline(";flip:y"), {{100, 200}, {200, 200}, {100, 100}}},
        {"a group with flip:x",
         "<v:group style=\"" + onPage + "width:200pt;height:100pt;flip:x\" coordsize=\"200,100\">"
         "<v:polyline " + corner + "/></v:group>",
         {{300, 100}, {200, 100}, {300, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paths = pageOf(test::DocxBuilder::withBody(pict(c.vml))).Paths;
        std::vector<test::PdfPoint> got;
        for (const PdfPath& p : paths) {
            EXPECT_EQ(p.StrokeRgb, kRed);
            for (const test::PdfPoint& q : p.points()) {
                // Joins the points of all paths and drops one that repeats its predecessor, so the
                // check holds whether the polyline is written as one path or as one path per
                // segment.
                if (got.empty() || std::hypot(q.X - got.back().X, q.Y - got.back().Y) > 0.01)
                    got.push_back(q);
            }
        }
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].X, c.want[i].X, 0.01) << i;
            EXPECT_NEAR(got[i].Y, c.want[i].Y, 0.01) << i;
        }
    }
}

// A v:line runs from its from point to its to point, placed from its anchor (here the page)
// or in its group's coordinate space; Word writes the points in order and the direction as
// the style's flip.
TEST(VmlInDocuments, LinesRunFromTheirFromPoint) {
    // Unlike the string in the flip test, this one has no trailing semicolon; whatever is appended
    // starts with one.
    const std::string onPage =
        "position:absolute;mso-position-horizontal-relative:page;"
        "mso-position-vertical-relative:page";
    const auto line = [&](const std::string& flip, const std::string& from,
                          const std::string& to) {
        return "<v:line style=\"" + onPage + flip + "\" from=\"" + from + "\" to=\"" + to +
               "\" strokecolor=\"red\"/>";
    };
    struct Case {
        const char* name;
        std::string vml;
        // The ends in drawing order, so direction is tested as well as position. For flip:y the
        // box spans y 100 to 110 and each y becomes 210 - y: the line starts at 110 and ends at
        // 100. In the group 2000 units cover 200pt, so y 500 is 50pt below the group's top, at
        // 150.
        test::PdfPoint from, to;
    } cases[] = {
        {"flat", line("", "100pt,100pt", "300pt,100pt"), {100, 100}, {300, 100}},
        {"upright", line("", "100pt,100pt", "100pt,180pt"), {100, 100}, {100, 180}},
        {"flip:y rises", line(";flip:y", "100pt,100pt", "300pt,110pt"), {100, 110}, {300, 100}},
        {"flip:x falls to the left", line(";flip:x", "100pt,100pt", "300pt,200pt"), {300, 100},
         {100, 200}},
        {"written backwards", line("", "300pt,100pt", "100pt,200pt"), {300, 100}, {100, 200}},
        {"in a group's coordinates",
         "<v:group style=\"" + onPage + ";left:100pt;top:100pt;width:200pt;height:100pt\" "
         "coordsize=\"2000,1000\"><v:line from=\"0,500\" to=\"2000,500\" "
         "strokecolor=\"red\"/></v:group>",
         {100, 150}, {300, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paths = pageOf(test::DocxBuilder::withBody(pict(c.vml))).Paths;
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].StrokeRgb, kRed);
        const auto pts = paths[0].points();
        // Exactly two points are needed, also for the flat and upright lines, whose boxes have no
        // height or no width.
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[0].X, c.from.X, 0.01);
        EXPECT_NEAR(pts[0].Y, c.from.Y, 0.01);
        EXPECT_NEAR(pts[1].X, c.to.X, 0.01);
        EXPECT_NEAR(pts[1].Y, c.to.Y, 0.01);
    }
}

TEST(VmlInDocuments, PictureWithACrop) {
    // 10 x 10 pixels, the top row red and the rest blue: a 10 percent cut from the top leaves
    // blue only, stretched over the shape's size.
    const std::string png = pngBytes(*picture(10, 10, [](int, int y) { return y < 1 ? kRed : kBlue; }));
    const std::string body = pict(
        "<v:shape style=\"width:100pt;height:50pt\"><v:imagedata r:id=\"rId9\" croptop=\"10%\"/>"
        "</v:shape>");
    const std::string pdf = renderDocx(withPicture(body, png));
    const test::PdfReader reader(pdf);
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Width, 10);
    // One of the ten rows is cut, so the cropped pixels are removed from the embedded image itself
    // and not just hidden by a clip.
    EXPECT_EQ(images[0].Height, 9);
    const auto placed = test::pageDrawing(reader, 1).Images;
    ASSERT_EQ(placed.size(), 1u);
    const test::PdfBox b = placed[0].bounds();
    EXPECT_NEAR(b.W, 100, 0.01);
    EXPECT_NEAR(b.H, 50, 0.01);
    const auto raster = reader.render(1);
    // Samples 1pt below the top edge. Uncropped, each row would be 50 / 10 = 5pt high and this
    // point would fall in the red one.
    EXPECT_EQ(raster.at(int(b.X + 50), int(b.Y + 1)), kBlue);
}

TEST(InkInDocuments, StrokesFollowTheirPath) {
    // The relationship target is relative to the word folder, so ink/ink1.xml there names the part
    // word/ink/ink1.xml. The ink has no brush, hence the expected black line of 0.75pt.
    const auto b =
        test::DocxBuilder::withBody("<w:p><w:r><w:contentPart r:id=\"rId7\"/></w:r></w:p>")
            .part("word/ink/ink1.xml",
                  "<ink xmlns=\"http://www.w3.org/2003/InkML\"><trace>0 0, 100 10</trace>"
                  "<trace>0 10, 50 5</trace></ink>")
            .rel("rId7", test::relType("customXml"), "ink/ink1.xml");
    // One line per stroke.
    const auto paths = pageOf(b).Paths;
    ASSERT_EQ(paths.size(), 2u);
    for (const PdfPath& ink : paths) {
        EXPECT_TRUE(ink.stroked());
        EXPECT_FALSE(ink.filled());
        EXPECT_NEAR(ink.LineWidth, 0.75, 1e-6);
        EXPECT_EQ(ink.StrokeRgb, 0u);
        // Guards the indexing of both strokes' points below.
        ASSERT_EQ(ink.points().size(), 2u);
    }
    // 80 pt wide, 80 x 0.3 high (a flat ink is raised to that ratio).
    const auto first = paths[0].points(), second = paths[1].points();
    // The ink spans 100 x 10 units, so x is scaled by 0.8 and y by 2.4. The second stroke's end
    // (50, 5) therefore lies 40 right of and 12 below the first stroke's start. Everything is
    // measured from that start because the ink sits in the text flow, with no fixed page position.
    EXPECT_NEAR(first[1].X - first[0].X, 80, 0.01);
    EXPECT_NEAR(first[1].Y - first[0].Y, 24, 0.01);
    EXPECT_NEAR(second[0].X, first[0].X, 0.01);
    EXPECT_NEAR(second[0].Y, first[0].Y + 24, 0.01);
    EXPECT_NEAR(second[1].X, first[0].X + 40, 0.01);
    EXPECT_NEAR(second[1].Y, first[0].Y + 12, 0.01);
}

// A document showing the SVG `svg` as picture rId9 in a box of 100 x 50 pt.
std::string svgDocument(const std::string& svg) {
    // There are 12700 EMU to a point, so 1270000 x 635000 is 100 x 50 pt. The blip points straight
    // at the SVG, and no bitmap is added beside it.
    const std::string body =
        "<w:p>" + inlineDrawing(picGraphic("<a:blip r:embed=\"rId9\"/>"), 1270000, 635000) + "</w:p>";
    return renderDocx(test::DocxBuilder::withBody(body)
                          .part("word/media/p.svg", svg)
                          .rel("rId9", test::relType("image"), "media/p.svg"));
}

// Left open on purpose: each test appends its shapes and the closing tag. The view box matches the
// 100 x 50 pt picture box, so one unit is one point, and the xlink prefix must be declared for the
// references that use it.
const char* const kSvgHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
    "viewBox=\"0 0 100 50\">";
// Together the halves cover the whole view box, so anything further that gets painted changes
// visible pixels.
const char* const kSvgHalves =
    "<rect x=\"0\" y=\"0\" width=\"50\" height=\"50\" fill=\"#ff0000\"/>"
    "<rect x=\"50\" y=\"0\" width=\"50\" height=\"50\" fill=\"#0000ff\"/>";

TEST(SvgInDocuments, DrawnAtItsSize) {
    const std::string pdf = svgDocument(std::string(kSvgHead) + kSvgHalves + "</svg>");
    const test::PdfReader reader(pdf);
    const auto images = reader.images();
    ASSERT_EQ(images.size(), 1u);
    // The SVG reaches the PDF as a bitmap, with two pixels per view box unit in each direction.
    EXPECT_EQ(images[0].Width, 200) << "twice the view box";
    EXPECT_EQ(images[0].Height, 100);
    const auto placed = test::pageDrawing(reader, 1).Images;
    ASSERT_EQ(placed.size(), 1u);
    const test::PdfBox b = placed[0].bounds();
    EXPECT_NEAR(b.W, 100, 0.01);
    EXPECT_NEAR(b.H, 50, 0.01);
    const auto raster = reader.render(1);
    // Both samples are at the centre of a half, well away from the seam at x 50 where scaling may
    // blend the colours.
    EXPECT_EQ(raster.at(int(b.X + 25), int(b.Y + 25)), kRed);
    EXPECT_EQ(raster.at(int(b.X + 75), int(b.Y + 25)), kBlue);
}

TEST(SvgInDocuments, ReferencesOutsideThePackageLoadNothing) {
    // The same drawing without any reference is the yardstick for every case below.
    const std::string plain = svgDocument(std::string(kSvgHead) + kSvgHalves + "</svg>");
    const test::PdfRaster want = test::PdfReader(plain).render(1);
    // A picture that would show if it were loaded.
    const std::string green = ::testing::TempDir() + "svg_reference_green.png";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // any document refers to it. Green occurs nowhere else in the drawing.
    std::ofstream(green, std::ios::binary) << pngBytes(*picture(4, 4, [](int, int) { return 0x00FF00u; }));
    // Covers image elements with both spellings of href, a use element and a paint server in a
    // style. The last one must paint nothing, as a fallback to a solid colour would cover both
    // halves.
    const std::string references[] = {
        "<image x=\"0\" y=\"0\" width=\"100\" height=\"50\" xlink:href=\"file:///etc/passwd\"/>",
        "<image x=\"0\" y=\"0\" width=\"100\" height=\"50\" href=\"file://" + green + "\"/>",
        "<image x=\"0\" y=\"0\" width=\"100\" height=\"50\" href=\"http://127.0.0.1:9/x.png\"/>",
        "<use xlink:href=\"http://127.0.0.1:9/shapes.svg#r\"/>",
        "<rect width=\"100\" height=\"50\" style=\"fill:url(file:///etc/passwd#g)\"/>",
    };
    for (const std::string& ref : references) {
        SCOPED_TRACE(ref);
        // The reference comes last and so would be painted on top of the halves.
        const std::string pdf = svgDocument(std::string(kSvgHead) + kSvgHalves + ref + "</svg>");
        const test::PdfRaster got = test::PdfReader(pdf).render(1);
        ASSERT_EQ(got.Width, want.Width);
        ASSERT_EQ(got.Height, want.Height);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole pixel buffers,
        // which EXPECT_EQ would try to do.
        EXPECT_TRUE(got.Rgb == want.Rgb) << "the page differs from the one without the reference";
    }
}

}  // namespace
}  // namespace tessaro::render
