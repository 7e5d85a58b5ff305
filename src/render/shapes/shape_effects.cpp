// Shape glow, shadows and gradient overlay.
#include "render/shapes/shape_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/shapes/shape_colours.h"

namespace tessaro::render {

namespace {

// Bands of a linear gradient and ellipses of a radial one.
constexpr int kGradientSteps = 64;

// An effect's colour: its own, or `fallback` when empty; blended over white at its opacity,
// or at `defaultAlpha` when that is not positive.
Rgb effectColour(const std::string& colour, const char* fallback, double alpha,
                 double defaultAlpha) {
    // The fallback stands in only for an empty colour; text that is present but names no colour
    // comes out black.
    const Rgb c = shapeColourOrBlack(colour.empty() ? std::string_view(fallback) : colour);
    // An opacity of 0 also selects the default, so it does not make the effect vanish.
    return blendOverWhite(c, alpha > 0 ? alpha : defaultAlpha);
}

std::string hexText(Rgb c) {
    // Six digits and the terminating null need seven bytes. There is no leading "#";
    // overlayGradient feeds this text back to parseHexColor.
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X%02X", unsigned{c.R}, unsigned{c.G}, unsigned{c.B});
    return out;
}

}  // namespace

void drawShapeGlow(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!shape.Glow || !(shape.Glow->RadiusPt > 0)) return;
    const model::GlowEffect& glow = *shape.Glow;
    r.pdf.setStrokeColor(effectColour(glow.Color, "FFFF00", glow.Alpha, 0.35));
    for (int i = 1; i <= 3; ++i) {
        r.pdf.setLineWidth(glow.RadiusPt * 0.5);
        // Outlines lie at one, two and three thirds of the radius. For a radius of 6 they are 2, 4
        // and 6 pt out and 3 pt wide, so neighbours overlap and leave no gaps.
        const double t = i * glow.RadiusPt / 3;
        r.pdf.rect(b.x0 - t, b.y0 - t, b.w() + 2 * t, b.h() + 2 * t, pdf::Paint::Stroke);
    }
}

void drawShapeShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    if (!shape.Shadow) return;
    const model::ShadowEffect& shadow = *shape.Shadow;
    const Rgb c = effectColour(shadow.Color, "000000", shadow.Alpha, 0.4);
    r.pdf.setFillColor(c);
    r.pdf.setStrokeColor(c);
    r.pdf.setLineWidth(0);
    const int passes = shadow.BlurPt > 0 ? 3 : 1;
    for (int i = 0; i < passes; ++i) {
        // The first pass has the box's own size and later ones grow on every side: a blur of 10
        // gives 0, 3 and 6 pt. Without blur only the first pass runs.
        const double o = i * shadow.BlurPt * 0.3;
        r.pdf.rect(b.x0 + shadow.OffsetXPt - o, b.y0 + shadow.OffsetYPt - o, b.w() + 2 * o,
                   b.h() + 2 * o, pdf::Paint::Fill);
    }
}

void drawShapeInnerShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    if (!shape.InnerShadow) return;
    const model::ShadowEffect& shadow = *shape.InnerShadow;
    r.pdf.setStrokeColor(effectColour(shadow.Color, "000000", shadow.Alpha, 0.5));
    // The extra 0.5 keeps a line visible when the blur is 0. Insetting by half the width puts the
    // stroke's outer edge on the box edge: a blur of 3 gives a 3.5 pt line inset by 1.75.
    const double width = shadow.BlurPt + 0.5;
    r.pdf.setLineWidth(width);
    const double m = width / 2;
    // Only the y0 and x0 edges are shaded, whatever the shadow's offsets are.
    r.pdf.line(b.x0 + m, b.y0 + m, b.x1 - m, b.y0 + m);
    r.pdf.line(b.x0 + m, b.y0 + m, b.x0 + m, b.y1 - m);
}

// Stops must be in ascending order of Pos, on the same scale as p. Positions outside their range
// take the nearest end colour, and an empty list gives black.
std::string interpolateGradient(std::span<const model::GradientStop> stops, double p) {
    if (stops.empty()) return "000000";
    if (p <= stops.front().Pos) return hexText(shapeColourOrBlack(stops.front().Color));
    if (p >= stops.back().Pos) return hexText(shapeColourOrBlack(stops.back().Color));
    for (std::size_t k = 1; k < stops.size(); ++k) {
        // Picks the first stop at or beyond p. The stop before it lies strictly below p, so the
        // division below has a positive divisor even when two stops share a position.
        if (!(p <= stops[k].Pos)) continue;
        const model::GradientStop& from = stops[k - 1];
        const model::GradientStop& to = stops[k];
        const double t = (p - from.Pos) / (to.Pos - from.Pos);
        const Rgb a = shapeColourOrBlack(from.Color);
        const Rgb c = shapeColourOrBlack(to.Color);
        const auto mix = [t](std::uint8_t u, std::uint8_t v) {
            // Between channel values 0 and 200, a quarter of the way gives 50.
            const double m = u + (double(v) - u) * t;
            return static_cast<std::uint8_t>(std::clamp(m, 0.0, 255.0));
        };
        return hexText({mix(a.R, c.R), mix(a.G, c.G), mix(a.B, c.B)});
    }
    return hexText(shapeColourOrBlack(stops.back().Color));  // p is NaN
}

void overlayGradient(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    const double W = b.w(), H = b.h();
    if (!(W > 0) || !(H > 0)) return;
    const auto& stops = shape.GradientStops;
    const auto colourAt = [&stops](double p) { return parseHexColor(interpolateGradient(stops, p)); };

    if (shape.GradientKind == model::GradientKind::Radial) {
        // Largest first, because each smaller ellipse paints over the middle of the one before;
        // the other way round only the outermost colour would show. The box corners, outside the
        // largest ellipse, keep what was there.
        for (int n = kGradientSteps; n >= 1; --n) {
            const double t = double(n) / kGradientSteps;
            r.pdf.setFillColor(colourAt(t));
            const double rx = t * W / 2, ry = t * H / 2;
            r.pdf.ellipse(b.cx() - rx, b.cy() - ry, 2 * rx, 2 * ry, pdf::Paint::Fill);
        }
        return;
    }

    const double theta = shape.GradientAngle * 0.017453292519943295;
    const double cosT = std::cos(theta), sinT = std::sin(theta);
    // Bands run along one axis only, whichever the angle is nearer to: 30 degrees runs across, 60
    // runs down.
    const bool across = !(std::abs(cosT) < std::abs(sinT));  // NaN angles run across
    constexpr double kLast = kGradientSteps - 1;
    for (int i = 0; i < kGradientSteps; ++i) {
        const double f = i / kLast;
        // With steps of 1/63, f reaches 1 at i = 63, where g is capped at 1 and the band is empty,
        // so 63 bands cover the box.
        const double g = std::min(f + 1 / kLast, 1.0);
        if (!(g > f)) continue;  // the last band lies past the box
        r.pdf.setFillColor(colourAt(f));
        if (across) {
            // A negative cosine lays the bands from the x1 edge, so at 180 degrees position 0 is
            // there. The sine does the same for y below.
            const double left = cosT < 0 ? b.x1 - g * W : b.x0 + f * W;
            r.pdf.rect(left, b.y0, (g - f) * W, H, pdf::Paint::Fill);
        } else {
            const double top = sinT < 0 ? b.y1 - g * H : b.y0 + f * H;
            r.pdf.rect(b.x0, top, W, (g - f) * H, pdf::Paint::Fill);
        }
    }
}

}  // namespace tessaro::render
