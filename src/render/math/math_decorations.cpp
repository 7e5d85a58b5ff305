// The constructs that put something above, below or around one base: accents (m:acc), bars
// (m:bar), lower and upper limits (m:limLow, m:limUpp), border boxes (m:borderBox) and group
// characters (m:groupChr, braces over or under an expression).
#include <algorithm>
#include <utility>

#include "render/math/math_layout.h"

namespace tessaro::render {
namespace {

using model::MathNode;

mathBox member(renderer& r, const model::MathNodeRef& m, double t, int depth) {
    return buildMathBoxAt(r, m.get(), t, depth + 1);
}

constexpr double kLineWidth = 0.5;

}  // namespace

mathBox mathAccBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox A = mathStyledTextBox(r, n.AccChar.empty() ? "\u0302" : n.AccChar, 0.6 * s,
                                  defaultMathStyle());
    mathBox b{B.w, B.ascent + A.ascent + A.descent, B.descent, nullptr};
    // The accent's baseline sits on the top of the base, centred over it.
    b.draw = [B = std::move(B), A = std::move(A)](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x, y);
        drawMathBox(rr, A, x + (B.w - A.w) / 2, y - B.ascent);
    };
    return b;
}

mathBox mathBarBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    // The bar is drawn above the base whatever its position (m:pos reaches the linear text
    // only).
    mathBox b{B.w, B.ascent + 2, B.descent, nullptr};
    b.draw = [B = std::move(B)](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x, y);
        mathLine(rr, kLineWidth, x, y - B.ascent - 1, x + B.w, y - B.ascent - 1);
    };
    return b;
}

mathBox mathLimBox(renderer& r, const MathNode& n, const MathNode* limit, bool below, double s,
                   int depth) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox L = buildMathBoxAt(r, limit, 0.7 * s, depth + 1);
    const double m = std::max(B.w, L.w);
    const double limitH = L.ascent + L.descent + 1;
    mathBox b{m, below ? B.ascent : B.ascent + limitH, below ? B.descent + limitH : B.descent,
              nullptr};
    b.draw = [B = std::move(B), L = std::move(L), m, below](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x + (m - B.w) / 2, y);
        const double ly = below ? y + B.descent + 1 + L.ascent : y - B.ascent - 1 - L.descent;
        drawMathBox(rr, L, x + (m - L.w) / 2, ly);
    };
    return b;
}

mathBox mathBorderBoxBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    const double p = 0.2 * s;  // inset
    mathBox b{B.w + 2 * p, B.ascent + p, B.descent + p, nullptr};
    const bool top = !n.HideTop, bottom = !n.HideBot, left = !n.HideLeft, right = !n.HideRight;
    b.draw = [B = std::move(B), p, top, bottom, left, right](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x + p, y);
        const double x2 = x + B.w + 2 * p, y1 = y - B.ascent - p, y2 = y + B.descent + p;
        if (top) mathLine(rr, kLineWidth, x, y1, x2, y1);
        if (bottom) mathLine(rr, kLineWidth, x, y2, x2, y2);
        if (left) mathLine(rr, kLineWidth, x, y1, x, y2);
        if (right) mathLine(rr, kLineWidth, x2, y1, x2, y2);
    };
    return b;
}

mathBox mathGroupChrBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    const bool under = n.AccUnder;
    const std::string ch = !n.AccChar.empty() ? n.AccChar : under ? "\u23DF" : "\u23DE";
    // The character grows by font size to the base's width, up to three times its size.
    const double c = mustMeasureMath(r, ch, s);
    const double k = c > 0 && B.w > c ? std::min(B.w / c, 3.0) : 1;
    mathBox C = mathStyledTextBox(r, ch, k * s, defaultMathStyle());
    const double g = 0.1 * s;
    const double charH = C.ascent + C.descent + g;
    mathBox b{B.w, under ? B.ascent : B.ascent + charH, under ? B.descent + charH : B.descent,
              nullptr};
    // A character wider than the base overhangs both sides equally.
    b.draw = [B = std::move(B), C = std::move(C), g, under](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x, y);
        const double cy = under ? y + B.descent + g + C.ascent : y - B.ascent - g - C.descent;
        drawMathBox(rr, C, x + (B.w - C.w) / 2, cy);
    };
    return b;
}

}  // namespace tessaro::render
