// Fractions (m:f), radicals (m:rad) and the script constructs (m:sSup, m:sSub, m:sSubSup,
// m:sPre).
#include <algorithm>
#include <utility>

#include "render/math/math_layout.h"

namespace tessaro::render {
namespace {

using model::MathNode;

mathBox member(renderer& r, const model::MathNodeRef& m, double t, int depth) {
    return buildMathBoxAt(r, m.get(), t, depth + 1);
}

// Script size, raise of superscripts and drop of subscripts, as fractions of the size.
constexpr double kScriptScale = 0.75;
constexpr double kRaise = 0.45;
constexpr double kDrop = 0.25;

}  // namespace

mathBox mathFractionBox(renderer& r, const MathNode& n, double s, int depth) {
    if (n.FracType == model::FracType::Lin) {
        // Linear: numerator, slash and denominator on one baseline.
        mathBox N = member(r, n.Num, s, depth);
        mathBox D = member(r, n.Den, s, depth);
        mathBox S = mathStyledTextBox(r, "/", s, defaultMathStyle());
        mathBox b{N.w + S.w + D.w, std::max({N.ascent, S.ascent, D.ascent}),
                  std::max({N.descent, S.descent, D.descent}), nullptr};
        b.draw = [N = std::move(N), S = std::move(S), D = std::move(D)](renderer& rr, double x,
                                                                       double y) {
            drawMathBox(rr, N, x, y);
            drawMathBox(rr, S, x + N.w, y);
            drawMathBox(rr, D, x + N.w + S.w, y);
        };
        return b;
    }
    if (n.FracType == model::FracType::Skw) {
        // Skewed: a smaller numerator raised before the slash, the denominator lowered after.
        mathBox N = member(r, n.Num, 0.85 * s, depth);
        mathBox D = member(r, n.Den, 0.85 * s, depth);
        mathBox S = mathStyledTextBox(r, "/", s, defaultMathStyle());
        mathBox b{N.w + 0.5 * S.w + D.w, N.ascent + 0.2 * s, D.descent + 0.2 * s, nullptr};
        b.draw = [N = std::move(N), S = std::move(S), D = std::move(D), s](renderer& rr, double x,
                                                                          double y) {
            drawMathBox(rr, N, x, y - 0.2 * s);
            drawMathBox(rr, S, x + N.w, y);
            drawMathBox(rr, D, x + N.w + 0.5 * S.w, y + 0.2 * s);
        };
        return b;
    }
    // Stacked (bar, noBar and every other type): numerator over denominator at 0.9 x the
    // size, each centred, the fraction line on the baseline.
    const double t = 0.9 * s;
    mathBox N = member(r, n.Num, t, depth);
    mathBox D = member(r, n.Den, t, depth);
    const double m = std::max(N.w, D.w);
    const bool line = n.FracType != model::FracType::NoBar;
    mathBox b{m + 2, N.ascent + N.descent + 1.5, D.ascent + D.descent + 1.5, nullptr};
    b.draw = [N = std::move(N), D = std::move(D), m, line](renderer& rr, double x, double y) {
        drawMathBox(rr, N, x + (m - N.w) / 2 + 1, y - 1.5 - N.descent);
        drawMathBox(rr, D, x + (m - D.w) / 2 + 1, y + 1.5 + D.ascent);
        if (line) mathLine(rr, 0.5, x + 1, y, x + 1 + m, y);
    };
    return b;
}

mathBox mathRadicalBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox G = n.DegHide ? mathBox{} : member(r, n.Deg, 0.6 * s, depth);
    const double f = 0.4 * s;  // width of the radical sign
    const double h = B.ascent + 2;
    mathBox b{f + B.w + 2 + (G.w > 0 ? 0.7 * G.w : 0), B.ascent + 2, B.descent, nullptr};
    b.draw = [B = std::move(B), G = std::move(G), f, h, s](renderer& rr, double x, double y) {
        double l = x + 0.2 * f;
        if (G.w > 0) {
            drawMathBox(rr, G, x, y - 0.7 * h);
            l += 0.7 * G.w;
        }
        // The sign: a short stroke down to the base's bottom, a long one up to the top, and
        // the bar over the base.
        const double top = y - B.ascent - 1;
        mathLine(rr, 0.8, l, y + 0.2 * s, l + 0.4 * f, y + B.descent);
        mathLine(rr, 0.8, l + 0.4 * f, y + B.descent, l + 0.8 * f, top);
        mathLine(rr, 0.8, l + 0.8 * f, top, l + f + B.w + 1, top);
        drawMathBox(rr, B, l + f, y);
    };
    return b;
}

mathBox mathSupBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox P = member(r, n.Sup, kScriptScale * s, depth);
    const double raise = kRaise * s;
    const double ascent =
        P.ascent + raise > B.ascent ? P.ascent + raise : B.ascent + 0.5 * raise;
    mathBox b{B.w + P.w, ascent, B.descent, nullptr};
    b.draw = [B = std::move(B), P = std::move(P), raise](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x, y);
        drawMathBox(rr, P, x + B.w, y - raise);
    };
    return b;
}

mathBox mathSubBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox U = member(r, n.Sub, kScriptScale * s, depth);
    const double drop = kDrop * s;
    const double descent = U.descent + drop > B.descent ? U.descent + drop : B.descent + drop;
    mathBox b{B.w + U.w, B.ascent, descent, nullptr};
    b.draw = [B = std::move(B), U = std::move(U), drop](renderer& rr, double x, double y) {
        drawMathBox(rr, B, x, y);
        drawMathBox(rr, U, x + B.w, y + drop);
    };
    return b;
}

namespace {

// A base with a superscript over a subscript beside it: after it, or before it (pre-scripts,
// right-aligned against the base).
mathBox scriptPairBox(renderer& r, const MathNode& n, double s, int depth, bool before) {
    mathBox B = member(r, n.Base, s, depth);
    mathBox P = member(r, n.Sup, kScriptScale * s, depth);
    mathBox U = member(r, n.Sub, kScriptScale * s, depth);
    const double raise = kRaise * s, drop = kDrop * s;
    const double m = std::max(P.w, U.w);
    mathBox b{B.w + m, std::max(B.ascent, P.ascent + raise),
              std::max(B.descent, U.descent + drop), nullptr};
    b.draw = [B = std::move(B), P = std::move(P), U = std::move(U), m, raise, drop, before](
                 renderer& rr, double x, double y) {
        if (before) {
            drawMathBox(rr, P, x + m - P.w, y - raise);
            drawMathBox(rr, U, x + m - U.w, y + drop);
            drawMathBox(rr, B, x + m, y);
        } else {
            drawMathBox(rr, B, x, y);
            drawMathBox(rr, P, x + B.w, y - raise);
            drawMathBox(rr, U, x + B.w, y + drop);
        }
    };
    return b;
}

}  // namespace

mathBox mathSubSupBox(renderer& r, const MathNode& n, double s, int depth) {
    return scriptPairBox(r, n, s, depth, false);
}

mathBox mathPreScriptBox(renderer& r, const MathNode& n, double s, int depth) {
    return scriptPairBox(r, n, s, depth, true);
}

}  // namespace tessaro::render
