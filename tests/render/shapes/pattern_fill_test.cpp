// Pattern fills read back from the page.
#include "render/shapes/pattern_fill.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/base/limits.h"
#include "render/drawing_fixture.h"
#include "render/shapes/shapes.h"
#include "support/time_budget.h"

namespace tessaro::render {
namespace {

using namespace drawtest;
using test::PdfPath;

std::vector<PdfPath> patternPaths(const std::string& preset, const shapeBox& b,
                                  const std::string& bg = "", const std::string& fg = "") {
    DrawPass p;
    drawPatternTile(*p.r, model::PatternFill{preset, fg, bg}, b);
    return p.drawing().Paths;
}

TEST(PatternFill, PercentPresets) {
    struct Case {
        const char* preset;
        int want;
    } cases[] = {{"pct5", 5},   {"pct10", 10}, {"pct20", 20}, {"pct25", 25}, {"pct30", 30},
                 {"pct40", 40}, {"pct50", 50}, {"pct60", 60}, {"pct70", 70}, {"pct75", 75},
                 {"pct80", 80}, {"pct90", 90}, {"pct15", 50}, {"pct", 50},   {"pct05", 50},
                 {"horz", 50}};
    for (const Case& c : cases) EXPECT_EQ(patternPctValue(c.preset), c.want) << c.preset;
}

TEST(PatternFill, PresetsDrawTheirMarks) {
    // A 12 x 12 pt box at (100, 100).
    const shapeBox box{100, 100, 112, 112};
    struct Case {
        const char* preset;
        std::size_t marks;
        const char* what;
    } cases[] = {
        {"horz", 4, "lines at 1.5, 4.5, 7.5, 10.5"},
        {"ltHorz", 4, "falls to the 3 pt horizontal lines"},
        {"dkhorz", 8, "1.5 pt lines"},
        {"DkHorz", 8, "any letter case"},
        {"vert", 4, ""},
        {"ltVert", 4, ""},
        {"dkVert", 8, ""},
        {"upDiag", 9, "from -12 in steps of 4.242 while below 24"},
        {"dkDnDiag", 17, "steps of 2.121"},
        {"cross", 6, "3 + 3 lines every 4 pt"},
        {"diagCross", 14, "7 + 7 diagonals every 5.656"},
        {"horzBrick", 4, "2 courses, one joint each"},
        {"pct40", 9, "every point of a 4 pt grid"},
        {"pct50", 25, "every point of a 2.5 pt grid"},
        {"pct90", 25, ""},
        {"wave", 4, "unknown presets draw 3 pt lines"},
        {"weave", 4, ""},
    };
    for (const Case& c : cases) {
        const auto paths = patternPaths(c.preset, box);
        EXPECT_EQ(paths.size(), c.marks) << c.preset << ": " << c.what;
        for (const PdfPath& p : paths) {
            if (p.stroked()) {
                EXPECT_NEAR(p.LineWidth, 0.5, 1e-9) << c.preset;
                EXPECT_EQ(p.StrokeRgb, 0u) << c.preset << ": black without a foreground";
            }
        }
    }
}

TEST(PatternFill, LightHorizontalLinesThreePointsApart) {
    const auto paths = patternPaths("ltHorz", {100, 100, 300, 130}, "FFFF00", "FF0000");
    ASSERT_EQ(paths.size(), 11u);
    EXPECT_EQ(paths[0].Paint, "f");
    EXPECT_EQ(paths[0].FillRgb, 0xFFFF00u) << "the background first";
    for (std::size_t i = 1; i < paths.size(); ++i) {
        const auto pts = paths[i].points();
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_NEAR(pts[0].Y, 101.5 + 3.0 * static_cast<double>(i - 1), 0.01);
        EXPECT_NEAR(pts[1].Y, pts[0].Y, 1e-9);
        EXPECT_NEAR(pts[0].X, 100, 0.01);
        EXPECT_NEAR(pts[1].X, 300, 0.01);
        EXPECT_EQ(paths[i].StrokeRgb, 0xFF0000u);
    }
}

TEST(PatternFill, SparseDotsCountOnFromRowToRow) {
    // pct5: a dot on every tenth point of a 4 pt grid; 11 points in one row, then the next row.
    const auto row = patternPaths("pct5", {100, 100, 144, 104});
    ASSERT_EQ(row.size(), 2u) << "points 0 and 10";
    EXPECT_NEAR(row[0].bounds().X + row[0].bounds().W / 2, 102, 0.01);
    EXPECT_NEAR(row[1].bounds().X + row[1].bounds().W / 2, 142, 0.01);
    EXPECT_NEAR(row[0].bounds().W, 1.6, 0.01);
    EXPECT_EQ(row[0].Paint, "f");
    // Two rows of 7 points: numbers 0 and 10 (the second row's fourth point).
    const auto rows = patternPaths("pct5", {100, 100, 128, 108});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[1].bounds().X + rows[1].bounds().W / 2, 114, 0.01);
    EXPECT_NEAR(rows[1].bounds().Y + rows[1].bounds().H / 2, 106, 0.01);
}

TEST(PatternFill, DiagonalsReachOutsideTheBox) {
    const auto paths = patternPaths("upDiag", {100, 100, 112, 112});
    double minX = 1e9, maxX = -1e9;
    for (const PdfPath& p : paths) {
        for (const auto& pt : p.points()) {
            minX = std::min(minX, pt.X);
            maxX = std::max(maxX, pt.X);
        }
    }
    EXPECT_NEAR(minX, 88, 0.01);
    EXPECT_GT(maxX, 112 + 12);
}

TEST(PatternFill, WithoutBackgroundTheBoxIsNotFilled) {
    for (const PdfPath& p : patternPaths("horz", {100, 100, 200, 200})) EXPECT_EQ(p.Paint, "S");
}

TEST(PatternFill, APatternedRectangleIsOutlinedInItsOwnStroke) {
    model::VMLShape s;
    s.Kind = "rect";
    s.StrokeColor = "00FF00";
    s.StrokeWeightPt = 2;
    s.Pattern = model::PatternFill{"horz", "0000FF", "FFFFFF"};
    DrawPass p;
    drawVMLShape(*p.r, s, 100, 100, 30, 12);
    const auto paths = p.drawing().Paths;
    ASSERT_EQ(paths.size(), 6u) << "background, 4 lines, outline";
    EXPECT_EQ(paths.back().Paint, "S");
    EXPECT_EQ(paths.back().StrokeRgb, 0x00FF00u);
    EXPECT_NEAR(paths.back().LineWidth, 2, 1e-9);
}

// A shape's size comes from the document: only what lies on the page is drawn, exactly as the
// whole pattern would draw it there.
TEST(PatternFill, OnlyThePartOnThePageIsDrawn) {
    const double top = -500'000;
    const auto paths = patternPaths("horz", {100, top, 200, 500'000});
    ASSERT_FALSE(paths.empty());
    EXPECT_LT(paths.size(), 300u);
    for (const PdfPath& p : paths) {
        const double y = p.points().at(0).Y;
        EXPECT_GE(y, -8);
        EXPECT_LE(y, 841.9 + 8);
        const double k = (y - (top + 1.5)) / 3;
        EXPECT_NEAR(k, std::round(k), 0.01) << "on the pattern's own grid";
    }
    // Every line of the grid that crosses the page is there.
    EXPECT_LT(paths.front().points()[0].Y, 3);
    EXPECT_GT(paths.back().points()[0].Y, 841.9 - 3);

    // Dots keep their count from the box's top-left corner.
    const auto dots = patternPaths("pct25", {100, -4000, 140, 4000});  // 10 columns, every 2nd
    ASSERT_FALSE(dots.empty());
    for (const PdfPath& p : dots) {
        const auto b = p.bounds();
        const auto row = std::llround((b.Y + b.H / 2 - (-4000 + 2)) / 4);
        const auto col = std::llround((b.X + b.W / 2 - 102) / 4);
        EXPECT_EQ((row * 10 + col) % 2, 0);
        EXPECT_GE(b.Y, -8);
        EXPECT_LE(b.Y, 850);
    }
}

// Only the drawing is timed: reading a page of many thousand marks back is slow in itself
// under the sanitizers.
TEST(PatternFill, HugeBoxesEndQuickly) {
    const shapeBox huge{-1e12, -1e12, 1e12, 1e12};
    std::chrono::steady_clock::duration spent{};
    for (const char* preset : {"horz", "vert", "upDiag", "dnDiag", "pct50", "pct5", "horzBrick"}) {
        DrawPass p;
        const auto start = std::chrono::steady_clock::now();
        drawPatternTile(*p.r, model::PatternFill{preset, "", ""}, huge);
        spent += std::chrono::steady_clock::now() - start;
        EXPECT_LE(p.drawing().Paths.size(), 100'000u) << preset << ": marks on the page only";
    }
    // Under a rotation the page cannot tell what is visible: the whole box is drawn, up to the
    // cap.
    DrawPass p;
    p.r->drawing.shapeRotations = 1;
    const auto start = std::chrono::steady_clock::now();
    drawPatternTile(*p.r, model::PatternFill{"pct50", "", ""}, {0, 0, 1e12, 1e12});
    drawPatternTile(*p.r, model::PatternFill{"dnDiag", "", ""}, {0, 0, 1e12, 1e12});
    spent += std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, tessaro::test::timeBudget(20));
    // Each fill cut at the cap is logged, in one line.
    const std::vector<std::string> logged{
        "pattern fill past 200000 marks: the rest left out (2 times)"};
    EXPECT_EQ(p.r->fields.clamps->lines(), logged);
}

}  // namespace
}  // namespace tessaro::render
