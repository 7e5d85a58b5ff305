// The shape drawer's steps and shapes read back from converted documents.
#include "render/shapes/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/chart.h"
#include "render/drawing_fixture.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfPath;
using test::PdfPoint;

model::VMLShape shapeOf(const std::string& kind, const std::string& fill = "",
                        const std::string& stroke = "") {
    model::VMLShape s;
    s.Kind = kind;
    s.FillColor = fill;
    s.StrokeColor = stroke;
    return s;
}

std::vector<PdfPath> drawn(const model::VMLShape& s, double x = 100, double y = 100, double w = 200,
                           double h = 100) {
    DrawPass p;
    drawVMLShape(*p.r, s, x, y, w, h);
    return p.drawing().Paths;
}

void expectBox(const test::PdfBox& b, double x, double y, double w, double h, const char* what) {
    EXPECT_NEAR(b.X, x, 0.01) << what;
    EXPECT_NEAR(b.Y, y, 0.01) << what;
    EXPECT_NEAR(b.W, w, 0.01) << what;
    EXPECT_NEAR(b.H, h, 0.01) << what;
}

void expectPoints(const std::vector<PdfPoint>& got, const std::vector<PdfPoint>& want,
                  const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 0.01) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 0.01) << what << " point " << i;
    }
}

TEST(ShapeDrawer, BoxesWithoutSizeOrWithUnusableNumbersDrawNothing) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    model::VMLShape s = shapeOf("star5", "FF0000", "0000FF");
    s.Shadow = model::ShadowEffect{};
    for (const auto& [x, y, w, h] : std::vector<std::array<double, 4>>{{100, 100, 0, 50},
                                                                       {100, 100, 50, -1},
                                                                       {inf, 100, 50, 50},
                                                                       {100, nan, 50, 50},
                                                                       {100, 100, nan, 50},
                                                                       {100, 100, 50, 1e300}}) {
        EXPECT_TRUE(drawn(s, x, y, w, h).empty()) << x << " " << y << " " << w << " " << h;
    }
}

TEST(ShapeDrawer, FillAndOutlineFollowTheColours) {
    struct Case {
        const char* name;
        std::string fill, stroke;
        double weight;
        std::string paint;
        unsigned fillRgb, strokeRgb;
        double width;
    } cases[] = {
        {"fill alone: filled, no outline", "00FF00", "", 0, "f", 0x00FF00, 0, 0},
        {"neither: black outline at 0.5 pt", "", "", 0, "S", 0, 0x000000, 0.5},
        {"both", "00FF00", "FF0000", 3, "B", 0x00FF00, 0xFF0000, 3},
        {"stroke alone, weight not positive", "", "FF0000", -2, "S", 0, 0xFF0000, 0.5},
        {"a fill naming no colour is not painted; an unreadable stroke is black", "xyz",
         "12345", 1, "S", 0, 0, 1},
        {"VML colour names and palette indexes", "SILVER", "#daeef3 [664]", 1, "B", 0xC0C0C0,
         0xDAEEF3, 1},
    };
    for (const Case& c : cases) {
        model::VMLShape s = shapeOf("rect", c.fill, c.stroke);
        s.StrokeWeightPt = c.weight;
        const auto paths = drawn(s);
        ASSERT_EQ(paths.size(), 1u) << c.name;
        EXPECT_EQ(paths[0].Paint, c.paint) << c.name;
        expectBox(paths[0].bounds(), 100, 100, 200, 100, c.name);
        if (paths[0].filled()) {
            EXPECT_EQ(paths[0].FillRgb, c.fillRgb) << c.name;
        }
        if (paths[0].stroked()) {
            EXPECT_EQ(paths[0].StrokeRgb, c.strokeRgb) << c.name;
            EXPECT_NEAR(paths[0].LineWidth, c.width, 1e-9) << c.name;
        }
    }
}

TEST(ShapeDrawer, AChartFrameIsGreyAndNothingElse) {
    model::VMLShape s = shapeOf("oval", "FF0000", "0000FF");
    s.Chart = std::make_shared<model::ChartData>();
    s.TextBox = "not shown";
    s.Children.push_back(shapeOf("rect", "00FF00"));
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 200, 100);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].Paint, "S");
    EXPECT_EQ(paths[0].StrokeRgb, 0xA0A0A0u);
    EXPECT_NEAR(paths[0].LineWidth, 0.5, 1e-9);
    EXPECT_EQ(test::PdfReader(p.bytes()).text(1).find("not shown"), std::string::npos);
}

TEST(ShapeDrawer, AGradientFillsWithItsFirstStopAndOutlinesTheBox) {
    model::VMLShape s = shapeOf("oval", "", "0000FF");
    s.GradientKind = model::GradientKind::Linear;
    s.GradientStops = {{0, "FF0000", 1}, {1, "00FF00", 1}};
    const auto paths = drawn(s);
    ASSERT_EQ(paths.size(), 65u) << "the ellipse, 63 bands, the outline";
    EXPECT_EQ(paths[0].Paint, "B") << "the ellipse, filled with the first stop";
    EXPECT_EQ(paths[0].FillRgb, 0xFF0000u);
    for (std::size_t i = 1; i < 64; ++i) EXPECT_EQ(paths[i].Paint, "f") << "band " << i;
    EXPECT_EQ(paths[64].Paint, "S") << "then the box's outline, whatever the kind";
    EXPECT_EQ(paths[64].Subpaths.at(0).size(), 4u);
    expectBox(paths[64].bounds(), 100, 100, 200, 100, "outline");
}

TEST(ShapeDrawer, ACustomPathReplacesTheFigure) {
    model::VMLShape s = shapeOf("oval", "FF0000");
    s.CustomPath = "M 0 0 L 1 0 L 0.5 1 Z";
    s.GradientKind = model::GradientKind::Linear;
    s.GradientStops = {{0, "FF0000", 1}, {1, "00FF00", 1}};
    const auto paths = drawn(s);
    ASSERT_EQ(paths.size(), 1u) << "no ellipse and no gradient outline";
    // The closing point repeats the first; the file leaves it to the close operator.
    expectPoints(paths[0].Subpaths.at(0), {{100, 100}, {300, 100}, {200, 200}}, "triangle");
}

// The flips mirror the figure across its box, and the rotation turns the flipped figure: the
// first corner of a right triangle, (0, 0) of its box, lands on the mirrored side.
TEST(ShapeDrawer, FlipsMirrorTheFigureBeforeItTurns) {
    struct Case {
        const char* name;
        bool flipH, flipV;
        double rotation;
        PdfPoint first;
    } cases[] = {
        {"as drawn", false, false, 0, {100, 100}},
        {"flipH", true, false, 0, {300, 100}},
        {"flipV", false, true, 0, {100, 200}},
        {"both", true, true, 0, {300, 200}},
        // About the centre (200, 150), clockwise.
        {"turned a quarter", false, false, 90, {250, 50}},
        {"flipH, then turned a quarter", true, false, 90, {250, 250}},
    };
    for (const Case& c : cases) {
        model::VMLShape s = shapeOf("rtTriangle", "FF0000");
        s.FlipH = c.flipH;
        s.FlipV = c.flipV;
        s.RotationDeg = c.rotation;
        const auto paths = drawn(s);
        ASSERT_EQ(paths.size(), 1u) << c.name;
        expectPoints({paths[0].Subpaths.at(0).at(0)}, {c.first}, c.name);
    }
}

TEST(ShapeDrawer, TheDashEndsWithTheShape) {
    model::VMLShape dashed = shapeOf("rect", "", "000000");
    dashed.StrokeWeightPt = 2;
    dashed.DashStyle = "sysDot";
    dashed.StrokeDash = "dash";  // DashStyle wins
    DrawPass p;
    drawVMLShape(*p.r, dashed, 100, 100, 50, 50);
    model::VMLShape vml = shapeOf("rect", "", "000000");
    vml.StrokeDash = "dash";
    drawVMLShape(*p.r, vml, 200, 100, 50, 50);
    drawVMLShape(*p.r, shapeOf("rect", "", "000000"), 300, 100, 50, 50);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].Dash, (std::vector<double>{2, 2}));
    EXPECT_EQ(paths[1].Dash, (std::vector<double>{2, 1.5})) << "VML dash at 0.5 pt";
    EXPECT_TRUE(paths[2].Dash.empty());
}

TEST(ShapeDrawer, GroupsPlaceTheirChildren) {
    // A coordinate space of 1000 x 1000 over a 100 x 50 pt box: the second child, at offset
    // (500, 0) and 500 x 1000 units, lands in the right half.
    model::VMLShape group = shapeOf("group");
    group.CoordSizeW = group.CoordSizeH = 1000;
    model::VMLShape left = shapeOf("rect", "FF0000"), right = shapeOf("oval", "0000FF");
    left.WidthPt = right.WidthPt = 500;
    left.HeightPt = right.HeightPt = 1000;
    right.OffsetXPt = 500;
    group.Children = {left, right};
    auto paths = drawn(group, 100, 100, 100, 50);
    ASSERT_EQ(paths.size(), 2u);
    expectBox(paths[0].bounds(), 100, 100, 50, 50, "left child");
    expectBox(paths[1].bounds(), 150, 100, 50, 50, "right child");
    EXPECT_EQ(paths[1].FillRgb, 0x0000FFu);

    // Without a coordinate space: a child without size covers the box; a 200 x 100 child in a
    // 100 x 100 box is shrunk to 100 x 50 and centred; offsets are not used.
    model::VMLShape vml = shapeOf("group");
    model::VMLShape whole = shapeOf("rect", "FF0000"), big = shapeOf("rect", "00FF00");
    big.WidthPt = 200;
    big.HeightPt = 100;
    big.OffsetXPt = 40;
    vml.Children = {whole, big};
    paths = drawn(vml, 100, 100, 100, 100);
    ASSERT_EQ(paths.size(), 2u);
    expectBox(paths[0].bounds(), 100, 100, 100, 100, "sizeless child");
    expectBox(paths[1].bounds(), 100, 125, 100, 50, "shrunk child");
}

TEST(ShapeDrawer, APatternStandsInForTheFillUnderTheOutline) {
    model::VMLShape s = shapeOf("rect", "808080", "FF0000");
    s.StrokeWeightPt = 2;
    s.Pattern = model::PatternFill{"dkDnDiag", "000000", "FFFFFF"};
    const auto paths = drawn(s);
    ASSERT_FALSE(paths.empty());
    // The background fill and the outline of one rectangle may reach the file as one path.
    const PdfPath& outline = paths.back();
    EXPECT_TRUE(outline.stroked());
    EXPECT_EQ(outline.StrokeRgb, 0xFF0000u);
    EXPECT_NEAR(outline.LineWidth, 2, 1e-9);
    for (const PdfPath& path : paths) {
        if (path.filled()) {
            EXPECT_NE(path.FillRgb, 0x808080u) << "no solid fill";
        }
    }
}

TEST(ShapeDrawer, PlainTextIsWrittenInTheBox) {
    model::VMLShape s = shapeOf("rect");
    s.TextBox = "[Group: 3 shapes]";
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 200, 100);
    const test::PdfReader pdf(p.bytes());
    const auto words = pdf.words(1);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].Text, "[Group:");
    EXPECT_GE(words[0].Box.X, 100);
    EXPECT_GE(words[0].Box.Y, 100);
}

// ---- shapes read back from converted documents -----------------------------------------

// The paths of page 1 for a paragraph holding one DrawingML shape of 100 x `hEmu` at the
// line's top-left corner, (72, 72).
std::vector<PdfPath> documentShape(const std::string& spPr, long hEmu = 1270000) {
    const std::string body = "<w:p>" + inlineDrawing(shapeGraphic(spPr), 1270000, hEmu) + "</w:p>";
    return test::pageDrawing(test::PdfReader(renderDocx(test::DocxBuilder::withBody(body))), 1)
        .Paths;
}

const std::string kRedFill = "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>";

TEST(ShapesInDocuments, AFivePointedStar) {
    const auto paths = documentShape("<a:prstGeom prst=\"star5\"/>" + kRedFill);
    ASSERT_EQ(paths.size(), 1u);
    std::vector<PdfPoint> want;
    for (int i = 0; i < 10; ++i) {
        const double a = i * std::numbers::pi / 5 - std::numbers::pi / 2;
        const double r = i % 2 == 0 ? 50 : 20;  // inner points 0.4 of the radius
        want.push_back({122 + r * std::cos(a), 122 + r * std::sin(a)});
    }
    expectPoints(paths[0].Subpaths.at(0), want, "star");
    EXPECT_EQ(paths[0].FillRgb, 0xFF0000u);
}

TEST(ShapesInDocuments, ABlockArrowPointingRight) {
    // 100 x 50 pt: shaft 0.4 H thick, head 0.3 W long.
    const auto paths = documentShape("<a:prstGeom prst=\"rightArrow\"/>" + kRedFill, 635000);
    ASSERT_EQ(paths.size(), 1u);
    expectPoints(paths[0].Subpaths.at(0),
                 {{72, 87}, {142, 87}, {142, 72}, {172, 97}, {142, 122}, {142, 107}, {72, 107}},
                 "arrow");
}

TEST(ShapesInDocuments, AHeart) {
    const auto paths = documentShape("<a:prstGeom prst=\"heart\"/>" + kRedFill);
    ASSERT_EQ(paths.size(), 3u);
    // Lobes: outlines from the top to 0.3 H + 0.25 W down, whatever the fill.
    EXPECT_EQ(paths[0].Paint, "S");
    expectBox(paths[0].bounds(), 72, 72, 50, 55, "left lobe");
    EXPECT_EQ(paths[1].Paint, "S");
    expectBox(paths[1].bounds(), 122, 72, 50, 55, "right lobe");
    expectPoints(paths[2].Subpaths.at(0), {{72, 102}, {172, 102}, {122, 172}}, "point");
    EXPECT_EQ(paths[2].Paint, "f");
}

TEST(ShapesInDocuments, ACalloutHangsItsTailBelowTheBox) {
    const auto paths = documentShape("<a:prstGeom prst=\"borderCallout1\"/>" + kRedFill, 635000);
    ASSERT_EQ(paths.size(), 2u);
    expectBox(paths[0].bounds(), 72, 72, 100, 50, "box");
    expectPoints(paths[1].Subpaths.at(0), {{82, 122}, {102, 122}, {92, 129.5}}, "tail");
}

TEST(ShapesInDocuments, ACustomPathTriangle) {
    const auto paths = documentShape(
        "<a:custGeom><a:pathLst><a:path w=\"100\" h=\"100\"><a:moveTo><a:pt x=\"50\" y=\"0\"/>"
        "</a:moveTo><a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo><a:lnTo><a:pt x=\"0\" "
        "y=\"100\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>" +
        kRedFill);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].Paint, "f");
    expectPoints(paths[0].Subpaths.at(0), {{122, 72}, {172, 172}, {72, 172}}, "triangle");
}

TEST(ShapesInDocuments, ADashedLineWithAnArrowHead) {
    const auto paths = documentShape(
        "<a:prstGeom prst=\"line\"/><a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"0000FF\"/>"
        "</a:solidFill><a:prstDash val=\"sysDot\"/><a:tailEnd type=\"triangle\"/></a:ln>",
        635000);
    ASSERT_EQ(paths.size(), 2u);
    expectPoints(paths[0].Subpaths.at(0), {{72, 72}, {172, 122}}, "line");
    EXPECT_EQ(paths[0].Dash, (std::vector<double>{2, 2}));
    EXPECT_EQ(paths[0].StrokeRgb, 0x0000FFu);
    // The head: tip at the line's end, 8 pt long and 8 pt wide, filled in the line's colour.
    const double len = std::hypot(100, 50), ux = 100 / len, uy = 50 / len;
    const PdfPoint base{172 - 8 * ux, 122 - 8 * uy};
    expectPoints(
        paths[1].Subpaths.at(0),
        {{172, 122}, {base.X - 4 * uy, base.Y + 4 * ux}, {base.X + 4 * uy, base.Y - 4 * ux}},
        "head");
    EXPECT_EQ(paths[1].Paint, "B");
    EXPECT_EQ(paths[1].FillRgb, 0x0000FFu);
}

// Connectors in groups are lines mirrored by their flips: a line with flipH runs from the
// top-right to the bottom-left corner of its box, one with both flips from the bottom-right.
TEST(ShapesInDocuments, FlippedLinesInAGroup) {
    const auto line = [](const char* flips, int x) {
        return "<wps:wsp><wps:spPr><a:xfrm" + std::string(flips) + "><a:off x=\"" +
               std::to_string(x) + "\" y=\"0\"/><a:ext cx=\"100\" cy=\"50\"/></a:xfrm>"
               "<a:prstGeom prst=\"line\"/><a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/>"
               "</a:solidFill></a:ln></wps:spPr><wps:bodyPr/></wps:wsp>";
    };
    const std::string group =
        "<wpg:wgp xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/"
        "wordprocessingGroup\"><wpg:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
        "cx=\"3810000\" cy=\"635000\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"300\" "
        "cy=\"50\"/></a:xfrm></wpg:grpSpPr>" +
        line("", 0) + line(" flipH=\"1\"", 100) + line(" flipH=\"1\" flipV=\"1\"", 200) +
        "</wpg:wgp>";
    const std::string body = "<w:p>" + inlineDrawing(group, 3810000, 635000) + "</w:p>";
    const auto paths =
        test::pageDrawing(test::PdfReader(renderDocx(test::DocxBuilder::withBody(body))), 1).Paths;
    ASSERT_EQ(paths.size(), 3u);
    expectPoints(paths[0].Subpaths.at(0), {{72, 72}, {172, 122}}, "as drawn");
    expectPoints(paths[1].Subpaths.at(0), {{272, 72}, {172, 122}}, "flipH");
    expectPoints(paths[2].Subpaths.at(0), {{372, 122}, {272, 72}}, "both flips");
}

// The paths of page 1 for a paragraph anchoring one DrawingML shape of `w` x `h` points at
// (100, 100) on the page; `xfrm` holds the attributes of its a:xfrm.
std::vector<PdfPath> anchoredShape(const std::string& xfrm, const std::string& geometry,
                                   double w, double h) {
    const auto emu = [](double pt) { return std::to_string(static_cast<long>(pt * 12700)); };
    const std::string body =
        "<w:p><w:r><w:drawing><wp:anchor behindDoc=\"0\"><wp:simplePos x=\"0\" y=\"0\"/>"
        "<wp:positionH relativeFrom=\"page\"><wp:posOffset>1270000</wp:posOffset>"
        "</wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>1270000"
        "</wp:posOffset></wp:positionV><wp:extent cx=\"" + emu(w) + "\" cy=\"" + emu(h) +
        "\"/><wp:wrapNone/><wp:docPr id=\"1\" name=\"c\"/><a:graphic><a:graphicData>" +
        shapeGraphic("<a:xfrm" + xfrm + "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + emu(w) +
                     "\" cy=\"" + emu(h) + "\"/></a:xfrm>" + geometry +
                     "<a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:ln>") +
        "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
    return test::pageDrawing(test::PdfReader(renderDocx(test::DocxBuilder::withBody(body))), 1)
        .Paths;
}

// The points of the first `n` paths in order (an open line is drawn segment by segment), each
// point once where a segment starts at the end of the one before.
std::vector<PdfPoint> joinedPoints(const std::vector<PdfPath>& paths, std::size_t n) {
    std::vector<PdfPoint> out;
    for (std::size_t i = 0; i < std::min(n, paths.size()); ++i) {
        for (const PdfPoint& p : paths[i].points()) {
            if (out.empty() || std::hypot(p.X - out.back().X, p.Y - out.back().Y) > 0.01)
                out.push_back(p);
        }
    }
    return out;
}

std::string preset(const std::string& name, const std::string& adjust = "") {
    return "<a:prstGeom prst=\"" + name + "\"><a:avLst>" + adjust + "</a:avLst></a:prstGeom>";
}

std::string adj(const char* name, int value) {
    return std::string("<a:gd name=\"") + name + "\" fmla=\"val " + std::to_string(value) +
           "\"/>";
}

// Lines and connectors outside groups are drawn as Word stores them: a side of 0 lies flat,
// flips trade the ends across the box, a rotation turns the line, and a bent connector
// takes its route from its adjust values (outside its box too).
TEST(ShapesInDocuments, LinesAndConnectorsAsStored) {
    struct Case {
        const char* name;
        std::string xfrm, geometry;
        double w, h;
        std::vector<PdfPoint> want;
    } cases[] = {
        {"a 200 x 0 line is flat", "", preset("line"), 200, 0, {{100, 100}, {300, 100}}},
        {"a 0 x 100 line stands upright", "", preset("straightConnector1"), 0, 100,
         {{100, 100}, {100, 200}}},
        {"flipH: top right to bottom left", " flipH=\"1\"", preset("line"), 200, 100,
         {{300, 100}, {100, 200}}},
        {"flipV: bottom left to top right", " flipV=\"1\"", preset("line"), 200, 100,
         {{100, 200}, {300, 100}}},
        {"a flat line turned a quarter", " rot=\"5400000\"", preset("line"), 200, 0,
         {{200, 0}, {200, 200}}},
        {"bentConnector2", "", preset("bentConnector2"), 200, 100,
         {{100, 100}, {300, 100}, {300, 200}}},
        {"bentConnector3 at its adjust value", "", preset("bentConnector3", adj("adj1", 25000)),
         200, 100, {{100, 100}, {150, 100}, {150, 200}, {300, 200}}},
        {"bentConnector3 flipped vertically", " flipV=\"1\"", preset("bentConnector3"), 200,
         100, {{100, 200}, {200, 200}, {200, 100}, {300, 100}}},
        {"bentConnector4 routed outside its box", "",
         preset("bentConnector4", adj("adj1", -20000) + adj("adj2", 150000)), 200, 100,
         {{100, 100}, {60, 100}, {60, 250}, {300, 250}, {300, 200}}},
        {"bentConnector5 flipped both ways", " flipH=\"1\" flipV=\"1\"",
         preset("bentConnector5", adj("adj1", 25000) + adj("adj2", 40000) + adj("adj3", 75000)),
         200, 100, {{300, 200}, {250, 200}, {250, 160}, {150, 160}, {150, 100}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto paths = anchoredShape(c.xfrm, c.geometry, c.w, c.h);
        ASSERT_EQ(paths.size(), c.want.size() - 1) << "one path per segment";
        for (const PdfPath& p : paths) EXPECT_EQ(p.StrokeRgb, 0x0000FFu);
        expectPoints(joinedPoints(paths, paths.size()), c.want, c.name);
    }
}

// The corner of a right triangle's outline where its two legs meet.
PdfPoint rightAngle(const PdfPath& path) {
    const auto& pts = path.Subpaths.at(0);
    const auto same = [](double a, double b) { return std::abs(a - b) < 0.01; };
    for (std::size_t i = 0; i < pts.size() && pts.size() == 3; ++i) {
        const PdfPoint &v = pts[i], &a = pts[(i + 1) % 3], &b = pts[(i + 2) % 3];
        if ((same(a.X, v.X) && same(b.Y, v.Y)) || (same(a.Y, v.Y) && same(b.X, v.X))) return v;
    }
    ADD_FAILURE() << "no right angle";
    return {};
}

// A preset figure mirrored by its flips, outside groups: a right triangle's corner (bottom
// left as drawn) on the side each flip sends it to, and an arrow pointing the other way.
TEST(ShapesInDocuments, FlippedPresetFigures) {
    const std::string triangle = preset("rtTriangle") + kRedFill;
    struct Case {
        const char* name;
        std::string xfrm;
        PdfPoint corner;
    } cases[] = {
        {"as drawn: bottom left", "", {100, 200}},
        {"flipV: top left", " flipV=\"1\"", {100, 100}},
        {"flipH: bottom right", " flipH=\"1\"", {300, 200}},
        {"both: top right", " flipH=\"1\" flipV=\"1\"", {300, 100}},
    };
    for (const Case& c : cases) {
        const auto paths = anchoredShape(c.xfrm, triangle, 200, 100);
        ASSERT_EQ(paths.size(), 1u) << c.name;
        expectPoints({rightAngle(paths[0])}, {c.corner}, c.name);
    }
    // The arrow of ABlockArrowPointingRight, 100 x 50 at (100, 100), mirrored about x = 150:
    // its head at the left.
    const auto arrow = anchoredShape(" flipH=\"1\"", preset("rightArrow") + kRedFill, 100, 50);
    ASSERT_EQ(arrow.size(), 1u);
    expectPoints(arrow[0].Subpaths.at(0),
                 {{200, 115}, {130, 115}, {130, 100}, {100, 125}, {130, 150}, {130, 135},
                  {200, 135}},
                 "arrow flipped");
}

// In a group a child is flipped first and turned after; a flipped group mirrors its
// children's places and figures. The group is 200 x 100 pt at the line's corner (72, 72);
// its right triangle child fills its left half, corner bottom left as drawn.
TEST(ShapesInDocuments, FlipsAndTurnsInGroups) {
    const auto group = [](const std::string& groupXfrm, const std::string& childXfrm) {
        return "<wpg:wgp xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/"
               "wordprocessingGroup\"><wpg:grpSpPr><a:xfrm" + groupXfrm +
               "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2540000\" cy=\"1270000\"/>"
               "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"200\" cy=\"100\"/></a:xfrm>"
               "</wpg:grpSpPr><wps:wsp><wps:spPr><a:xfrm" + childXfrm +
               "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"100\" cy=\"100\"/></a:xfrm>" +
               preset("rtTriangle") + kRedFill + "</wps:spPr><wps:bodyPr/></wps:wsp></wpg:wgp>";
    };
    struct Case {
        const char* name;
        std::string groupXfrm, childXfrm;
        PdfPoint corner;
    } cases[] = {
        {"as drawn", "", "", {72, 172}},
        // Flipped to the bottom right, then turned clockwise to the bottom left (turned first,
        // it would end top right).
        {"child flipH and turned a quarter", "", " rot=\"5400000\" flipH=\"1\"", {72, 172}},
        {"child turned a quarter", "", " rot=\"5400000\"", {72, 72}},
        {"group flipH: the child mirrored into the right half", " flipH=\"1\"", "",
         {272, 172}},
        {"group flipH over a turned child: its mirror image", " flipH=\"1\"",
         " rot=\"5400000\"", {272, 72}},
        {"group flipV", " flipV=\"1\"", "", {72, 72}},
    };
    for (const Case& c : cases) {
        const std::string body =
            "<w:p>" + inlineDrawing(group(c.groupXfrm, c.childXfrm), 2540000, 1270000) + "</w:p>";
        const auto paths =
            test::pageDrawing(test::PdfReader(renderDocx(test::DocxBuilder::withBody(body))), 1)
                .Paths;
        ASSERT_EQ(paths.size(), 1u) << c.name;
        expectPoints({rightAngle(paths[0])}, {c.corner}, c.name);
    }
}

// The text of a flipped shape is neither mirrored nor turned: its words read left to right
// from the top of the box, whatever the flips.
TEST(ShapesInDocuments, TheTextOfAFlippedShapeStaysReadable) {
    for (const char* flips : {"", " flipH=\"1\"", " flipV=\"1\"", " flipH=\"1\" flipV=\"1\""}) {
        SCOPED_TRACE(flips);
        const std::string shape =
            "<wps:wsp><wps:spPr><a:xfrm" + std::string(flips) +
            "><a:off x=\"0\" y=\"0\"/><a:ext cx=\"2540000\" cy=\"1270000\"/></a:xfrm>" +
            preset("rtTriangle") + kRedFill +
            "</wps:spPr><wps:txbx><w:txbxContent><w:p><w:r><w:t>Upright words</w:t></w:r></w:p>"
            "</w:txbxContent></wps:txbx><wps:bodyPr anchor=\"t\"/></wps:wsp>";
        const std::string body = "<w:p>" + inlineDrawing(shape, 2540000, 1270000) + "</w:p>";
        const test::PdfReader pdf(renderDocx(test::DocxBuilder::withBody(body)));
        const auto words = pdf.words(1);
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].Text, "Upright");
        EXPECT_EQ(words[1].Text, "words");
        EXPECT_LT(words[0].Box.X, words[1].Box.X);
        for (const auto& w : words) {
            for (std::size_t i = 1; i < w.Glyphs.size(); ++i) {
                EXPECT_GT(w.Glyphs[i].X, w.Glyphs[i - 1].X) << w.Text << " glyph " << i;
            }
            // In the top half of the 100 pt box at y = 72.
            EXPECT_LT(w.Box.Y + w.Box.H, 122) << w.Text;
        }
    }
}

// A connector's end marks point along the segments they end; a curved connector bends through
// its adjust value and ends at the far corner.
TEST(ShapesInDocuments, ConnectorEndsAndCurves) {
    const std::string arrows =
        "<a:ln><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill><a:headEnd type=\"oval\"/>"
        "<a:tailEnd type=\"triangle\"/></a:ln>";
    const auto bent = anchoredShape("", preset("bentConnector3") + arrows, 200, 100);
    ASSERT_EQ(bent.size(), 5u) << "three segments and two marks";
    // The head's circle round the start; the tail's triangle with its tip at the end and its
    // base 8 pt back along the last segment.
    EXPECT_NEAR(bent[3].bounds().X + bent[3].bounds().W / 2, 100, 0.01) << "head";
    EXPECT_NEAR(bent[3].bounds().Y + bent[3].bounds().H / 2, 100, 0.01) << "head";
    expectPoints(bent[4].Subpaths.at(0), {{300, 200}, {292, 204}, {292, 196}}, "tail");

    const auto curved = anchoredShape("", preset("curvedConnector3", adj("adj1", 25000)), 200, 100);
    const auto pts = joinedPoints(curved, curved.size());
    ASSERT_GE(pts.size(), 3u);
    expectPoints({pts.front(), pts.back()}, {{100, 100}, {300, 200}}, "ends");
    const bool throughTheBend = std::any_of(pts.begin(), pts.end(), [](const PdfPoint& p) {
        return std::abs(p.X - 150) < 0.01 && std::abs(p.Y - 150) < 0.01;
    });
    EXPECT_TRUE(throughTheBend) << "the curve turns at a quarter of its width, half way down";
}

}  // namespace
}  // namespace tessaro::render
