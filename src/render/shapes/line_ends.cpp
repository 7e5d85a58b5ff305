// Dash patterns and line end marks.
#include "render/shapes/line_ends.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "render/shapes/geometry.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// Units alternate between dash and gap, starting with a dash. Entries not given in a row are
// zero-initialised, which is what ends shorter patterns; a real length of 0 therefore cannot be
// stored.
struct dashPreset {
    std::string_view name;        // lower case
    std::array<double, 6> units;  // multiples of the line width; 0 ends the pattern
};

constexpr dashPreset kDashes[] = {
    {"dot", {1, 3}},
    {"sysdot", {1, 1}},
    {"shortdot", {1, 2}},
    {"dash", {4, 3}},
    {"sysdash", {3, 1}},
    {"shortdash", {3, 2}},
    {"lgdash", {8, 3}},
    {"longdash", {8, 3}},
    {"dashdot", {4, 3, 1, 3}},
    {"sysdashdot", {3, 1, 1, 1}},
    {"shortdashdot", {3, 2, 1, 2}},
    {"lgdashdot", {8, 3, 1, 3}},
    {"longdashdot", {8, 3, 1, 3}},
    {"sysdashdotdot", {3, 1, 1, 1, 1, 1}},
    {"shortdashdotdot", {3, 2, 1, 2, 1, 2}},
    {"lgdashdotdot", {8, 3, 1, 3, 1, 3}},
    {"longdashdotdot", {8, 3, 1, 3, 1, 3}},
};

// Any size other than large or small counts as medium and leaves the base measure unchanged.
double sizeFactor(model::LineEndSize size) {
    if (size == model::LineEndSize::Lg) return 1.5;
    if (size == model::LineEndSize::Sm) return 0.66;
    return 1;
}

}  // namespace

bool applyDashStyle(renderer& r, std::string_view name, double lineWidth) {
    if (name.empty()) return false;
    // A width that is zero, negative or NaN falls back to 0.5, as scaling by it would give no
    // usable pattern.
    const double w = lineWidth > 0 ? lineWidth : 0.5;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const dashPreset& d : kDashes) {
        // The given name was lowered first, so "sysDashDot" finds its row; at width 2 it yields 6,
        // 2, 2, 2. An unknown name leaves the writer's dash as it was and returns false.
        if (d.name != lower) continue;
        std::vector<double> lengths;
        for (double u : d.units) {
            if (u == 0) break;
            lengths.push_back(u * w);
        }
        r.pdf.setDash(lengths);
        return true;
    }
    return false;
}

void drawOpenLineWithEnds(renderer& r, const model::VMLShape& shape,
                          std::span<const pdf::Point> points) {
    if (points.size() < 2) return;
    drawOpenLine(r, points);
    if (!shape.HeadEnd.Given() && !shape.TailEnd.Given()) return;
    // Triangles and diamonds are filled, so they need the line's colour as fill. It is not
    // restored here, so later fills must set their own.
    r.pdf.setFillColor(parseHexColor(shape.StrokeColor));
    // The mark at `end` points along the line from the first point that differs from it.
    const auto mark = [&r](const model::LineEnd& m, pdf::Point end, auto first, auto last) {
        // Repeated points at an end have no direction and are skipped: for (0, 0), (0, 0), (10, 0)
        // the head mark is aimed from (10, 0). If all points coincide, no mark is drawn.
        for (auto it = first; it != last; ++it) {
            if (it->X != end.X || it->Y != end.Y) {
                drawLineArrowHead(r, m, it->X, it->Y, end.X, end.Y);
                return;
            }
        }
    };
    mark(shape.HeadEnd, points.front(), points.begin() + 1, points.end());
    // The reverse iterators search backwards from the last point but one; their type differs from
    // the forward ones, hence the auto parameters.
    mark(shape.TailEnd, points.back(), points.rbegin() + 1, points.rend());
}

void drawLineArrowHead(renderer& r, const model::LineEnd& mark, double fromX, double fromY,
                       double toX, double toY) {
    if (!mark.Given() || mark.Type == model::LineEndType::None) return;
    // h is half the mark's width and l its full length, independent of the line width: a medium
    // mark is 8 wide and 8 long.
    const double h = 4 * sizeFactor(mark.Width);
    const double l = 8 * sizeFactor(mark.Length);
    const double dx = toX - fromX, dy = toY - fromY;
    const double len = std::hypot(dx, dy);
    // A zero length would be divided by below, and an infinite or NaN one gives no direction.
    if (!(len > 0) || !std::isfinite(len)) return;
    const double ux = dx / len, uy = dy / len;
    const pdf::Point tip{toX, toY};
    // The base lies behind the tip on the line. From (0, 0) to (100, 0) at medium size, the base
    // is (92, 0), the normal offset (0, 4) and the triangle (100, 0), (92, 4), (92, -4).
    const pdf::Point base{toX - l * ux, toY - l * uy};
    const double nx = -uy * h, ny = ux * h;
    if (mark.Type == model::LineEndType::Oval) {
        // The oval is a circle centred on the line's end, so only the mark's width counts, and it
        // is outlined without fill.
        r.pdf.ellipse(toX - h, toY - h, 2 * h, 2 * h, pdf::Paint::Stroke);
    } else if (mark.Type == model::LineEndType::Diamond) {
        const pdf::Point mid{(tip.X + base.X) / 2, (tip.Y + base.Y) / 2};
        const pdf::Point pts[] = {tip, {mid.X + nx, mid.Y + ny}, base, {mid.X - nx, mid.Y - ny}};
        r.pdf.polygon(pts, pdf::Paint::FillStroke);
    } else {
        const pdf::Point pts[] = {tip, {base.X + nx, base.Y + ny}, {base.X - nx, base.Y - ny}};
        r.pdf.polygon(pts, pdf::Paint::FillStroke);
    }
}

}  // namespace tessaro::render
