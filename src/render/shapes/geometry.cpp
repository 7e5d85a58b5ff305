// Drawing primitives of vector shapes.
#include "render/shapes/geometry.h"

#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace tessaro::render {

namespace {

using pdf::Point;

// The point at `angle` (radians, clockwise on the page from the right) on the ellipse of radii
// (rx, ry) about (cx, cy).
Point onEllipse(double cx, double cy, double rx, double ry, double angle) {
    // The angle is the ellipse's parameter, not the direction seen from the centre, unless both
    // radii are equal. With radii 100 and 50, pi / 4 gives the offset (70.7, 35.4), which is not
    // on the 45 degree line. As y grows downwards, -pi / 2 is the top.
    return {cx + rx * std::cos(angle), cy + ry * std::sin(angle)};
}

// A piece of a points text as a number: the whole piece must read (an optional leading '+'
// aside), and the number must be finite.
bool readNumber(std::string_view piece, double& out) {
    // std::from_chars rejects a leading '+', so it is removed first; a lone "+" then leaves an
    // empty piece and fails.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    if (piece.empty()) return false;
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, out);
    // Comparing ptr with end refuses trailing text such as "12pt". The finite test is needed
    // because from_chars also reads "inf" and "nan".
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

pdf::Paint figurePaint(bool fill, bool stroke) {
    if (!fill) return pdf::Paint::Stroke;
    return stroke ? pdf::Paint::FillStroke : pdf::Paint::Fill;
}

void drawShapeRect(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    r.pdf.rect(b.x0, b.y0, b.w(), b.h(), figurePaint(fill, stroke));
}

void drawShapePolygon(renderer& r, bool fill, bool stroke, std::span<const Point> points) {
    if (points.size() < 3) return;
    r.pdf.polygon(points, figurePaint(fill, stroke));
}

void drawShapeOval(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    // figurePaint would outline a shape with neither flag, so the oval returns early and picks its
    // own paint.
    if (!fill && !stroke) return;
    // The writer fills and strokes true ellipses, so the outline and the fill coincide.
    const pdf::Paint paint =
        fill ? (stroke ? pdf::Paint::FillStroke : pdf::Paint::Fill) : pdf::Paint::Stroke;
    r.pdf.ellipse(b.x0, b.y0, b.w(), b.h(), paint);
}

void drawOpenLine(renderer& r, std::span<const Point> points) {
    // Starting at 1 and looking back avoids computing size() - 1, which would wrap round for an
    // empty span.
    for (std::size_t i = 1; i < points.size(); ++i) {
        r.pdf.line(points[i - 1].X, points[i - 1].Y, points[i].X, points[i].Y);
    }
}

void drawCircleOutline(renderer& r, double cx, double cy, double radius) {
    // The writer takes a corner and a size: radius 6 around (50, 20) becomes corner (44, 14) with
    // size 12 x 12.
    r.pdf.ellipse(cx - radius, cy - radius, 2 * radius, 2 * radius, pdf::Paint::Stroke);
}

void drawShapeRegularPolygon(renderer& r, int n, bool fill, bool stroke, const shapeBox& b) {
    if (n < 3) return;
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Subtracting a quarter turn puts corner 0 at the top. For n = 4 the angles are -90, 0, 90
        // and 180 degrees: top, right, bottom, left.
        const double a = i * 2 * std::numbers::pi / n - std::numbers::pi / 2;
        pts.push_back(onEllipse(b.cx(), b.cy(), b.w() / 2, b.h() / 2, a));
    }
    drawShapePolygon(r, fill, stroke, pts);
}

void drawShapeStar(renderer& r, int n, bool fill, bool stroke, const shapeBox& b) {
    if (n < 3) return;
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(2 * n));
    for (int i = 0; i < 2 * n; ++i) {
        // The step is half that of a regular polygon because tips and notches alternate: for n = 5
        // it is 36 degrees. Even corners are tips and odd ones notches, so the last corner is a
        // notch and the closing edge leads back to the first tip.
        const double a = i * std::numbers::pi / n - std::numbers::pi / 2;
        const double k = i % 2 == 0 ? 1.0 : 0.4;
        pts.push_back(onEllipse(b.cx(), b.cy(), k * b.w() / 2, k * b.h() / 2, a));
    }
    drawShapePolygon(r, fill, stroke, pts);
}

void drawShapeExplosion(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    // Each entry scales the box's radii for one corner, in steps of 22.5 degrees clockwise from
    // the right: entry 4 is the bottom and entry 12 the top. The number of entries must stay equal
    // to the number of points below.
    static constexpr std::array<double, 16> kRadius = {1, 0.85, 1, 0.82,   1, 0.7075, 1, 0.595,
                                                       1, 1,    1, 0.9325, 1, 0.82,   1, 0.7075};
    std::array<Point, 16> pts;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double a = static_cast<double>(i) * 2 * 3.14159265 / 16;
        pts[i] = onEllipse(b.cx(), b.cy(), kRadius[i] * b.w() / 2, kRadius[i] * b.h() / 2, a);
    }
    drawShapePolygon(r, fill, stroke, pts);
}

void drawArrow(renderer& r, std::string_view direction, bool fill, bool stroke, const shapeBox& b) {
    // The negated comparisons also turn away NaN sizes, which `<= 0` would let through.
    if (!(b.w() > 0) || !(b.h() > 0)) return;
    const double x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1, W = b.w(), H = b.h();
    const double cx = b.cx(), cy = b.cy();
    std::vector<Point> pts;
    if (direction == "right") {
        // In a 100 x 50 box at (0, 0) the shaft covers y 15 to 35, the head starts at x 70 and its
        // tip is at (100, 25). The other single arrows are mirrored or turned forms of this
        // outline.
        pts = {{x0, cy - 0.2 * H}, {x1 - 0.3 * W, cy - 0.2 * H}, {x1 - 0.3 * W, y0}, {x1, cy},
               {x1 - 0.3 * W, y1}, {x1 - 0.3 * W, cy + 0.2 * H}, {x0, cy + 0.2 * H}};
    } else if (direction == "left") {
        pts = {{x1, cy - 0.2 * H}, {x0 + 0.3 * W, cy - 0.2 * H}, {x0 + 0.3 * W, y0}, {x0, cy},
               {x0 + 0.3 * W, y1}, {x0 + 0.3 * W, cy + 0.2 * H}, {x1, cy + 0.2 * H}};
    } else if (direction == "up") {
        pts = {{cx - 0.2 * W, y1}, {cx - 0.2 * W, y0 + 0.3 * H}, {x0, y0 + 0.3 * H}, {cx, y0},
               {x1, y0 + 0.3 * H}, {cx + 0.2 * W, y0 + 0.3 * H}, {cx + 0.2 * W, y1}};
    } else if (direction == "down") {
        pts = {{cx - 0.2 * W, y0}, {cx - 0.2 * W, y1 - 0.3 * H}, {x0, y1 - 0.3 * H}, {cx, y1},
               {x1, y1 - 0.3 * H}, {cx + 0.2 * W, y1 - 0.3 * H}, {cx + 0.2 * W, y0}};
    } else if (direction == "leftRight") {
        // Each head takes 0.2 of the length, leaving the middle 0.6 for the shaft.
        pts = {{x0, cy},
               {x0 + 0.2 * W, y0},
               {x0 + 0.2 * W, cy - 0.2 * H},
               {x1 - 0.2 * W, cy - 0.2 * H},
               {x1 - 0.2 * W, y0},
               {x1, cy},
               {x1 - 0.2 * W, y1},
               {x1 - 0.2 * W, cy + 0.2 * H},
               {x0 + 0.2 * W, cy + 0.2 * H},
               {x0 + 0.2 * W, y1}};
    } else if (direction == "upDown") {
        pts = {{cx, y0},
               {x0, y0 + 0.2 * H},
               {cx - 0.2 * W, y0 + 0.2 * H},
               {cx - 0.2 * W, y1 - 0.2 * H},
               {x0, y1 - 0.2 * H},
               {cx, y1},
               {x1, y1 - 0.2 * H},
               {cx + 0.2 * W, y1 - 0.2 * H},
               {cx + 0.2 * W, y0 + 0.2 * H},
               {x1, y0 + 0.2 * H}};
    } else {
        return;
    }
    drawShapePolygon(r, fill, stroke, pts);
}

void drawShapePlus(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    // This is half an arm's thickness: a 200 x 100 box gives 15, so both arms are 30 thick. Taking
    // the smaller side keeps them equally thick in a box that is not square.
    const double s = 0.15 * std::min(b.w(), b.h());
    const double x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1, cx = b.cx(), cy = b.cy();
    const Point pts[] = {{cx - s, y0},     {cx + s, y0},     {cx + s, cy - s}, {x1, cy - s},
                         {x1, cy + s},     {cx + s, cy + s}, {cx + s, y1},     {cx - s, y1},
                         {cx - s, cy + s}, {x0, cy + s},     {x0, cy - s},     {cx - s, cy - s}};
    drawShapePolygon(r, fill, stroke, pts);
}

void drawShapeHeart(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    // The triangle's upper edge lies at t, and the lobes reach below it by a quarter of the width.
    // In a 100 x 100 box t is 30 and the lobes end at 55. The triangle is painted last, so its
    // fill covers the lobe outlines inside it.
    const double t = b.y0 + 0.3 * b.h();
    const double bottom = t + 0.25 * b.w();
    r.pdf.ellipse(b.x0, b.y0, b.cx() - b.x0, bottom - b.y0, pdf::Paint::Stroke);
    r.pdf.ellipse(b.cx(), b.y0, b.x1 - b.cx(), bottom - b.y0, pdf::Paint::Stroke);
    const Point tri[] = {{b.x0, t}, {b.x1, t}, {b.cx(), b.y1}};
    drawShapePolygon(r, fill, stroke, tri);
}

void drawShapeCloud(renderer& r, bool, bool, const shapeBox& b) {
    const auto outline = [&r](double x0, double y0, double x1, double y1) {
        r.pdf.ellipse(x0, y0, x1 - x0, y1 - y0, pdf::Paint::Stroke);
    };
    const double W = b.w(), H = b.h();
    // Together the three ellipses touch all four edges of the box: this one the left and bottom,
    // the second the top, the third the right.
    outline(b.x0, b.y0 + 0.3 * H, b.x0 + 0.6 * W, b.y1);
    outline(b.x0 + 0.3 * W, b.y0, b.x1 - 0.05 * W, b.y1 - 0.1 * H);
    outline(b.x0 + 0.45 * W, b.y0 + 0.2 * H, b.x1, b.y1 - 0.05 * H);
}

void drawShapeCube(renderer& r, bool fill, bool stroke, const shapeBox& b) {
    // The front face gives up this depth at the top and right so that the other faces fit in the
    // box. A 100 x 100 box has depth 25 and a front from (0, 25) to (75, 100). The faces share
    // corners, so moving one means moving its neighbours.
    const double d = 0.25 * std::min(b.w(), b.h());
    const double x0 = b.x0, y0 = b.y0, x1 = b.x1, y1 = b.y1;
    drawShapeRect(r, fill, stroke, {x0, y0 + d, x1 - d, y1});
    const Point top[] = {{x0, y0 + d}, {x0 + d, y0}, {x1, y0}, {x1 - d, y0 + d}};
    drawShapePolygon(r, fill, stroke, top);
    const Point side[] = {{x1 - d, y0 + d}, {x1, y0}, {x1, y1 - d}, {x1 - d, y1}};
    drawShapePolygon(r, fill, stroke, side);
}

std::vector<Point> crescentPoints(const shapeBox& b) {
    std::vector<Point> pts;
    pts.reserve(38);
    const double W = b.w(), H = b.h(), cy = b.cy();
    // The angle runs from the bottom (j = 0) through the left (j = 9) to the top (j = 18) in steps
    // of 10 degrees; counting both ends gives 19 points.
    const auto angle = [](int j) { return j * std::numbers::pi / 18 + std::numbers::pi / 2; };
    for (int j = 0; j <= 18; ++j) {
        pts.push_back(onEllipse(b.x0 + 0.6 * W, cy, 0.45 * W, 0.45 * H, angle(j)));
    }
    // The inner arc is walked backwards, from top to bottom, so that the outline carries on from
    // the top of the outer arc. In forward order the joining edges would cross the crescent.
    for (int j = 18; j >= 0; --j) {
        pts.push_back(onEllipse(b.x0 + 0.75 * W, cy, 0.35 * W, 0.35 * H, angle(j)));
    }
    return pts;
}

std::vector<Point> polylinePoints(std::string_view text, double x0, double y0, double sx,
                                  double sy) {
    std::vector<double> nums;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = text.find_first_of(", \t\n", i);
        // Neighbouring separators yield empty pieces, which readNumber refuses, so "1, 2" still
        // gives two numbers.
        const std::string_view piece =
            text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        double v = 0;
        if (readNumber(piece, v)) nums.push_back(v);
        // Leaving here is essential: npos + 1 wraps round to 0 and the text would be read again
        // without end.
        if (end == std::string_view::npos) break;
        i = end + 1;
    }
    std::vector<Point> pts;
    pts.reserve(nums.size() / 2);
    // Testing k + 1 avoids unsigned wrap-round on an empty list and drops an unpaired number.
    // "10,20 30" from (100, 50) with both scales 2 gives the single point (120, 90).
    for (std::size_t k = 0; k + 1 < nums.size(); k += 2)
        pts.push_back({x0 + nums[k] * sx, y0 + nums[k + 1] * sy});
    return pts;
}

bool drawShapePolyline(renderer& r, std::string_view points, bool stroke, double x0, double y0,
                       double sx, double sy) {
    if (!stroke) return false;
    const std::vector<Point> pts = polylinePoints(points, x0, y0, sx, sy);
    if (pts.size() < 2) return false;
    drawOpenLine(r, pts);
    return true;
}

std::vector<Point> flattenCubic(Point p0, Point c1, Point c2, Point p3, int steps) {
    std::vector<Point> pts;
    // A negative step count would become a huge size in the cast; clamped to 0, it gives an empty
    // result.
    pts.reserve(static_cast<std::size_t>(std::max(steps, 0)));
    for (int i = 1; i <= steps; ++i) {
        // At the last step t is exactly 1 and u is 0, so the final point is p3 itself. Chained
        // curves depend on this, as each starts from the last point of the one before.
        const double t = static_cast<double>(i) / steps, u = 1 - t;
        // These weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
        const double a = u * u * u, bb = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        pts.push_back({a * p0.X + bb * c1.X + c * c2.X + d * p3.X,
                       a * p0.Y + bb * c1.Y + c * c2.Y + d * p3.Y});
    }
    return pts;
}

}  // namespace tessaro::render
