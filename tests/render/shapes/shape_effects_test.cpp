// Shape colours, glow, shadows and gradients, read back from the page.
#include "render/shapes/shape_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "render/drawing_fixture.h"
#include "render/shapes/shape_colours.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfPath;

// Draws an effect or gradient on a fresh page, reads the painted paths back and checks their
// number, order, colour and bounds. The colour and interpolation functions are first pinned to
// literal values, because the band tests later take their expected fills from interpolateGradient
// itself. The last tests go through a whole shape and a whole document, where paint order and unit
// conversion count too. Tests that pass a box share this one, given as two corners: it is 200 pt
// wide and 100 pt high, so width and height cannot be mixed up unnoticed.
constexpr shapeBox kBox{100, 100, 300, 200};

// Packs a colour as 0xRRGGBB, the form in which the page reader reports fills and strokes.
unsigned word(Rgb c) { return (unsigned{c.R} << 16) | (unsigned{c.G} << 8) | c.B; }

// Each call gets its own DrawPass, so the paths returned come from this one draw, in paint order.
// The callback runs before the return, so lambdas may capture locals by reference.
template <class Draw>
std::vector<PdfPath> pathsOf(Draw draw) {
    DrawPass p;
    draw(*p.r);
    return p.drawing().Paths;
}

// Letter case, outer spaces, a leading # and a trailing index in brackets do not matter, but the
// index must be a number: "DAEEF3 [664]" resolves and "DAEEF3 [x]" does not. Three digits are
// doubled one by one, so F80 becomes FF8800; five digits are no colour.
TEST(ShapeColours, WrittenFormsResolve) {
    struct Case {
        const char* text;
        std::optional<unsigned> want;
    } cases[] = {
        {"FF8000", 0xFF8000},
        {"#ff8000", 0xFF8000},
        {"  #DAEEF3 [664]  ", 0xDAEEF3},
        {"DAEEF3 [664]", 0xDAEEF3},
        {"SILVER", 0xC0C0C0},
        {"silver", 0xC0C0C0},
        {"white [3212]", 0xFFFFFF},
        {"BLACK", 0x000000},
        {"GRAY", 0x808080},
        {"MAROON", 0x800000},
        {"RED", 0xFF0000},
        {"PURPLE", 0x800080},
        {"FUCHSIA", 0xFF00FF},
        {"GREEN", 0x008000},
        {"LIME", 0x00FF00},
        {"OLIVE", 0x808000},
        {"YELLOW", 0xFFFF00},
        {"NAVY", 0x000080},
        {"BLUE", 0x0000FF},
        {"TEAL", 0x008080},
        {"AQUA", 0x00FFFF},
        {"lightGray", 0xD3D3D3},
        {"F80", 0xFF8800},
        {"#abc", 0xAABBCC},
        {"FFZZ00", std::nullopt},
        {"window", std::nullopt},
        {"window [3201]", std::nullopt},
        {"", std::nullopt},
        {"auto", std::nullopt},
        {"fill darken(118)", std::nullopt},
        {"buttonFace", std::nullopt},
        {"12345", std::nullopt},
        {"[664]", std::nullopt},
        {"DAEEF3 [x]", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = shapeColour(c.text);
        // Stops the test when only one side has a value, so both can be dereferenced below.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(word(*got), *c.want) << c.text;
        }
    }
    EXPECT_EQ(word(shapeColourOrBlack("nonsense")), 0u);
}

TEST(ShapeColours, BlendingOverWhite) {
    // Channels are cut, not rounded: half of 255 is 127.5 and gives 7F. At 0.35, blue below is 255
    // * 0.65 = 165.75 and gives A5.
    EXPECT_EQ(word(blendOverWhite({0, 0, 0}, 0.5)), 0x7F7F7Fu);
    EXPECT_EQ(word(blendOverWhite({255, 0, 0}, 1)), 0xFF0000u);
    EXPECT_EQ(word(blendOverWhite({255, 255, 0}, 0.35)), 0xFFFFA5u);
    EXPECT_EQ(word(blendOverWhite({0, 0, 0}, 0)), 0xFFFFFFu);
    EXPECT_EQ(word(blendOverWhite({0, 0, 0}, 7)), 0x000000u) << "opacity clamped";
    // A NaN opacity counts as opaque. It has to be caught before the channels become integers, as
    // that conversion is undefined for NaN.
    EXPECT_EQ(word(blendOverWhite({0, 0, 0}, std::numeric_limits<double>::quiet_NaN())), 0u);
}

TEST(ShapeGlow, ThreeOutlinesGrowingOutward) {
    model::VMLShape s;
    // The empty colour and zero opacity select the defaults, yellow at 0.35.
    s.Glow = model::GlowEffect{6, "", 0};
    const auto paths = pathsOf([&](renderer& r) { drawShapeGlow(r, s, kBox); });
    ASSERT_EQ(paths.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // A radius of 6 gives outlines 2, 4 and 6 pt outside the box; the last starts at 94 and is
        // 212 wide.
        const double t = 2.0 * static_cast<double>(i + 1);
        EXPECT_EQ(paths[i].Paint, "S");
        EXPECT_NEAR(paths[i].LineWidth, 3, 1e-9);
        EXPECT_EQ(paths[i].StrokeRgb, 0xFFFFA5u) << "yellow at 0.35 over white";
        const auto b = paths[i].bounds();
        EXPECT_NEAR(b.X, 100 - t, 0.01);
        EXPECT_NEAR(b.Y, 100 - t, 0.01);
        EXPECT_NEAR(b.W, 200 + 2 * t, 0.01);
        EXPECT_NEAR(b.H, 100 + 2 * t, 0.01);
    }
    s.Glow->RadiusPt = 0;
    EXPECT_TRUE(pathsOf([&](renderer& r) { drawShapeGlow(r, s, kBox); }).empty());
}

// With neither colour nor opacity given, the shadow is not invisible but black at 0.4: 255 * 0.6 =
// 153, or 0x99. Without blur there is a single pass.
TEST(ShapeShadow, OffsetFilledAndBlurredInPasses) {
    struct Case {
        const char* name;
        model::ShadowEffect shadow;
        unsigned rgb;
        std::size_t passes;
    } cases[] = {
        {"half-opaque black is grey", {4, 3, 0, "000000", 0.5}, 0x7F7F7F, 1},
        {"no colour, no opacity: black at 0.4", {4, 3, 0, "", 0}, 0x999999, 1},
        {"opaque red with blur: three passes", {4, 3, 10, "FF0000", 1}, 0xFF0000, 3},
    };
    for (const Case& c : cases) {
        model::VMLShape s;
        s.Shadow = c.shadow;
        const auto paths = pathsOf([&](renderer& r) { drawShapeShadow(r, s, kBox); });
        ASSERT_EQ(paths.size(), c.passes) << c.name;
        for (std::size_t i = 0; i < c.passes; ++i) {
            // Each blur pass grows by 0.3 of the blur on every side. For a blur of 10 that is 0, 3
            // and 6 pt, so the third pass starts at x = 98 and is 212 wide.
            const double o = static_cast<double>(i) * c.shadow.BlurPt * 0.3;
            EXPECT_EQ(paths[i].Paint, "f") << c.name;
            EXPECT_EQ(paths[i].FillRgb, c.rgb) << c.name;
            const auto b = paths[i].bounds();
            EXPECT_NEAR(b.X, 104 - o, 0.01) << c.name;
            EXPECT_NEAR(b.Y, 103 - o, 0.01) << c.name;
            EXPECT_NEAR(b.W, 200 + 2 * o, 0.01) << c.name;
        }
    }
}

TEST(ShapeShadow, InnerShadowLinesAlongTopAndLeft) {
    model::VMLShape s;
    // The offsets of 9 leave no trace in the expected points; the lines stay at the box's edges.
    // The default here is black at 0.5, unlike the outer shadow's 0.4.
    s.InnerShadow = model::ShadowEffect{9, 9, 3.5, "", 0};
    const auto paths = pathsOf([&](renderer& r) { drawShapeInnerShadow(r, s, kBox); });
    ASSERT_EQ(paths.size(), 2u);
    for (const PdfPath& p : paths) {
        EXPECT_NEAR(p.LineWidth, 4, 1e-9);
        EXPECT_EQ(p.StrokeRgb, 0x7F7F7Fu);
    }
    const auto top = paths[0].points(), left = paths[1].points();
    // The 4 pt line is inset by half its width, so its outer side falls on the box's edge at 100.
    EXPECT_NEAR(top[0].X, 102, 0.01);
    EXPECT_NEAR(top[0].Y, 102, 0.01);
    EXPECT_NEAR(top[1].X, 298, 0.01);
    EXPECT_NEAR(top[1].Y, 102, 0.01);
    EXPECT_NEAR(left[1].X, 102, 0.01);
    EXPECT_NEAR(left[1].Y, 198, 0.01);
}

TEST(Gradient, Interpolation) {
    const std::vector<model::GradientStop> redBlue{{0, "FF0000", 1}, {1, "0000FF", 1}};
    // Two stops share 0.5: exactly there the first one wins, and beyond it the second starts the
    // next span. At 0.75 the result is halfway from green to blue, 007F7F.
    const std::vector<model::GradientStop> four{
        {0, "000000", 1}, {0.5, "FF0000", 1}, {0.5, "00FF00", 1}, {1, "0000FF", 1}};
    // Outside the stops the nearest end colour holds, so 0.1 is still plain red.
    const std::vector<model::GradientStop> inset{{0.2, "FF0000", 1}, {0.8, "0000FF", 1}};
    // Stops take the same written forms as shape colours, and their zero opacity does not change
    // the result. Halfway, blue is (255 + 128) / 2 = 191.5, cut to BF.
    const std::vector<model::GradientStop> vml{{0, "WHITE", 0}, {1, "NAVY [3]", 0}};
    struct Case {
        const std::vector<model::GradientStop>* stops;
        double p;
        const char* want;
    } cases[] = {
        {&redBlue, 0.5, "7F007F"},  {&redBlue, 0, "FF0000"},    {&redBlue, 1, "0000FF"},
        {&redBlue, -3, "FF0000"},   {&redBlue, 7, "0000FF"},    {&four, 0.5, "FF0000"},
        {&four, 0.75, "007F7F"},     {&four, 0.25, "7F0000"},    {&inset, 0.1, "FF0000"},
        {&inset, 0.9, "0000FF"},    {&inset, 0.5, "7F007F"},    {&vml, 0.5, "7F7FBF"},
    };
    for (const Case& c : cases) EXPECT_EQ(interpolateGradient(*c.stops, c.p), c.want) << c.p;
    EXPECT_EQ(interpolateGradient({}, 0.5), "000000");
}

// With red at 0 and blue at 1, a band's fill tells where along the gradient it was sampled.
model::VMLShape gradientShape(const std::string& kind, double angle) {
    model::VMLShape s;
    s.GradientKind = model::fromXml(kind, model::GradientKind::None);
    s.GradientAngle = angle;
    s.GradientStops = {{0, "FF0000", 1}, {1, "0000FF", 1}};
    return s;
}

// The angle is snapped to the nearest axis: 30 gives the bands of 0, 60 those of 90, and -90 those
// of 270. At 180 and 270 the first stop's band lies at the far side, at x = 300 - 200 / 63 =
// 296.83 for 180.
TEST(Gradient, LinearBandsFollowTheAngle) {
    struct Case {
        double angle;
        bool across;     // bands side by side along x
        bool fromStart;  // the first band at the left or top
    } cases[] = {{0, true, true},   {90, false, true}, {180, true, false},
                 {270, false, false}, {30, true, true}, {60, false, true}, {-90, false, false}};
    for (const Case& c : cases) {
        const auto s = gradientShape("linear", c.angle);
        const auto paths = pathsOf([&](renderer& r) { overlayGradient(r, s, kBox); });
        ASSERT_EQ(paths.size(), 63u) << c.angle << ": the 64th band has no width";
        const auto first = paths.front().bounds();
        EXPECT_EQ(paths.front().FillRgb, 0xFF0000u);
        const double W = 200, H = 100;
        if (c.across) {
            EXPECT_NEAR(first.W, W / 63, 0.01) << c.angle;
            EXPECT_NEAR(first.H, H, 0.01) << c.angle;
            EXPECT_NEAR(first.X, c.fromStart ? 100 : 300 - W / 63, 0.01) << c.angle;
        } else {
            EXPECT_NEAR(first.H, H / 63, 0.01) << c.angle;
            EXPECT_NEAR(first.W, W, 0.01) << c.angle;
            EXPECT_NEAR(first.Y, c.fromStart ? 100 : 200 - H / 63, 0.01) << c.angle;
        }
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // Paths come in stop order whatever the direction, so the index alone gives the
            // colour. The last band drawn has i = 62 and stays just short of pure blue.
            const unsigned want = word(parseHexColor(interpolateGradient(s.GradientStops, i / 63.0)));
            EXPECT_EQ(paths[i].FillRgb, want) << c.angle << " band " << i;
        }
    }
}

TEST(Gradient, TheMiddleBandOfRedToBlue) {
    const auto s = gradientShape("linear", 0);
    const auto paths = pathsOf([&](renderer& r) { overlayGradient(r, s, kBox); });
    // Bands start at i / 63, so the band over the box's middle starts just before it.
    const PdfPath* middle = nullptr;
    // The test is half open, so a shared edge belongs to one band only. Band 31 runs from 198.41
    // to 201.59 and holds x = 200.
    for (const PdfPath& p : paths) {
        const auto b = p.bounds();
        if (b.X <= 200 && b.X + b.W > 200) middle = &p;
    }
    ASSERT_NE(middle, nullptr);
    // Red is 255 * 32 / 63 = 129.5, cut to 0x81, and blue is 255 * 31 / 63 = 125.5, cut to 0x7D.
    // Both lie exactly 2 from 127, so the tolerance below has no slack.
    EXPECT_EQ(middle->FillRgb, 0x81007Du) << "the colour at 31/63";
    const unsigned red = middle->FillRgb >> 16, blue = middle->FillRgb & 0xFF;
    EXPECT_NEAR(red, 127, 2);
    EXPECT_NEAR(blue, 127, 2);
}

// The largest ellipse must be painted first, since each later one covers the middle of those
// before it. Sizes fall from the full box to 1/64 of it, and each size is also the position
// sampled: the innermost is 200 / 64 = 3.125 pt wide.
TEST(Gradient, RadialEllipsesFromTheEdgeIn) {
    const auto s = gradientShape("radial", 0);
    const auto paths = pathsOf([&](renderer& r) { overlayGradient(r, s, kBox); });
    ASSERT_EQ(paths.size(), 64u);
    EXPECT_EQ(paths.front().FillRgb, 0x0000FFu) << "the edge is the last stop";
    const auto outer = paths.front().bounds();
    EXPECT_NEAR(outer.X, 100, 0.01);
    EXPECT_NEAR(outer.W, 200, 0.01);
    EXPECT_NEAR(outer.H, 100, 0.01);
    const auto inner = paths.back().bounds();
    EXPECT_NEAR(inner.W, 200.0 / 64, 0.01);
    EXPECT_NEAR(inner.X + inner.W / 2, 200, 0.01);
    EXPECT_EQ(paths.back().FillRgb, word(parseHexColor(interpolateGradient(s.GradientStops, 1.0 / 64))));
}

TEST(Gradient, ARadialRectangleKeepsItsCornersInTheFirstStop) {
    model::VMLShape s = gradientShape("radial", 0);
    s.Kind = "rect";
    DrawPass p;
    // Takes position and size, not two corners as kBox does; the rectangle covers the same area.
    drawVMLShape(*p.r, s, 100, 100, 200, 100);
    const test::PdfRaster page = test::PdfReader(p.bytes()).render(1);
    // Measured from the centre, (98/100)² + (48/50)² is about 1.88, above 1, so no ellipse reaches
    // this pixel and the rectangle's own fill shows.
    EXPECT_EQ(page.at(102, 102), 0xFF0000u) << "corner outside the largest ellipse";
    const unsigned centre = page.at(200, 150);
    EXPECT_GT(centre >> 16, 200u) << "centre near the first stop";
}

// The DrawingML shadow of the authoring applications: black with an alpha.
TEST(ShapesInDocuments, ATranslucentDrawingMLShadowIsGrey) {
    // At 12700 EMU to the point, a distance of 38100 is 3 pt; the direction, in 60000ths of a
    // degree, is 45. The shadow therefore moves about 2.12 pt right and down, and an alpha of
    // 50000 is one half.
    const std::string spPr =
        "<a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
        "<a:effectLst><a:outerShdw blurRad=\"0\" dist=\"38100\" dir=\"2700000\">"
        "<a:srgbClr val=\"000000\"><a:alpha val=\"50000\"/></a:srgbClr></a:outerShdw>"
        "</a:effectLst>";
    const std::string body = "<w:p>" + inlineDrawing(shapeGraphic(spPr), 1270000, 635000) + "</w:p>";
    const auto paths =
        test::pageDrawing(test::PdfReader(renderDocx(test::DocxBuilder::withBody(body))), 1).Paths;
    ASSERT_GE(paths.size(), 2u);
    // The shadow has to come before the shape, or it would cover the white fill.
    EXPECT_EQ(paths[0].Paint, "f");
    EXPECT_EQ(paths[0].FillRgb, 0x7F7F7Fu);
    const auto shadow = paths[0].bounds(), shape = paths[1].bounds();
    // Only the difference is compared, so the page margins do not matter.
    EXPECT_NEAR(shadow.X - shape.X, 3 * std::cos(std::numbers::pi / 4), 0.01);
    EXPECT_NEAR(shadow.Y - shape.Y, 3 * std::sin(std::numbers::pi / 4), 0.01);
    EXPECT_EQ(paths[1].FillRgb, 0xFFFFFFu);
}

}  // namespace
}  // namespace tessaro::render
