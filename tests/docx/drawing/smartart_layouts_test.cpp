// Diagrams laid out from their node texts: node splitting, the seven layouts, the points text
// and the truncated series that place ring nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "docx/drawing/smartart.h"
#include "docx/drawing/smartart_layouts.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// A comma separates only when a space follows it, so "A,B" stays one node while "A, B" gives two.
// Once an arrow is present commas are plain text, as in "x, y → z". Pieces are trimmed, and empty
// ones are left out.
TEST(SmartArtLayouts, NodeTextsAreSplit) {
    struct Case {
        const char* text;
        std::vector<std::string> nodes;
    } cases[] = {
        {"A → B → C", {"A", "B", "C"}},
        {"A, B", {"A", "B"}},
        {"x, y → z", {"x, y", "z"}},  // the arrow takes precedence over commas
        {"A →  → B", {"A", "B"}},      // an empty piece between separators is dropped
        {"lone", {"lone"}},
        {" lone ", {"lone"}},
        {"A,B", {"A,B"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitDiagramNodes(c.text), c.nodes) << c.text;
}

// What counts is the number of nodes after splitting, not the number of separators: "A → " leaves
// one node and ", " leaves none, so both return null.
TEST(SmartArtLayouts, FewerThanTwoNodesGiveNoPicture) {
    for (const char* text : {"", "lone", "A → ", " →  → B", ", "})
        EXPECT_FALSE(synthesizeSmartArtLayoutKind(text, "process", 400, 100)) << text;
}

// One child in a compact form: kind, box or points, text.
std::string describe(const VMLShape& s) {
    // A connector or a pyramid level is identified by its points, so its box is left out of the
    // description.
    if (s.Kind == "polyline") return "line " + s.Points;
    // Borrows the number format of the points text: the value is paired with a 0 and cut at the
    // comma, so 28 becomes "28,0" and then "28". The expected strings therefore depend on
    // formatPolyPoints too.
    const auto num = [](double v) {
        std::string t = formatPolyPoints({v, 0});
        return t.substr(0, t.find(','));
    };
    return s.Kind + " " + num(s.OffsetXPt) + "," + num(s.OffsetYPt) + " " + num(s.WidthPt) +
           "x" + num(s.HeightPt) + (s.TextBox.empty() ? "" : " " + s.TextBox);
}

std::vector<std::string> describeAll(const VMLShape& g) {
    std::vector<std::string> out;
    for (const VMLShape& c : g.Children) out.push_back(describe(c));
    return out;
}

// Two process boxes share the width less a gap of 8, (400 - 8) / 2 = 196, and take 70 percent of
// the height. Three list boxes share the height less two gaps of 6, (96 - 12) / 3 = 28, so they
// start at 0, 34 and 68. Five matrix nodes take cells of 100 by 50, each drawn 1 point inside its
// cell.
TEST(SmartArtLayouts, LayoutsPlaceTheirChildren) {
    struct Case {
        const char* what;
        const char* text;
        const char* kind;
        double w, h;
        // The frame can differ from the requested size: a zero or negative extent is replaced, and
        // a hierarchy 96 high is raised to 120.
        double frameW, frameH;
        // The order is part of the check. Each hierarchy child box is followed by its three
        // connector pieces: down from the root to y 59, halfway between 32 and 86, across to the
        // child's centre at 6 + 141 / 2 = 76.5, then down to its top.
        std::vector<std::string> children;
    } cases[] = {
        {"process of two nodes", "A → B", "process", 400, 100, 400, 100,
         {"roundrect 0,15 196x70 A", "line 196,50 204,50", "line 201,47 204,50 201,53",
          "roundrect 204,15 196x70 B"}},
        {"empty kind is the process layout", "A → B", "", 400, 100, 400, 100,
         {"roundrect 0,15 196x70 A", "line 196,50 204,50", "line 201,47 204,50 201,53",
          "roundrect 204,15 196x70 B"}},
        {"unknown kind is the process layout", "A, B", "venn", 400, 100, 400, 100,
         {"roundrect 0,15 196x70 A", "line 196,50 204,50", "line 201,47 204,50 201,53",
          "roundrect 204,15 196x70 B"}},
        {"missing extent takes 480 by 96", "A → B", "process", 0, -5, 480, 96,
         {"roundrect 0,14.400000000000006 236x67.19999999999999 A",
          "line 236,48 244,48", "line 241,45 244,48 241,51",
          "roundrect 244,14.400000000000006 236x67.19999999999999 B"}},
        {"list of three", "A → B → C", "list", 200, 96, 200, 96,
         {"roundrect 0,0 200x28 A", "roundrect 0,34 200x28 B", "roundrect 0,68 200x28 C"}},
        {"matrix of five is three by two", "1 → 2 → 3 → 4 → 5", "matrix", 300, 100, 300, 100,
         {"rect 1,1 98x48 1", "rect 101,1 98x48 2", "rect 201,1 98x48 3", "rect 1,51 98x48 4",
          "rect 101,51 98x48 5"}},
        {"hierarchy grows to 120 high", "Root → L → R", "hierarchy", 300, 96, 300, 120,
         {"roundrect 100,4 100x28 Root", "roundrect 6,86 141x26 L", "line 150,32 150,59",
          "line 150,59 76.5,59", "line 76.5,59 76.5,86", "roundrect 153,86 141x26 R",
          "line 150,32 150,59", "line 150,59 223.5,59", "line 223.5,59 223.5,86"}},
        {"pyramid of two", "Top → Base", "pyramid", 200, 100, 200, 100,
         {"line 95,0 105,0 150,50 50,50 95,0", "rect 50,0 100x50 Top",
          "line 50,50 150,50 190,100 10,100 50,50", "rect 10,50 180x50 Base"}},
        {"radial of a centre and two satellites", "Hub → N → S", "radial", 200, 100, 200, 100,
         // r = 28; the series give cos(±π/2) ≈ -0.000895 and sin(±π/2) ≈ ±0.99984.
         {"roundrect 55,34 90x32 Hub", "line 100,50 99.9749533560427,22.004393160814036",
          "roundrect 64.9749533560427,10.004393160814036 70x24 N",
          "line 100,50 99.9749533560427,77.99560683918597",
          "roundrect 64.9749533560427,65.99560683918597 70x24 S"}},
    };
    for (const Case& c : cases) {
        auto g = synthesizeSmartArtLayoutKind(c.text, c.kind, c.w, c.h);
        // A null result ends the whole test here, since the checks below dereference it.
        ASSERT_TRUE(g) << c.what;
        EXPECT_EQ(g->Kind, "group") << c.what;
        EXPECT_DOUBLE_EQ(g->WidthPt, c.frameW) << c.what;
        EXPECT_DOUBLE_EQ(g->HeightPt, c.frameH) << c.what;
        // The coordinate space equals the size in points, so child offsets and widths are plain
        // points with no scaling.
        EXPECT_DOUBLE_EQ(g->CoordSizeW, c.frameW) << c.what;
        EXPECT_DOUBLE_EQ(g->CoordSizeH, c.frameH) << c.what;
        EXPECT_EQ(describeAll(*g), c.children) << c.what;
    }
}

TEST(SmartArtLayouts, ChildrenTakeTheirTemplates) {
    struct Case {
        const char* what;
        const char* text;
        const char* kind;
        // Index into the children in the order they are added. The process layout puts a connector
        // right after its first box, the list has nothing between boxes, and a pyramid level is an
        // outline followed by a separate text box, which has neither fill nor stroke.
        std::size_t child;
        const char* fill;
        const char* stroke;
        double weight;
        double cornerArc;
    } cases[] = {
        {"process box", "A → B", "process", 0, "EEEEEE", "808080", 0.75, 6},
        {"connector", "A → B", "process", 1, "", "606060", 0.75, 0},
        {"node box", "A → B", "list", 1, "EEEEEE", "808080", 0.75, 4},
        {"root box", "A → B", "hierarchy", 0, "D6E4FF", "808080", 0.75, 4},
        {"centre box", "A → B", "radial", 0, "D6E4FF", "808080", 0.75, 6},
        {"spoke", "A → B", "radial", 1, "", "A0A0A0", 0.5, 0},
        {"second matrix cell", "A → B", "matrix", 1, "FFEFE0", "808080", 0.5, 0},
        {"first pyramid level", "A → B", "pyramid", 0, "E8F1FF", "808080", 0.75, 0},
        {"pyramid text", "A → B", "pyramid", 1, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        auto g = synthesizeSmartArtLayoutKind(c.text, c.kind, 300, 100);
        // The size is tested together with the pointer so that the index below stays in range.
        ASSERT_TRUE(g && g->Children.size() > c.child) << c.what;
        const VMLShape& s = g->Children[c.child];
        EXPECT_EQ(s.FillColor, c.fill) << c.what;
        EXPECT_EQ(s.StrokeColor, c.stroke) << c.what;
        EXPECT_DOUBLE_EQ(s.StrokeWeightPt, c.weight) << c.what;
        EXPECT_DOUBLE_EQ(s.CornerArc, c.cornerArc) << c.what;
    }
    EXPECT_EQ(paletteForIndex(0), "E8F1FF");
    EXPECT_EQ(paletteForIndex(5), "FFF4D6");
    // The colours repeat from index 6 on, which gives the same colour as index 0.
    EXPECT_EQ(paletteForIndex(6), "E8F1FF");
}

TEST(SmartArtLayouts, ListAndPyramidGrowWithTheNodes) {
    const char* ten = "1 → 2 → 3 → 4 → 5 → 6 → 7 → 8 → 9 → 10";
    auto list = synthesizeSmartArtLayoutKind(ten, "list", 300, 96);
    ASSERT_TRUE(list);
    EXPECT_DOUBLE_EQ(list->HeightPt, 220);
    ASSERT_EQ(list->Children.size(), 10u);
    // Ten boxes with nine gaps of 6 would leave (220 - 54) / 10 = 16.6 points each, so the minimum
    // of 20 applies. The last box then starts at 9 * 26 = 234 and ends at 254.
    EXPECT_DOUBLE_EQ(list->Children[9].HeightPt, 20);
    // The boxes at their 20-point minimum run past the frame.
    EXPECT_DOUBLE_EQ(list->Children[9].OffsetYPt + list->Children[9].HeightPt, 254);

    auto pyramid = synthesizeSmartArtLayoutKind(ten, "pyramid", 300, 96);
    ASSERT_TRUE(pyramid);
    EXPECT_DOUBLE_EQ(pyramid->HeightPt, 220);
    // Each of the ten levels adds two children, its outline and its text box.
    EXPECT_EQ(pyramid->Children.size(), 20u);
}

TEST(SmartArtLayouts, CycleFollowsTheTruncatedSeries) {
    // Four nodes at 400 x 200: m = 200, r = 68, boxes 70 wide; the fourth node sits at the
    // angle π, where the series give -1.2114 and -0.0752.
    auto g = synthesizeSmartArtLayoutKind("N → E → S → W", "cycle", 400, 200);
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Children.size(), 8u);  // four boxes, then a closed ring of four connectors
    const double r = 68;
    const VMLShape& west = g->Children[3];
    // The centre is rebuilt from the box: half the width across, and 14 down as half the box
    // height.
    const double cx = west.OffsetXPt + west.WidthPt / 2, cy = west.OffsetYPt + 14;
    EXPECT_DOUBLE_EQ(west.WidthPt, 70);
    // The truncated cosine puts the node at about 117.6, while an exact cosine would put it at 200
    // - 68 = 132. The narrow tolerance tells the two apart, so a switch to std::cos would fail
    // here.
    EXPECT_NEAR(cx, 200 - 1.2114 * r, 0.01);
    EXPECT_NEAR(cy, 100 - 0.0752 * r, 0.01);
    const VMLShape& top = g->Children[0];
    // The first node sits at -π/2, where the series gives -0.99984 and not -1. That moves it by
    // about 0.01 point, hence the wider tolerance.
    EXPECT_NEAR(top.OffsetYPt + 14, 100 - r, 0.1);
    EXPECT_EQ(g->Children[7].Kind, "polyline");
    // The ring is closed when the last point of the last connector equals the first point of the
    // first one. Points are separated by spaces, so the text after the last space is compared with
    // the text before the first.
    EXPECT_EQ(g->Children[7].Points.substr(g->Children[7].Points.rfind(' ') + 1),
              g->Children[4].Points.substr(0, g->Children[4].Points.find(' ')));

    struct Case {
        // The expected values are the sums of the first four terms of each series, for example 1 -
        // π²/2 + π⁴/24 - π⁶/720 = -1.21135 at π. Adding a term would change them and move the ring
        // nodes.
        double angle, cosv, sinv;
    } cases[] = {
        {0, 1, 0},
        {std::numbers::pi, -1.2113528429, -0.0752206159},
        {-std::numbers::pi / 2, -0.000894523, -0.999843101},
        {3 * std::numbers::pi, -1.2113528429, -0.0752206159},  // reduced into -π..π first
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(cosApprox(c.angle), c.cosv, 1e-6) << c.angle;
        EXPECT_NEAR(sinApprox(c.angle), c.sinv, 1e-6) << c.angle;
    }
}

TEST(SmartArtLayouts, PointsTextUsesTheShortestForm) {
    struct Case {
        std::vector<double> xy;
        const char* text;
    } cases[] = {
        {{48, 123.5}, "48,123.5"},
        {{464.0 / 3, -0.0}, "154.66666666666666,0"},
        {{1, 2, 3, 4, 5}, "1,2 3,4"},  // a trailing odd number is ignored
        {{1e21, 0.001}, "1000000000000000000000,0.001"},  // never an exponent
        {{}, ""},
    };
    // Negative zero is written as "0" without a sign, and an empty list gives an empty text.
    for (const Case& c : cases) EXPECT_EQ(formatPolyPoints(c.xy), c.text) << c.text;
}

}  // namespace
}  // namespace tessaro::docx
