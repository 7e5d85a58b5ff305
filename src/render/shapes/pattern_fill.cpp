// Pattern fills: lines, dots and bricks over a background rectangle.
#include "render/shapes/pattern_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "render/shapes/shape_colours.h"

namespace tessaro::render {

namespace {

constexpr double kLineWidth = 0.5;
// How far past the page a mark may start and still reach it: the longest mark that starts
// outside (a brick's 6 pt joint) and the widest one (a dot of 1.6 pt, a 0.5 pt line).
constexpr double kPageMargin = 8;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Where marks are drawn, and how many may still be.
struct markArea {
    renderer& r;
    double vx0 = -kInf, vy0 = -kInf, vx1 = kInf, vy1 = kInf;  // marks outside cannot show
    std::int64_t budget = limits::kMaxPatternMarks;

    // Takes one step (a line, a grid point or a row visited) from the budget; false when it
    // is spent (logged the first time).
    bool take() {
        if (budget > 0) {
            --budget;
            return true;
        }
        if (budget-- == 0)
            r.clamped("pattern fill past " + std::to_string(limits::kMaxPatternMarks) +
                      " marks: the rest left out");
        return false;
    }
};

// The first index k >= 0 with start + k * step >= low (step > 0).
std::int64_t firstIndexFrom(double start, double step, double low) {
    if (!(low > start)) return 0;
    const double k = std::ceil((low - start) / step);
    return k >= 9e15 ? std::int64_t{9'000'000'000'000'000} : static_cast<std::int64_t>(k);
}

// Lines across the box at start + k * spacing along one axis, while below `end` and within
// [lo, hi]; `draw` takes the coordinate.
template <class Draw>
void evenlySpaced(markArea& a, double start, double spacing, double end, double lo, double hi,
                  Draw draw) {
    for (std::int64_t k = firstIndexFrom(start, spacing, lo);; ++k) {
        const double v = start + static_cast<double>(k) * spacing;
        if (!(v < end) || v > hi || !a.take()) return;
        draw(v);
    }
}

void drawHorzLines(markArea& a, const shapeBox& b, double spacing) {
    evenlySpaced(a, b.y0 + spacing / 2, spacing, b.y1, a.vy0, a.vy1,
                 [&](double y) { a.r.pdf.line(b.x0, y, b.x1, y); });
}

void drawVertLines(markArea& a, const shapeBox& b, double spacing) {
    evenlySpaced(a, b.x0 + spacing / 2, spacing, b.x1, a.vx0, a.vx1,
                 [&](double x) { a.r.pdf.line(x, b.y0, x, b.y1); });
}

// Diagonals at f = -h, -h + step, ... while f < h + w, step = spacing x 1.414: rising from
// (x + f, y + h) to (x + f + h, y), or falling from (x + f, y) to (x + f + h, y + h).
void drawDiagLines(markArea& a, bool rising, const shapeBox& b, double spacing) {
    const double x = b.x0, y = b.y0, w = b.w(), h = b.h();
    // Offsets whose line can meet the visible area: x + y (rising) or x - y (falling) is
    // constant along a line, and its x runs from x + f to x + f + h.
    double lo = a.vx0 - x - h, hi = a.vx1 - x;
    if (rising) {
        lo = std::max(lo, a.vx0 + a.vy0 - x - y - h);
        hi = std::min(hi, a.vx1 + a.vy1 - x - y - h);
    } else {
        lo = std::max(lo, a.vx0 - a.vy1 - x + y);
        hi = std::min(hi, a.vx1 - a.vy0 - x + y);
    }
    evenlySpaced(a, -h, spacing * 1.414, h + w, lo, hi, [&](double f) {
        if (rising)
            a.r.pdf.line(x + f, y + h, x + f + h, y);
        else
            a.r.pdf.line(x + f, y, x + f + h, y + h);
    });
}

// The count of k >= 0 with start + k * step < end.
std::int64_t countBelow(double start, double step, double end) {
    if (!(start < end)) return 0;
    double n = std::ceil((end - start) / step);
    if (n >= 9e15) return std::int64_t{9'000'000'000'000'000};
    auto k = static_cast<std::int64_t>(n);
    while (k > 0 && !(start + static_cast<double>(k - 1) * step < end)) --k;
    while (start + static_cast<double>(k) * step < end) ++k;
    return k;
}

void drawDotPattern(markArea& a, const shapeBox& b, int percent) {
    if (percent <= 0) return;
    const double s = percent >= 50 ? 2.5 : 4;
    const std::int64_t every = percent >= 50 ? 1 : std::max(1, 50 / percent);
    const double side = 0.4 * s;
    const double gx = b.x0 + s / 2, gy = b.y0 + s / 2;
    // Grid points are counted row by row over the whole box, so the dots keep their places
    // whatever part of the box is drawn.
    const std::int64_t columns = countBelow(gx, s, b.x1);
    const std::int64_t firstColumn = firstIndexFrom(gx, s, a.vx0 - side);
    for (std::int64_t j = firstIndexFrom(gy, s, a.vy0 - side);; ++j) {
        const double cy = gy + static_cast<double>(j) * s;
        if (!(cy < b.y1) || cy > a.vy1 + side) return;
        if (!a.take()) return;
        for (std::int64_t i = firstColumn; i < columns; ++i) {
            const double cx = gx + static_cast<double>(i) * s;
            if (cx > a.vx1 + side || !a.take()) break;
            // The point's number j * columns + i, modulo `every` (the product may not fit).
            if (((j % every) * (columns % every) + i % every) % every != 0) continue;
            a.r.pdf.rect(cx - side / 2, cy - side / 2, side, side, pdf::Paint::Fill);
        }
    }
}

// Rows 6 pt high with joints every 12 pt, the joints of odd rows shifted by 6 pt.
void drawBrickPattern(markArea& a, const shapeBox& b) {
    constexpr double kRow = 6, kBrick = 12;
    evenlySpaced(a, b.y0, kRow, b.y1, a.vy0, a.vy1,
                 [&](double y) { a.r.pdf.line(b.x0, y, b.x1, y); });
    for (std::int64_t row = firstIndexFrom(b.y0, kRow, a.vy0 - kRow);; ++row) {
        const double top = b.y0 + static_cast<double>(row) * kRow;
        if (!(top < b.y1) || top > a.vy1 || !a.take()) return;
        const double first = b.x0 + (row % 2 == 1 ? kRow : 0);
        evenlySpaced(a, first, kBrick, b.x1, a.vx0, a.vx1,
                     [&](double x) { a.r.pdf.line(x, top, x, top + kRow); });
    }
}

}  // namespace

int patternPctValue(std::string_view preset) {
    if (preset.starts_with("pct")) preset.remove_prefix(3);
    for (int v : {5, 10, 20, 25, 30, 40, 60, 70, 75, 80, 90}) {
        if (preset == std::to_string(v)) return v;
    }
    return 50;
}

void drawPatternTile(renderer& r, const model::PatternFill& pattern, const shapeBox& b) {
    if (!pattern.BgHex.empty()) {
        if (auto bg = shapeColour(pattern.BgHex)) {
            r.pdf.setFillColor(*bg);
            r.pdf.rect(b.x0, b.y0, b.w(), b.h(), pdf::Paint::Fill);
        }
    }
    const Rgb fg = shapeColourOrBlack(pattern.FgHex.empty() ? "000000" : pattern.FgHex);
    r.pdf.setStrokeColor(fg);
    r.pdf.setFillColor(fg);
    r.pdf.setLineWidth(kLineWidth);
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
        !std::isfinite(b.y1))
        return;

    markArea area{r};
    const double pageW = r.page.pageW, pageH = r.page.pageH;
    if (r.drawing.shapeRotations == 0 && pageW > 0 && pageH > 0 && std::isfinite(pageW) &&
        std::isfinite(pageH)) {
        area.vx0 = -kPageMargin;
        area.vy0 = -kPageMargin;
        area.vx1 = pageW + kPageMargin;
        area.vy1 = pageH + kPageMargin;
    }

    const std::string preset = text::asciiLower(pattern.Preset);
    if (preset.starts_with("pct")) {
        drawDotPattern(area, b, patternPctValue(preset));
    } else if (preset == "dkhorz") {
        drawHorzLines(area, b, 1.5);
    } else if (preset == "vert" || preset == "ltvert") {
        drawVertLines(area, b, 3);
    } else if (preset == "dkvert") {
        drawVertLines(area, b, 1.5);
    } else if (preset == "updiag" || preset == "ltupdiag") {
        drawDiagLines(area, true, b, 3);
    } else if (preset == "dkupdiag") {
        drawDiagLines(area, true, b, 1.5);
    } else if (preset == "dndiag" || preset == "ltdndiag") {
        drawDiagLines(area, false, b, 3);
    } else if (preset == "dkdndiag") {
        drawDiagLines(area, false, b, 1.5);
    } else if (preset == "cross") {
        drawHorzLines(area, b, 4);
        drawVertLines(area, b, 4);
    } else if (preset == "diagcross") {
        drawDiagLines(area, true, b, 4);
        drawDiagLines(area, false, b, 4);
    } else if (preset == "horzbrick" || preset == "diagbrick") {
        drawBrickPattern(area, b);
    } else {
        drawHorzLines(area, b, 3);  // "horz" and every other preset
    }
}

}  // namespace tessaro::render
