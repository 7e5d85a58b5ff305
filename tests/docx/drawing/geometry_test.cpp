/*
 * Checks two conversions: preset shape names into the kind strings of the drawer, and custom
 * geometry into a flat text of path commands. The preset cases are plain name lookups. The custom
 * cases pass path XML through pathOf, which wraps it in a custGeom element and flattens it under a
 * byte budget. Coordinates are divided by the path's w and h and written with four decimals, while
 * arcs turn into runs of short lines that lineCount counts. The later tests feed extreme numbers
 * and tiny budgets to show that the output stays finite and bounded.
 */
#include "docx/drawing/geometry.h"

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// The match is exact and case-sensitive: Rect is not rect and comes back behind the prefix prst:,
// as do other names without a mapping. An empty name gives rect. Several names can share one kind,
// such as pie and arc for blockArc, so the preset cannot be recovered from the kind.
TEST(PresetGeometry, NamesMapOntoDrawerKinds) {
    struct Case {
        const char* prst;
        const char* kind;
    } cases[] = {
        {"", "rect"},
        {"rect", "rect"},
        {"ellipse", "oval"},
        {"roundRect", "roundrect"},
        {"Rect", "prst:Rect"},
        {"bracketPair", "prst:bracketPair"},
        {"bracePair", "bracePair"},
        {"accentCallout2", "callout"},
        {"borderCallout3", "callout"},
        {"wedgeRectCallout", "calloutRect"},
        {"wedgeEllipseCallout", "calloutEllipse"},
        {"flowChartDecision", "diamond"},
        {"flowChartMagneticTape", "oval"},
        {"flowChartInputOutput", "prst:flowChartInputOutput"},
        {"flowChartOffpageConnector", "prst:flowChartOffpageConnector"},
        {"flowChartPunchedCard", "flowCard"},
        {"flowChartCard", "flowCard"},
        {"gear6", "gear"},
        {"gear9", "gear"},
        {"star4", "star4"},
        {"star32", "star32"},
        {"quadArrow", "leftRightArrow"},
        {"leftRightUpArrow", "leftRightArrow"},
        {"bentUpArrow", "rightArrow"},
        {"uturnArrow", "rightArrow"},
        {"straightConnector1", "line"},
        {"curvedConnector3", "curvedConnector3"},
        {"bentConnector2", "bentConnector2"},
        {"pie", "blockArc"},
        {"arc", "blockArc"},
        {"ribbon2", "ribbon"},
        {"smileyFace", "smiley"},
        {"noSmoking", "noEntry"},
        {"contourCallout", "callout"},
        {"minus", "minus"},
        {"lineInv", "prst:lineInv"},
        {"leftUpArrow", "prst:leftUpArrow"},
        {"actionButtonMovie", "roundrect"},
    };
    for (const Case& c : cases) EXPECT_EQ(shapeKindForPrst(c.prst), c.kind) << c.prst;
}

// Takes only the path elements and supplies the custGeom around them. The guide lists are empty,
// so a guide name used in a point has no definition in the XML.
std::string pathOf(const std::string& inner, std::uint64_t maxBytes = limits::kMaxCustomPathBytes) {
    auto part = fragment("<a:custGeom><a:avLst/><a:gdLst/><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/>"
                         "<a:pathLst>" + inner + "</a:pathLst></a:custGeom>");
    return flattenCustGeomPath(part->root(), maxBytes, nullptr);
}

// Coordinates are passed as text, not numbers, so a case can use a guide name such as wd2 as well
// as a number.
std::string pt(const char* x, const char* y) {
    return std::string("<a:pt x=\"") + x + "\" y=\"" + y + "\"/>";
}

TEST(CustomGeometry, CommandsAndCoordinates) {
    struct Case {
        const char* name;
        // Whole numbers are scaled by the size of the path: x 50 of w 100 and y 100 of h 200 both
        // give 0.5000. Points outside the box are not clamped, so 20 of 10 gives 2.0000. A guide
        // name or a decimal such as 2.5 is copied unscaled, and an empty or missing coordinate
        // becomes 0.
        std::string inner;
        // An arc needs a path size and a current point, and an lnTo without points sets none, so
        // the arc after it is dropped too. In the last case the second path has no usable size and
        // is scaled by the first one's 10 by 10, which turns 10 and 1 into 1.0000 and 0.1000.
        std::string want;
    } cases[] = {
        {"move, line, close",
         "<a:path w=\"100\" h=\"200\"><a:moveTo>" + pt("50", "100") + "</a:moveTo><a:lnTo>" +
             pt("100", "200") + "</a:lnTo><a:close/></a:path>",
         "M 0.5000 0.5000 L 1.0000 1.0000 Z"},
        {"curves",
         "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("0", "0") + "</a:moveTo><a:quadBezTo>" +
             pt("5", "0") + pt("10", "10") + "</a:quadBezTo><a:cubicBezTo>" + pt("1", "2") +
             pt("3", "4") + pt("5", "6") + "</a:cubicBezTo></a:path>",
         "M 0.0000 0.0000 Q 0.5000 0.0000 1.0000 1.0000 C 0.1000 0.2000 0.3000 0.4000 0.5000 "
         "0.6000"},
        {"command without points", "<a:path w=\"10\" h=\"10\"><a:lnTo/></a:path>", "L"},
        {"no size: copied as written, arcs dropped",
         "<a:path><a:moveTo>" + pt("5", "wd2") +
             "</a:moveTo><a:arcTo wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"5400000\"/></a:path>",
         "M 5 wd2"},
        {"guide names and decimals copied",
         "<a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"hc\" y=\"2.5\"/></a:moveTo>"
         "<a:lnTo><a:pt x=\"\"/></a:lnTo></a:path>",
         "M hc 2.5 L 0 0"},
        {"outside the box", "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("20", "-1") +
                                "</a:moveTo></a:path>",
         "M 2.0000 -0.1000"},
        {"arc before any point is dropped",
         "<a:path w=\"10\" h=\"10\"><a:arcTo wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"60000\"/>"
         "<a:lnTo/><a:arcTo wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"60000\"/></a:path>",
         "L"},
        {"arc of zero radii writes nothing",
         "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("5", "5") +
             "</a:moveTo><a:arcTo wR=\"0\" hR=\"0\" stAng=\"0\" swAng=\"5400000\"/></a:path>",
         "M 0.5000 0.5000"},
        {"arc of zero sweep: two lines at the point",
         "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("5", "5") +
             "</a:moveTo><a:arcTo wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"0\"/></a:path>",
         "M 0.5000 0.5000 L 0.5000 0.5000 L 0.5000 0.5000"},
        {"second path keeps the first one's size",
         "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("5", "5") + "</a:moveTo></a:path>" +
             "<a:path w=\"x\"><a:moveTo>" + pt("10", "1") + "</a:moveTo><a:close/></a:path>",
         "M 0.5000 0.5000 M 1.0000 0.1000 Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathOf(c.inner), c.want);
    }
}

// The L commands of a path text.
int lineCount(const std::string& path) {
    int n = 0;
    // The search restarts one past each hit; without the ++i it would find the same L for ever.
    for (std::size_t i = 0; (i = path.find('L', i)) != std::string::npos; ++i) ++n;
    return n;
}

TEST(CustomGeometry, QuarterArcIsNineteenSegments) {
    // With start angle 0 the current point (200, 100) is the rightmost point of the ellipse, so
    // the centre is (200 - 100, 100) = (100, 100). A positive sweep of 5400000 / 60000 = 90
    // degrees goes towards larger y and ends at (100, 200), which scales to 0.5000 1.0000.
    std::string path = pathOf("<a:path w=\"200\" h=\"200\"><a:moveTo>" + pt("200", "100") +
                              "</a:moveTo><a:arcTo wR=\"100\" hR=\"100\" stAng=\"0\" "
                              "swAng=\"5400000\"/><a:lnTo>" + pt("0", "0") + "</a:lnTo></a:path>");
    EXPECT_EQ(lineCount(path), 20);  // 19 for the arc, one line after it
    EXPECT_NE(path.find("L 0.5000 1.0000 L 0.0000 0.0000"), std::string::npos) << path;
    // The second segment: 90 / 19 degrees along a circle of radius 0.5 around (0.5, 0.5).
    EXPECT_EQ(path.rfind("M 1.0000 0.5000 L 0.9983 0.5413 L", 0), 0u) << path;
}

TEST(CustomGeometry, HugeOrNonFiniteArcValuesStayBounded) {
    struct Case {
        const char* name;
        const char* arc;
        // The counts fit one segment for each started 5 degrees plus one: 90 / 5 + 1 = 19 and 10 /
        // 5 + 1 = 3. The largest sweep is 2147483647 / 60000 = 35791.4 degrees, which gives 7159 +
        // 1 = 7160. A zero sweep still yields 2, and a sweep of 1e300 stops at the limit. The sign
        // does not change the count.
        int lines;
    } cases[] = {
        {"sweep 1e300", "wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"1e300\"", limits::kMaxArcSegments},
        {"largest ECMA sweep", "wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"2147483647\"", 7160},
        {"negative sweep", "wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"-5400000\"", 19},
        {"NaN sweep counts as 0", "wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"NaN\"", 2},
        {"infinite radius counts as 0", "wR=\"inf\" hR=\"5\" swAng=\"5400000\"", 19},
        {"radius beyond the finite numbers", "wR=\"1.7e308\" hR=\"5\" swAng=\"5400000\"", 0},
        {"start angle 1e300", "wR=\"5\" hR=\"5\" stAng=\"1e300\" swAng=\"600000\"", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of size 1 by 1 leaves the magnitudes unscaled, so an overflow in the arc
        // arithmetic is not hidden by the division.
        std::string path = pathOf("<a:path w=\"1\" h=\"1\"><a:moveTo>" + pt("0", "0") +
                                  "</a:moveTo><a:arcTo " + c.arc + "/></a:path>");
        EXPECT_EQ(lineCount(path), c.lines);
        // A non-finite double would be printed as nan or inf, so searching the text for both
        // catches one in any coordinate.
        EXPECT_EQ(path.find("nan"), std::string::npos);
        EXPECT_EQ(path.find("inf"), std::string::npos);
    }
}

TEST(CustomGeometry, BudgetCutsAtAWholeCommand) {
    std::string inner = "<a:path w=\"10\" h=\"10\"><a:moveTo>" + pt("5", "5") + "</a:moveTo>";
    for (int i = 0; i < 4; ++i) inner += "<a:lnTo>" + pt("1", "1") + "</a:lnTo>";
    inner += "</a:path>";
    // Each command takes 15 bytes and the separating space one more, so two commands need 31 and a
    // third would need 47. With a budget of 40 the third is left out whole, not cut in the middle
    // of a number.
    EXPECT_EQ(pathOf(inner, 40), "M 0.5000 0.5000 L 0.1000 0.1000");
    // Not even the first command fits a budget of 0, and the result is empty, not an error.
    EXPECT_EQ(pathOf(inner, 0), "");
}

}  // namespace
}  // namespace tessaro::docx
