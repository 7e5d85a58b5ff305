// Geometry primitives, custom paths, polylines, dash patterns and line end marks, read back
// from the page they draw on.
#include "render/shapes/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "render/drawing_fixture.h"
#include "render/shapes/custom_path.h"
#include "render/shapes/line_ends.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfPath;
using test::PdfPoint;

// Every call draws in a fresh pass, so a dash pattern or colour set by one case cannot reach the
// next. The paths are returned by value and outlive the pass.
std::vector<PdfPath> drawnBy(const std::function<void(renderer&)>& draw) {
    DrawPass p;
    draw(*p.r);
    return p.drawing().Paths;
}

// A fatal assertion leaves only this helper, not the calling test; here it keeps the loop from
// indexing past the shorter list. The label says which case failed, since many callers run through
// a table.
void expectPoints(const std::vector<PdfPoint>& got, const std::vector<PdfPoint>& want,
                  const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, 0.01) << what << " point " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, 0.01) << what << " point " << i;
    }
}

// The four numbers are two corners, left, top, right and bottom, not a corner and a size.
const shapeBox kBox{100, 100, 200, 200};  // 100 x 100, centre (150, 150)

// The two figures differ when neither flag is set: the rectangle is still outlined, while the oval
// draws nothing. "B" fills and strokes, "f" only fills and "S" only strokes.
TEST(Geometry, FlagsChooseThePaint) {
    struct Case {
        bool fill, stroke;
        const char* rectPaint;
        const char* ovalPaint;  // "" = nothing drawn
    } cases[] = {{true, true, "B", "B"},
                 {true, false, "f", "f"},
                 {false, true, "S", "S"},
                 {false, false, "S", ""}};
    for (const Case& c : cases) {
        const auto rect = drawnBy([&](renderer& r) { drawShapeRect(r, c.fill, c.stroke, kBox); });
        ASSERT_EQ(rect.size(), 1u);
        EXPECT_EQ(rect[0].Paint, c.rectPaint);
        const auto oval = drawnBy([&](renderer& r) { drawShapeOval(r, c.fill, c.stroke, kBox); });
        if (std::string(c.ovalPaint).empty()) {
            EXPECT_TRUE(oval.empty());
        } else {
            ASSERT_EQ(oval.size(), 1u);
            EXPECT_EQ(oval[0].Paint, c.ovalPaint);
            EXPECT_NEAR(oval[0].bounds().W, 100, 0.01);
        }
    }
}

// Corners go clockwise on the page, where y grows downwards, so the square runs top, right,
// bottom, left.
TEST(Geometry, RegularPolygonsAndStarsStartAtTheTopCentre) {
    const auto square =
        drawnBy([](renderer& r) { drawShapeRegularPolygon(r, 4, false, true, kBox); });
    ASSERT_EQ(square.size(), 1u);
    expectPoints(square[0].Subpaths[0], {{150, 100}, {200, 150}, {150, 200}, {100, 150}},
                 "four corners make a diamond");
    // A star of n points has 2n corners, alternating between the tips and the notches. Even ones
    // lie at 50, half the box, and odd ones at 20, which is 0.4 of that.
    const auto star = drawnBy([](renderer& r) { drawShapeStar(r, 5, false, true, kBox); });
    ASSERT_EQ(star.size(), 1u);
    const auto pts = star[0].Subpaths[0];
    ASSERT_EQ(pts.size(), 10u);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        EXPECT_NEAR(std::hypot(pts[i].X - 150, pts[i].Y - 150), i % 2 == 0 ? 50 : 20, 0.01) << i;
    }
    // Fewer than three corners enclose no area, so nothing is drawn even with both flags set.
    EXPECT_TRUE(drawnBy([](renderer& r) { drawShapeStar(r, 2, true, true, kBox); }).empty());
    EXPECT_TRUE(
        drawnBy([](renderer& r) { drawShapeRegularPolygon(r, 2, true, true, kBox); }).empty());
}

// Even points are spikes at the full radius of 50; the odd ones follow the table. Point 7, for
// example, lies at 50 x 0.595 = 29.75 from the centre, while point 9 is at the full radius and
// makes no notch.
TEST(Geometry, ExplosionUsesItsRadiusTable) {
    const auto paths = drawnBy([](renderer& r) { drawShapeExplosion(r, true, true, kBox); });
    ASSERT_EQ(paths.size(), 1u);
    const auto pts = paths[0].Subpaths[0];
    ASSERT_EQ(pts.size(), 16u);
    const double radius[] = {1, 0.85, 1, 0.82,   1, 0.7075, 1, 0.595,
                             1, 1,    1, 0.9325, 1, 0.82,   1, 0.7075};
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_NEAR(std::hypot(pts[i].X - 150, pts[i].Y - 150), 50 * radius[i], 0.01) << i;
    }
}

// Proportions follow the box, here 100 x 50. A single head takes 0.3 of the length and each head
// of a double arrow 0.2, so "left" has its head 30 deep and "leftRight" has two of 20. The shaft
// spans 0.3 to 0.7 of the other side: 15 to 35 in height, or 30 to 70 in width.
TEST(Geometry, ArrowsInEveryDirection) {
    const shapeBox b{0, 0, 100, 50};
    struct Case {
        const char* dir;
        std::vector<PdfPoint> pts;
    } cases[] = {
        {"left", {{100, 15}, {30, 15}, {30, 0}, {0, 25}, {30, 50}, {30, 35}, {100, 35}}},
        {"up", {{30, 50}, {30, 15}, {0, 15}, {50, 0}, {100, 15}, {70, 15}, {70, 50}}},
        {"down", {{30, 0}, {30, 35}, {0, 35}, {50, 50}, {100, 35}, {70, 35}, {70, 0}}},
        {"leftRight",
         {{0, 25},
          {20, 0},
          {20, 15},
          {80, 15},
          {80, 0},
          {100, 25},
          {80, 50},
          {80, 35},
          {20, 35},
          {20, 50}}},
        {"upDown",
         {{50, 0},
          {0, 10},
          {30, 10},
          {30, 40},
          {0, 40},
          {50, 50},
          {100, 40},
          {70, 40},
          {70, 10},
          {100, 10}}},
    };
    // Box and expected points are both moved by 100, which keeps the table readable as offsets
    // from a corner at zero.
    for (const Case& c : cases) {
        const auto paths = drawnBy([&](renderer& r) {
            drawArrow(r, c.dir, true, false, {100 + b.x0, 100 + b.y0, 100 + b.x1, 100 + b.y1});
        });
        ASSERT_EQ(paths.size(), 1u) << c.dir;
        std::vector<PdfPoint> want = c.pts;
        for (PdfPoint& p : want) p = {p.X + 100, p.Y + 100};
        expectPoints(paths[0].Subpaths[0], want, c.dir);
    }
    // An unknown direction draws nothing, with no fallback arrow, and so does a box of zero width,
    // even for a known direction.
    EXPECT_TRUE(drawnBy([](renderer& r) { drawArrow(r, "sideways", true, true, kBox); }).empty());
    EXPECT_TRUE(drawnBy([](renderer& r) {
                    drawArrow(r, "right", true, true, {100, 100, 100, 150});
                }).empty());
}

TEST(Geometry, SpecialOutlines) {
    // Plus: arms 0.3 x min(W, H) thick.
    auto paths = drawnBy([](renderer& r) { drawShapePlus(r, true, true, {100, 100, 200, 140}); });
    // The box is 100 x 40, so the arms are 0.3 x 40 = 12 thick. Around the centre at x = 150 that
    // puts the first two corners at 144 and 156.
    ASSERT_EQ(paths.size(), 1u);
    ASSERT_EQ(paths[0].Subpaths[0].size(), 12u);
    EXPECT_NEAR(paths[0].Subpaths[0][0].X, 144, 0.01);
    EXPECT_NEAR(paths[0].Subpaths[0][1].X, 156, 0.01);
    // Cloud: three outlines whatever the flags.
    paths = drawnBy([](renderer& r) { drawShapeCloud(r, true, false, kBox); });
    ASSERT_EQ(paths.size(), 3u);
    for (const auto& p : paths) EXPECT_EQ(p.Paint, "S");
    // Cube: front, top, side.
    paths = drawnBy([](renderer& r) { drawShapeCube(r, true, true, kBox); });
    ASSERT_EQ(paths.size(), 3u);
    // The depth is a quarter of the box: the front face starts 25 below the top and is 75 wide,
    // leaving room for the top and side faces.
    EXPECT_NEAR(paths[0].bounds().Y, 125, 0.01);
    EXPECT_NEAR(paths[0].bounds().W, 75, 0.01);
    // Crescent: 19 outer then 19 inner points.
    const auto moon = crescentPoints(kBox);
    // These points come straight from the function and not from a page that was read back, so the
    // tolerance can be much tighter than elsewhere. Points 0 to 18 are the outer arc and 19 to 37
    // the inner one.
    ASSERT_EQ(moon.size(), 38u);
    EXPECT_NEAR(moon[0].X, 160, 1e-9);  // the outer arc starts at the bottom of its ellipse
    EXPECT_NEAR(moon[0].Y, 195, 1e-9);
    EXPECT_NEAR(moon[37].X, 175, 1e-9);
    EXPECT_NEAR(moon[37].Y, 185, 1e-9);
}

TEST(Polyline, PiecesThatAreNotNumbersAreDropped) {
    // Spaces, tabs, line breaks and commas all separate, and a run of them adds no piece. Numbers
    // are paired only after bad pieces are dropped, so one bad piece shifts every later pair. In
    // the second case "50pt" goes, (0, 0) and (10, 60) form pairs and the last 40 is left over.
    // "1,2,3" gives a single point, which is no line.
    struct Case {
        const char* points;
        std::vector<std::vector<PdfPoint>> lines;
    } cases[] = {
        {"0,0 50,10 60,40", {{{100, 100}, {150, 110}}, {{150, 110}, {160, 140}}}},
        {"0,0 50pt,10 60,40", {{{100, 100}, {110, 160}}}},  // 0 0 10 60 40: one line
        {"0 0\t5,\n5 ,,", {{{100, 100}, {105, 105}}}},
        {"1,2,3", {}},
        {"", {}},
        {"1e999,0 0,0", {}},
    };
    for (const Case& c : cases) {
        const auto paths =
            drawnBy([&](renderer& r) { drawShapePolyline(r, c.points, true, 100, 100); });
        // Each segment is its own path, so n points give n - 1 paths.
        ASSERT_EQ(paths.size(), c.lines.size()) << c.points;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            expectPoints(paths[i].Subpaths[0], c.lines[i], c.points);
        }
    }
    // Two good points still draw nothing without the stroke flag, since a polyline has no other
    // paint.
    EXPECT_TRUE(drawnBy([](renderer& r) { drawShapePolyline(r, "0,0 5,5", false, 0, 0); }).empty());
}

// Path coordinates are fractions of the box: "1 0" becomes (200, 100) in kBox. The expected list
// keeps the painting order, so swapping a fill and its outline fails the test.
struct PathCase {
    const char* name;
    const char* path;
    bool fill, stroke;
    // Per painted path: its paint operator and points (page points in the 100 x 100 box).
    std::vector<std::pair<std::string, std::vector<PdfPoint>>> want;
};

class CustomPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(CustomPath, DrawsItsSubpaths) {
    const PathCase& c = GetParam();
    const auto paths =
        drawnBy([&](renderer& r) { drawCustomPath(r, c.path, c.fill, c.stroke, kBox); });
    std::vector<std::pair<std::string, std::vector<PdfPoint>>> got;
    // The points of all subpaths of a painted path are joined into one list, so a case states them
    // without subpath borders.
    for (const PdfPath& p : paths) got.emplace_back(p.Paint, p.points());
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, c.want[i].first) << c.name << " path " << i;
        expectPoints(got[i].second, c.want[i].second,
                     std::string(c.name) + " path " + std::to_string(i));
    }
}

// An open outline is stroked as two lines, but its fill takes all three points as one path, since
// a PDF fill closes the area by itself.
const std::vector<PdfPoint> kOpenCorner = {{100, 100}, {200, 100}, {200, 200}};
// A closed subpath repeats its first point last; the file leaves that to the close operator.
const std::vector<PdfPoint> kTriangle = {{100, 100}, {200, 100}, {200, 200}};

// Parsing skips what it can't use and carries on. A curve needs six numbers, so "C 0.5 0.5 1 1" is
// dropped along with its four. In "L w h L 1 1" the first pair sets no point, and the line goes
// from the start to (1, 1). A lone line without the stroke flag paints nothing, and a number far
// beyond the page suppresses the whole outline, not just the one segment.
INSTANTIATE_TEST_SUITE_P(
    Paths, CustomPath,
    ::testing::Values(
        PathCase{"open: two lines",
                 "M 0 0 L 1 0 L 1 1",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 100}}}, {"S", {{200, 100}, {200, 200}}}}},
        PathCase{"closed: a triangle", "M 0 0 L 1 0 L 1 1 Z", false, true, {{"S", kTriangle}}},
        PathCase{
            "lower case reads the same", "m 0 0 l 1 0 l 1 1 z", false, true, {{"S", kTriangle}}},
        PathCase{"closed and filled", "M 0 0 L 1 0 L 1 1 Z", true, true, {{"B", kTriangle}}},
        PathCase{"closed, fill only", "M 0 0 L 1 0 L 1 1 Z", true, false, {{"f", kTriangle}}},
        PathCase{
            "open and filled: area, then the open outline",
            "M 0 0 L 1 0 L 1 1",
            true,
            true,
            {{"f", kOpenCorner}, {"S", {{100, 100}, {200, 100}}}, {"S", {{200, 100}, {200, 200}}}}},
        PathCase{"one line with the stroke flag",
                 "M 0 0 L 1 1",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 200}}}}},
        PathCase{"one line without it", "M 0 0 L 1 1", true, false, {}},
        PathCase{"a curve before any point is skipped",
                 "C 0 0 1 1 1 0 M 0 0 L 1 1",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 200}}}}},
        PathCase{"a short curve is skipped, then its numbers",
                 "M 0 0 L 1 0 C 0.5 0.5 1 1",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 100}}}}},
        PathCase{"an unreadable pair sets no point",
                 "M 0 0 L w h L 1 1",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 200}}}}},
        PathCase{"an M without its pair ends the subpath",
                 "M 0 0 L 1 1 L 1 0 M",
                 true,
                 false,
                 {{"f", {{100, 100}, {200, 200}, {200, 100}}}}},
        PathCase{"words and stray numbers are skipped",
                 "foo M 0 0 7 L 1 1 X",
                 false,
                 true,
                 {{"S", {{100, 100}, {200, 200}}}}},
        PathCase{
            "numbers beyond the page draw nothing", "M 0 0 L 1e300 1 L 1 1 Z", false, true, {}},
        PathCase{"a closed path of two subpaths",
                 "M 0 0 L 1 0 L 1 1 Z M 0 0 L 0 1 L 1 1 Z",
                 false,
                 true,
                 {{"S", kTriangle}, {"S", {{100, 100}, {100, 200}, {200, 200}}}}}),
    [](const auto& param) {
        // Case names are sentences, so every character that is not a letter or digit becomes an
        // underscore: "closed: a triangle" turns into "closed__a_triangle". Names that differ only
        // in punctuation would collide, and GoogleTest rejects duplicates.
        std::string n = param.param.name;
        for (char& ch : n) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

TEST(CustomPathCurves, AreFlattenedIntoSixAndEightLines) {
    // The path is closed, so the curve stays in one path instead of splitting into lines. The
    // control point (0.5, -1) lies at (150, 0), above the box, yet the curve only touches the top
    // edge.
    const auto quad =
        drawnBy([](renderer& r) { drawCustomPath(r, "M 0 1 Q 0.5 -1 1 1 Z", false, true, kBox); });
    ASSERT_EQ(quad.size(), 1u);
    // Index 0 is the start, so index 3 is the third of six steps, t = 1/2.
    const auto q = quad[0].points();
    ASSERT_EQ(q.size(), 1u + 6) << "the start and six points along the curve";
    // At t = 1/2 the quadratic curve is at 1/4 p0 + 1/2 c + 1/4 p1: (150, 100).
    EXPECT_NEAR(q[3].X, 150, 1e-6);
    EXPECT_NEAR(q[3].Y, 100, 1e-6);
    const auto cubic =
        drawnBy([](renderer& r) { drawCustomPath(r, "M 0 0 C 0 1 1 1 1 0", false, true, kBox); });
    ASSERT_EQ(cubic.size(), 8u) << "an open curve: eight lines";
    // At t = 1/2: 1/8 p0 + 3/8 c1 + 3/8 c2 + 1/8 p3 = (150, 175).
    EXPECT_NEAR(cubic[3].points()[1].X, 150, 1e-6);
    EXPECT_NEAR(cubic[3].points()[1].Y, 175, 1e-6);
}

// Patterns are multiples of the line width: "sysDot" is one on and one off, so width 2 gives {2,
// 2}. Width 0 still gives a usable pattern, {2, 1.5}, which is 4 and 3 at half a point. Names
// match in any case, as SYSDOT and LongDashDotDot show, while "solid" and unknown names such as
// "wavy" set no pattern.
TEST(DashStyles, ScaleWithTheLineWidth) {
    struct Case {
        const char* name;
        double width;
        std::vector<double> dash;  // empty: no pattern set
    } cases[] = {
        {"sysDot", 2, {2, 2}},
        {"SYSDOT", 2, {2, 2}},
        {"dot", 1, {1, 3}},
        {"shortDot", 1, {1, 2}},
        {"dash", 0, {2, 1.5}},
        {"sysDash", 1, {3, 1}},
        {"shortDash", 1, {3, 2}},
        {"lgDash", 1, {8, 3}},
        {"longDash", 1, {8, 3}},
        {"dashDot", 1, {4, 3, 1, 3}},
        {"sysDashDot", 1, {3, 1, 1, 1}},
        {"shortDashDot", 1, {3, 2, 1, 2}},
        {"lgDashDot", 1, {8, 3, 1, 3}},
        {"longDashDot", 1, {8, 3, 1, 3}},
        {"sysDashDotDot", 1, {3, 1, 1, 1, 1, 1}},
        {"shortDashDotDot", 1, {3, 2, 1, 2, 1, 2}},
        {"lgDashDotDot", 1, {8, 3, 1, 3, 1, 3}},
        {"LongDashDotDot", 1, {8, 3, 1, 3, 1, 3}},
        {"solid", 1, {}},
        {"", 1, {}},
        {"wavy", 1, {}},
    };
    for (const Case& c : cases) {
        bool set = false;
        const auto paths = drawnBy([&](renderer& r) {
            // The result tells whether a pattern was set. The line has to be drawn afterwards,
            // because a dash is graphics state and can be read back only from a path painted under
            // it.
            set = applyDashStyle(r, c.name, c.width);
            r.pdf.line(0, 0, 10, 10);
        });
        EXPECT_EQ(set, !c.dash.empty()) << c.name;
        ASSERT_EQ(paths.size(), 1u) << c.name;
        EXPECT_EQ(paths[0].Dash, c.dash) << c.name;
    }
}

TEST(LineEnds, MarksSizedByTheirItems) {
    // Line from (100, 100) to the tip (200, 100): u = (1, 0), side offsets along y.
    using T = model::LineEndType;
    using S = model::LineEndSize;
    // The second item of an end sets the width and the third the length. With neither given, a
    // mark is 8 long and reaches 4 to each side. Large is 1.5 times that, so 6 to each side or 12
    // long; small is 0.66, so a length of 5.28 puts the back at 194.72. The diamond is widest
    // halfway along, at 196.
    struct Case {
        const char* mark;
        model::LineEnd end;
        std::string paint;  // "" = nothing drawn
        std::vector<PdfPoint> pts;
    } cases[] = {
        {"triangle", {T::Triangle, {}, {}}, "B", {{200, 100}, {192, 104}, {192, 96}}},
        {"arrow, wide and short", {T::Arrow, S::Lg, S::Sm}, "B",
         {{200, 100}, {194.72, 106}, {194.72, 94}}},
        {"stealth, long", {T::Stealth, {}, S::Lg}, "B", {{200, 100}, {188, 104}, {188, 96}}},
        {"diamond", {T::Diamond, {}, {}}, "B", {{200, 100}, {196, 104}, {192, 100}, {196, 96}}},
        {"none", {T::None, S::Lg, S::Lg}, "", {}},
        {"not given", {}, "", {}},
    };
    for (const Case& c : cases) {
        const auto paths =
            drawnBy([&](renderer& r) { drawLineArrowHead(r, c.end, 100, 100, 200, 100); });
        // An end that is absent, or of type None, draws nothing even when sizes are given.
        if (c.paint.empty()) {
            EXPECT_TRUE(paths.empty()) << c.mark;
            continue;
        }
        ASSERT_EQ(paths.size(), 1u) << c.mark;
        EXPECT_EQ(paths[0].Paint, c.paint) << c.mark;
        expectPoints(paths[0].Subpaths[0], c.pts, c.mark);
    }
    // An oval is a circle outline of radius 4 round the tip, whatever the length item.
    const auto oval = drawnBy(
        [](renderer& r) { drawLineArrowHead(r, {T::Oval, {}, S::Lg}, 100, 100, 200, 100); });
    ASSERT_EQ(oval.size(), 1u);
    EXPECT_EQ(oval[0].Paint, "S");
    // The circle is centred on the tip, not behind it: 200 - 4 = 196 across, 100 - 4 = 96 down,
    // and 8 each way.
    const test::PdfBox b = oval[0].bounds();
    EXPECT_NEAR(b.X, 196, 0.01);
    EXPECT_NEAR(b.Y, 96, 0.01);
    EXPECT_NEAR(b.W, 8, 0.01);
    EXPECT_NEAR(b.H, 8, 0.01);
    // A line whose ends coincide has no direction to turn the mark by, so none is drawn.
    EXPECT_TRUE(
        drawnBy([](renderer& r) { drawLineArrowHead(r, {T::Triangle, {}, {}}, 5, 5, 5, 5); })
            .empty());
}

}  // namespace
}  // namespace tessaro::render
