// N-ary operators (m:nary: sums, products, integrals), delimiters (m:d) and functions
// (m:func).
#include <algorithm>
#include <utility>

#include "render/math/math_layout.h"

namespace tessaro::render {
namespace {

using model::MathNode;

mathBox member(renderer& r, const model::MathNodeRef& m, double t, int depth) {
    return buildMathBoxAt(r, m.get(), t, depth + 1);
}

// An operator is an integral when it is exactly one of U+222B to U+2233 (∫ ∬ ∭ ∮ ∯ ∰ ∱ ∲ ∳),
// each three bytes in UTF-8: E2 88 AB to E2 88 B3.
bool isIntegral(std::string_view op) {
    return op.size() == 3 && static_cast<unsigned char>(op[0]) == 0xE2 &&
           static_cast<unsigned char>(op[1]) == 0x88 && static_cast<unsigned char>(op[2]) >= 0xAB &&
           static_cast<unsigned char>(op[2]) <= 0xB3;
}

}  // namespace

mathBox mathNaryBox(renderer& r, const MathNode& n, double s, int depth) {
    const std::string op = n.NaryChar.empty() ? "\u2211" : n.NaryChar;
    mathBox O = mathStyledTextBox(r, op, 1.4 * s, defaultMathStyle());
    mathBox B = member(r, n.Base, s, depth);
    const model::MathNodeRef& lower = n.LimLo ? n.LimLo : n.Sub;
    const model::MathNodeRef& upper = n.LimUp ? n.LimUp : n.Sup;
    mathBox L = n.NarySubHide ? mathBox{} : member(r, lower, 0.7 * s, depth);
    mathBox U = n.NarySupHide ? mathBox{} : member(r, upper, 0.7 * s, depth);

    // Without a location of its own the document decides: m:intLim for integrals, m:naryLim
    // for the others; without any setting integrals carry their limits at the side.
    const bool integral = isIntegral(op);
    const model::MathProps& props = r.doc.Settings.MathProps;
    std::string_view loc = n.NaryLimLoc;
    if (loc.empty()) loc = integral ? props.IntLim : props.NaryLim;
    const bool side = loc == "subSup" || (loc.empty() && integral);

    if (side) {
        const double m = std::max(L.w, U.w);
        const double ascent = U.ascent > 0 ? std::max(0.4 * s + U.ascent, O.ascent) : O.ascent;
        const double descent = L.descent > 0 ? O.descent + 0.3 * L.descent : O.descent;
        mathBox b{O.w + m + B.w + 4, ascent, descent, nullptr};
        b.draw = [O = std::move(O), B = std::move(B), L = std::move(L), U = std::move(U), m, s](
                     renderer& rr, double x, double y) {
            drawMathBox(rr, O, x, y);
            drawMathBox(rr, U, x + O.w, y - 0.4 * s);
            drawMathBox(rr, L, x + O.w, y + 0.2 * s);
            drawMathBox(rr, B, x + O.w + m + 2, y);
        };
        return b;
    }
    // Stacked: the limits centred above and below the operator.
    const double t = std::max({L.w, U.w, O.w});
    const double upperH = U.ascent + U.descent, lowerH = L.ascent + L.descent;
    mathBox b{t + B.w + 2, upperH > 0 ? upperH + 1 + O.ascent : O.ascent,
              lowerH > 0 ? lowerH + 1 + O.descent : O.descent, nullptr};
    b.draw = [O = std::move(O), B = std::move(B), L = std::move(L), U = std::move(U), t](
                 renderer& rr, double x, double y) {
        drawMathBox(rr, U, x + (t - U.w) / 2, y - O.ascent - 1 - U.descent);
        drawMathBox(rr, O, x + (t - O.w) / 2, y);
        drawMathBox(rr, L, x + (t - L.w) / 2, y + O.descent + 1 + L.ascent);
        drawMathBox(rr, B, x + t + 2, y);
    };
    return b;
}

mathBox mathDelimBox(renderer& r, const MathNode& n, double s, int depth) {
    std::vector<mathBox> items;
    for (const model::MathNodeRef& c : n.Children)
        if (c && c->Kind == "e") items.push_back(member(r, c, s, depth));
    if (items.empty()) items.push_back(mathSequence(r, n.Children, s, depth));

    mathBox sep = mathStyledTextBox(r, n.SepChar.empty() ? "," : n.SepChar, s, defaultMathStyle());
    double content = static_cast<double>(items.size() - 1) * (sep.w + 2);
    double A = 0, D = 0;
    for (const mathBox& it : items) {
        content += it.w;
        A = std::max(A, it.ascent);
        D = std::max(D, it.descent);
    }

    // The fences grow by font size with the content's height; they stand on the baseline like
    // any text.
    const double h = A + D;
    double k = h > 1.4 * s ? h / (1.1 * s) : 1;
    if (n.DGrow && h > s) k = std::max(k, h / s);
    if (n.DShape == "match" && h > 0) k = std::max(k, h / s);
    mathBox open = n.BegCharNone ? mathBox{}
                                 : mathStyledTextBox(r, n.BegChar.empty() ? "(" : n.BegChar,
                                                     k * s, defaultMathStyle());
    mathBox close = n.EndCharNone ? mathBox{}
                                  : mathStyledTextBox(r, n.EndChar.empty() ? ")" : n.EndChar,
                                                      k * s, defaultMathStyle());

    // Both fences have the same size; either may be missing.
    mathBox b{open.w + content + close.w + 2, std::max({A, open.ascent, close.ascent}),
              std::max({D, open.descent, close.descent}), nullptr};
    b.draw = [open = std::move(open), close = std::move(close), sep = std::move(sep),
              items = std::move(items)](renderer& rr, double x, double y) {
        drawMathBox(rr, open, x, y);
        double c = x + open.w;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                drawMathBox(rr, sep, c, y);
                c += sep.w + 2;
            }
            drawMathBox(rr, items[i], c, y);
            c += items[i].w;
        }
        drawMathBox(rr, close, c, y);
    };
    return b;
}

mathBox mathFuncBox(renderer& r, const MathNode& n, double s, int depth) {
    mathBox N = member(r, n.Arg, s, depth);
    // A function without a name box draws its other children (such as m:funcPr) there.
    if (N.w == 0) N = mathSequence(r, n.Children, s, depth);
    mathBox A = member(r, n.Base, s, depth);
    const double g = 0.15 * s;
    mathBox b{N.w + g + A.w, std::max(N.ascent, A.ascent), std::max(N.descent, A.descent),
              nullptr};
    b.draw = [N = std::move(N), A = std::move(A), g](renderer& rr, double x, double y) {
        drawMathBox(rr, N, x, y);
        drawMathBox(rr, A, x + N.w + g, y);
    };
    return b;
}

}  // namespace tessaro::render
