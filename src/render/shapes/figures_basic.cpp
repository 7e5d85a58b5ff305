// Figures of the basic shape kinds: rectangles and ellipses, lines and polylines, triangles
// and quadrilaterals, regular polygons, solids, rings, symbols and banners.
#include <algorithm>
#include <array>

#include "render/shapes/figure_table.h"
#include "render/shapes/line_ends.h"

namespace tessaro::render::figures {

namespace {

// The plaque and roundrect entries of the table draw through this too; only the box and the flags
// are passed on, so nothing here tells their corners apart from those of a plain rectangle.
void rect(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
}

// Used for arc and pie as well. The shape argument is left unread, so no angles reach the drawing
// and all three kinds get the whole ellipse.
void oval(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeOval(r, fill, stroke, b);
}

// Gives "group" an entry in the table that puts nothing on the page.
void nothing(renderer&, const model::VMLShape&, bool, bool, const shapeBox&) {}

// The line from the top-left to the bottom-right corner, with its end marks in the line's
// colour.
void line(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const pdf::Point ends[] = {{b.x0, b.y0}, {b.x1, b.y1}};
    drawOpenLineWithEnds(r, s, ends);
}

// The shape's own points are placed from the box's top-left corner and scaled by the box's point
// scales. The fill flag is not used.
void polyline(renderer& r, const model::VMLShape& s, bool, bool stroke, const shapeBox& b) {
    drawShapePolyline(r, s.Points, stroke, b.x0, b.y0, b.pointScaleX, b.pointScaleY);
}

// The polyline, closed by a line back to its first point when it draws.
void polygon(renderer& r, const model::VMLShape& s, bool, bool stroke, const shapeBox& b) {
    // A false result means nothing was drawn. Returning then also keeps back() and front() below
    // from being called on an empty list, which would be undefined.
    if (!drawShapePolyline(r, s.Points, stroke, b.x0, b.y0, b.pointScaleX, b.pointScaleY))
        return;
    // Computed with the same origin and scales as the call above, so the closing line meets the
    // ends already drawn.
    const std::vector<pdf::Point> pts =
        polylinePoints(s.Points, b.x0, b.y0, b.pointScaleX, b.pointScaleY);
    r.pdf.line(pts.back().X, pts.back().Y, pts.front().X, pts.front().Y);
}

// These arrays sit at namespace scope because polygonFigure takes them as template arguments by
// reference, which needs static storage. Fractions run right and down: in a box 200 wide whose
// left edge is at 10, the apex at 0.5 lands at x = 110.
constexpr fracPoint kTriangle[] = {{0.5, 0}, {1, 1}, {0, 1}};
constexpr fracPoint kRightTriangle[] = {{0, 0}, {1, 1}, {0, 1}};
constexpr fracPoint kDiamond[] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
constexpr fracPoint kParallelogram[] = {{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}};
constexpr fracPoint kTrapezoid[] = {{0.2, 0}, {0.8, 0}, {1, 1}, {0, 1}};
constexpr fracPoint kLightning[] = {{0.4, 0}, {1, 0.45}, {0.55, 0.5},
                                    {0.7, 1}, {0, 0.55}, {0.45, 0.5}};
constexpr fracPoint kTeardrop[] = {{1, 0},   {1, 0.4}, {0.95, 0.6}, {0.8, 1},
                                   {0.4, 1}, {0, 0.7}, {0, 0.4},    {0.4, 0}};
// The cone narrows down to 0.6 H, then a spout 0.16 W wide (0.42 to 0.58) runs to the bottom.
constexpr fracPoint kFunnel[] = {{0, 0}, {1, 0}, {0.58, 0.6}, {0.58, 1}, {0.42, 1}, {0.42, 0.6}};
// The upper and lower edges zigzag in step, so the band is 0.8 H thick everywhere: 0.2 to 1 at the
// left side, 0 to 0.8 at a quarter of the width.
constexpr fracPoint kWave[] = {{0, 0.2}, {0.25, 0}, {0.75, 0.2}, {1, 0},
                               {1, 0.8}, {0.75, 1}, {0.25, 0.8}, {0, 1}};
constexpr fracPoint kChevron[] = {{0, 0}, {0.8, 0}, {1, 0.5}, {0.8, 1}, {0, 1}};
// Ribbons: side tails 0.08 W deep, the banner from 0.16 W to 0.84 W; the tails hang from the
// rows a (where they meet the banner) and b (where they end).
constexpr fracPoint kRibbon[] = {{0, 0.7},    {0.08, 0.5}, {0, 0.4},  {0.16, 0.4}, {0.16, 0},
                                 {0.84, 0},   {0.84, 0.4}, {1, 0.4},  {0.92, 0.5}, {1, 0.7},
                                 {0.84, 0.7}, {0.84, 1},   {0.16, 1}, {0.16, 0.7}};
// The tail rows of kRibbon mirrored top to bottom (0.7 becomes 0.3, 0.4 becomes 0.6), while the
// banner still spans the full height.
constexpr fracPoint kRibbon2[] = {{0, 0.3},    {0.08, 0.5}, {0, 0.6},  {0.16, 0.6}, {0.16, 0},
                                  {0.84, 0},   {0.84, 0.6}, {1, 0.6},  {0.92, 0.5}, {1, 0.3},
                                  {0.84, 0.3}, {0.84, 1},   {0.16, 1}, {0.16, 0.3}};

// A square inset 0.15 x min(W, H) outlined inside the box.
void bevel(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
    // Taking the shorter side gives one margin all round and always leaves room inside: a 200 x
    // 100 box has m = 15 and an inner outline of 170 x 70.
    const double m = 0.15 * std::min(b.w(), b.h());
    const pdf::Point inner[] = {
        {b.x0 + m, b.y0 + m}, {b.x1 - m, b.y0 + m}, {b.x1 - m, b.y1 - m}, {b.x0 + m, b.y1 - m}};
    drawShapePolygon(r, false, stroke, inner);
}

void cube(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeCube(r, fill, stroke, b);
}

}  // namespace

void canFigure(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    const double H = b.h();
    // For H = 100 the top ellipse covers rows 0 to 20, the body 10 to 90 and the bottom ellipse 80
    // to 100. Order matters when filled, since each piece paints over the one before it.
    drawShapeOval(r, fill, stroke, {b.x0, b.y0, b.x1, b.y0 + 0.2 * H});
    drawShapeRect(r, fill, stroke, {b.x0, b.y0 + 0.1 * H, b.x1, b.y1 - 0.1 * H});
    drawShapeOval(r, fill, stroke, {b.x0, b.y1 - 0.2 * H, b.x1, b.y1});
}

namespace {

// A ring: the ellipse and an unfilled inner ellipse inset by the percentage of each side.
template <int InsetPercent>
void ring(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    // Dividing by 100.0 avoids integer division, which would give 0. An inset of 25 leaves an
    // inner ellipse half as wide and high as the outer one; the percentage has to stay below 50
    // for any to remain.
    const double k = InsetPercent / 100.0;
    drawShapeOval(r, fill, stroke, b);
    drawShapeOval(r, false, stroke,
                  {b.x0 + k * b.w(), b.y0 + k * b.h(), b.x1 - k * b.w(), b.y1 - k * b.h()});
}

// The circle outline with its bar, whatever the flags.
void noEntry(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    drawShapeOval(r, false, true, b);
    // The bar's ends lie about 0.42 from the centre in box fractions, inside the ellipse's 0.5, so
    // it stops short of the outline in a box of any proportions.
    fracLine(r, b, {0.2, 0.8}, {0.8, 0.2});
}

void smiley(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeOval(r, fill, stroke, b);
    // Derived from the width alone, so the eyes stay round in a box that is not square: 200 x 100
    // gives radius 10, with centres 70 and 130 across and 35 down.
    const double radius = 0.05 * b.w();
    const pdf::Point left = b.at(0.35, 0.35), right = b.at(0.65, 0.35);
    // The eyes and the straight mouth take no flags, so they are drawn even when the stroke flag
    // is clear.
    drawCircleOutline(r, left.X, left.Y, radius);
    drawCircleOutline(r, right.X, right.Y, radius);
    fracLine(r, b, {0.3, 0.7}, {0.7, 0.7});
}

void moon(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapePolygon(r, fill, stroke, crescentPoints(b));
}

void heart(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeHeart(r, fill, stroke, b);
}

void cloud(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeCloud(r, fill, stroke, b);
}

// An octagon-like scroll with corners cut 0.18 H in both directions and its two rolls.
void scroll(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    // The height sets the cut in both directions, which keeps the corners at 45 degrees. A 200 x
    // 100 box has k = 18 and roll lines at 18 and 182; the two lines stay apart while W is more
    // than 0.36 H.
    const double k = 0.18 * b.h();
    const double x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
    const pdf::Point pts[] = {{x0, y0 + k}, {x0 + k, y0}, {x1 - k, y0}, {x1, y0 + k},
                              {x1, y1 - k}, {x1 - k, y1}, {x0 + k, y1}, {x0, y1 - k}};
    drawShapePolygon(r, fill, stroke, pts);
    // The line calls below know nothing of the flags, so the stroke flag is tested here.
    if (!stroke) return;
    r.pdf.line(x0 + k, y0, x0 + k, y1);
    r.pdf.line(x1 - k, y0, x1 - k, y1);
}

constexpr kindFigure kBasic[] = {
    {"rect", rect},
    {"roundrect", rect},
    {"plaque", rect},
    {"oval", oval},
    {"arc", oval},
    {"pie", oval},
    {"line", line},
    {"polyline", polyline},
    {"polygon", polygon},
    {"group", nothing},
    {"triangle", polygonFigure<kTriangle>},
    {"rtTriangle", polygonFigure<kRightTriangle>},
    {"diamond", polygonFigure<kDiamond>},
    {"parallelogram", polygonFigure<kParallelogram>},
    {"trapezoid", polygonFigure<kTrapezoid>},
    {"pentagon", regularFigure<5>},
    {"hexagon", regularFigure<6>},
    {"heptagon", regularFigure<7>},
    {"octagon", regularFigure<8>},
    {"decagon", regularFigure<10>},
    {"dodecagon", regularFigure<12>},
    {"bevel", bevel},
    {"cube", cube},
    {"can", canFigure},
    {"donut", ring<25>},
    {"gear", ring<20>},
    {"blockArc", ring<20>},
    {"noEntry", noEntry},
    {"moon", moon},
    {"heart", heart},
    {"smiley", smiley},
    {"sun", starFigure<8>},
    {"cloud", cloud},
    {"lightning", polygonFigure<kLightning>},
    {"teardrop", polygonFigure<kTeardrop>},
    {"funnel", polygonFigure<kFunnel>},
    {"wave", polygonFigure<kWave>},
    {"scroll", scroll},
    {"ribbon", polygonFigure<kRibbon>},
    {"ribbon2", polygonFigure<kRibbon2>},
    {"chevron", polygonFigure<kChevron>},
    {"homePlate", polygonFigure<kChevron>},
};

}  // namespace

// The span views a static array, so it stays valid for the whole run, and its length follows the
// table when entries are added.
std::span<const kindFigure> basicFigures() { return kBasic; }

}  // namespace tessaro::render::figures
