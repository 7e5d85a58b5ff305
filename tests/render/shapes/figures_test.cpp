// Every shape kind draws its figure inside its box; kinds outside the vocabulary draw the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/drawing_fixture.h"
#include "render/shapes/preset_figures.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {
namespace {

using namespace drawtest;

// The kind vocabulary, family by family.
const std::vector<std::string> kKinds = {
    // basic
    "rect", "roundrect", "oval", "line", "polyline", "polygon", "group", "triangle", "rtTriangle",
    "diamond", "parallelogram", "trapezoid", "pentagon", "hexagon", "heptagon", "octagon",
    "decagon", "dodecagon", "plaque", "bevel", "cube", "can", "donut", "noEntry", "blockArc",
    "arc", "pie", "moon", "heart", "smiley", "sun", "cloud", "gear", "lightning", "teardrop",
    "funnel", "wave", "scroll", "ribbon", "ribbon2", "chevron", "homePlate",
    // stars and seals
    "star4", "star5", "star6", "star7", "star8", "star10", "star12", "star16", "star24",
    "star32", "seal", "explosion1", "explosion2", "irregularSeal1", "irregularSeal2",
    // arrows
    "rightArrow", "leftArrow", "upArrow", "downArrow", "leftRightArrow", "upDownArrow",
    "bentArrow",
    // brackets and braces
    "bracket", "brace", "leftBracket", "rightBracket", "bracketPair", "leftBrace", "rightBrace",
    "bracePair", "bracePairAlt",
    // callouts
    "callout", "calloutRect", "calloutRoundRect", "calloutEllipse", "wedgeRectCallout",
    "wedgeRoundRectCallout",
    // connectors
    "bentConnector2", "bentConnector3", "bentConnector4", "bentConnector5", "curvedConnector2",
    "curvedConnector3", "curvedConnector4", "curvedConnector5",
    // mathematics
    "mathPlus", "plus", "mathMinus", "minus", "mathMultiply", "mathDivide", "mathEqual",
    "mathNotEqual",
    // flow chart
    "flowChartProcess", "flowChartDecision", "flowChartDocument", "flowChartTerminator",
    "flowChartInputOutput", "flowChartData", "flowChartPredefinedProcess", "flowManualInput",
    "flowManualOp", "flowDisplay", "flowDelay", "flowMerge", "flowSort", "flowTape", "flowCard",
    "flowDisk", "flowPrep", "flowDoc", "flowOr",
};

// The lookup is exact: "Oval" and "RECT" fail on case alone, and "prst:star5" fails because the
// prefix is not stripped. Adding a kind means changing the list and the count together.
TEST(ShapeKinds, TheVocabularyHas114Names) {
    EXPECT_EQ(kKinds.size(), 114u);
    for (const auto& k : kKinds) EXPECT_TRUE(hasShapeFigure(k)) << k;
    for (const char* other : {"Oval", "prst:star5", "ink", "", "RECT"}) {
        EXPECT_FALSE(hasShapeFigure(other)) << other;
    }
}

// The parameter is the kind name itself, so each kind runs, and fails, as a test of its own.
class ShapeKind : public ::testing::TestWithParam<std::string> {};

// Box (100, 100)-(300, 200); a path counts as inside when its points are, give or take the
// line width.
TEST_P(ShapeKind, DrawsAPathInsideItsBox) {
    model::VMLShape s;
    s.Kind = GetParam();
    s.FillColor = "FFCC00";
    s.StrokeColor = "003366";
    s.StrokeWeightPt = 1;
    // Points are offsets from the box's corner in page points, not scaled to the box. They land at
    // (100, 100), (250, 120) and (160, 190), all inside it.
    s.Points = "0,0 150,20 60,90";  // for the polyline kinds
    s.HeadEnd = {model::LineEndType::Oval, {}, {}};
    s.TailEnd = {model::LineEndType::Triangle, model::LineEndSize::Lg, {}};
    // The child is copied while s has no children yet, so the nesting stops at one level. Its kind
    // must be changed as well, or the copy would be another, empty group.
    if (s.Kind == "group") {
        model::VMLShape child = s;
        child.Kind = "rect";
        s.Children.push_back(child);
    }
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 200, 100);
    const auto paths = p.drawing().Paths;
    ASSERT_FALSE(paths.empty());
    // One path inside the box is enough. The others may reach past it, as line end marks can when
    // they sit on an edge. The limits are the box widened by 1 point on each side, the stroke
    // weight set above: 99 to 301 across and 99 to 201 down.
    bool inside = false;
    for (const auto& path : paths) {
        const test::PdfBox b = path.bounds();
        inside = inside || (b.X >= 99 && b.Y >= 99 && b.X + b.W <= 301 && b.Y + b.H <= 201);
    }
    EXPECT_TRUE(inside);
}

// The kind doubles as the test name, and GoogleTest accepts only unique names made of letters,
// digits and underscores. A duplicate entry, or one with a colon, would break the registration of
// the suite.
INSTANTIATE_TEST_SUITE_P(All, ShapeKind, ::testing::ValuesIn(kKinds),
                         [](const auto& kind) { return kind.param; });

// An unknown kind is not an error and does not vanish: it gives exactly one path with one
// four-cornered subpath, the size of the box. "Oval" belongs here because kinds are matched by
// exact case.
TEST(ShapeKinds, OtherKindsDrawTheirBox) {
    for (const char* kind : {"Oval", "prst:star5", "ink", "", "somethingElse"}) {
        model::VMLShape s;
        s.Kind = kind;
        s.FillColor = "FF0000";
        DrawPass p;
        drawVMLShape(*p.r, s, 100, 100, 200, 100);
        const auto paths = p.drawing().Paths;
        ASSERT_EQ(paths.size(), 1u) << kind;
        // Fatal, because the lines below index the first subpath.
        ASSERT_EQ(paths[0].Subpaths.size(), 1u) << kind;
        EXPECT_EQ(paths[0].Subpaths[0].size(), 4u) << kind;
        const test::PdfBox b = paths[0].bounds();
        EXPECT_NEAR(b.W, 200, 0.01) << kind;
        EXPECT_NEAR(b.H, 100, 0.01) << kind;
    }
}

TEST(ShapeKinds, FiguresThatIgnoreTheFlags) {
    // noEntry is outlined even when the shape is filled and has no stroke colour.
    model::VMLShape s;
    // Although a fill colour is set, both paths are painted with "S", stroke only, and the first
    // is black because no stroke colour was given.
    s.Kind = "noEntry";
    s.FillColor = "FF0000";
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 100, 100);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].Paint, "S");
    EXPECT_EQ(paths[0].StrokeRgb, 0x000000u);
    EXPECT_EQ(paths[1].Paint, "S");
}

// Each side is a path of its own, so three points give two sides plus the closing one. That third
// path runs from the last point, (100 + 100, 100 + 50) = (200, 150), back to the first at (100,
// 100).
TEST(ShapeKinds, PolygonClosesItsPolyline) {
    model::VMLShape s;
    s.Kind = "polygon";
    s.StrokeColor = "000000";
    s.Points = "0,0 100,0 100,50";
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 10, 10);  // points are not scaled to the box
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 3u);
    const auto closing = paths[2].points();
    EXPECT_NEAR(closing[0].X, 200, 0.01);
    EXPECT_NEAR(closing[0].Y, 150, 0.01);
    EXPECT_NEAR(closing[1].X, 100, 0.01);
    EXPECT_NEAR(closing[1].Y, 100, 0.01);
}

}  // namespace
}  // namespace tessaro::render
