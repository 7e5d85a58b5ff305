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

// How much taller than its content a grown fence is drawn (see mathDelimBox).
constexpr double kFenceToContent = 1.1;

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
    model::LimLoc loc = n.NaryLimLoc;
    if (loc == model::LimLoc::NotGiven) loc = integral ? props.IntLim : props.NaryLim;
    const bool side =
        loc == model::LimLoc::SubSup || (loc == model::LimLoc::NotGiven && integral);

    // A thin space keeps the operator and its limits off the operands on either side: the
    // integral's glyph leans past its advance, and an italic neighbour leans towards it.
    const double g = 0.15 * s;
    const double gap = std::max(2.0, g);
    if (side) {
        // The upper limit stands at the operator's top, the lower one at its bottom (no
        // nearer the baseline than 0.4 s above and 0.2 s below it); limits too tall for
        // that are moved apart until 1 pt lies between them.
        const double m = std::max(L.w, U.w);
        const bool hasUpper = U.ascent + U.descent > 0, hasLower = L.ascent + L.descent > 0;
        double raise = std::max(0.4 * s, O.ascent - U.ascent);
        double drop = std::max(0.2 * s, O.descent - L.descent);
        if (hasUpper && hasLower) {
            const double shortfall = 1 - ((drop - L.ascent) - (U.descent - raise));
            if (shortfall > 0) {
                raise += shortfall / 2;
                drop += shortfall / 2;
            }
        }
        const double ascent = hasUpper ? std::max(raise + U.ascent, O.ascent) : O.ascent;
        const double descent = hasLower ? std::max(drop + L.descent, O.descent) : O.descent;
        mathBox b{g + O.w + m + gap + B.w + 2, ascent, descent, nullptr};
        b.draw = [O = std::move(O), B = std::move(B), L = std::move(L), U = std::move(U), m, g,
                  gap, raise, drop](renderer& rr, double x, double y) {
            drawMathBox(rr, O, x + g, y);
            drawMathBox(rr, U, x + g + O.w, y - raise);
            drawMathBox(rr, L, x + g + O.w, y + drop);
            drawMathBox(rr, B, x + g + O.w + m + gap, y);
        };
        return b;
    }
    // Stacked: the limits centred above and below the operator, clear of the glyph's top and
    // bottom (which pass its text box, for an integral by a tenth of its size).
    const double t = std::max({L.w, U.w, O.w});
    const double v = std::max(1.0, 0.15 * s);
    const double upperH = U.ascent + U.descent, lowerH = L.ascent + L.descent;
    mathBox b{g + t + gap + B.w, upperH > 0 ? upperH + v + O.ascent : O.ascent,
              lowerH > 0 ? lowerH + v + O.descent : O.descent, nullptr};
    b.draw = [O = std::move(O), B = std::move(B), L = std::move(L), U = std::move(U), t, g, gap,
              v](renderer& rr, double x, double y) {
        const double left = x + g;
        drawMathBox(rr, U, left + (t - U.w) / 2, y - O.ascent - v - U.descent);
        drawMathBox(rr, O, left + (t - O.w) / 2, y);
        drawMathBox(rr, L, left + (t - L.w) / 2, y + O.descent + v + L.ascent);
        drawMathBox(rr, B, left + t + gap, y);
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

    // Fences grow by font size for content taller than 1.4 lines (or taller than one line when
    // they are asked to grow or to match it): then they are drawn 1.1 times as tall as the
    // content, because a fence's glyph fills only some nine tenths of its text box (0.75 S
    // above its baseline, 0.25 S below), and centred on the content's middle, so they enclose
    // it from top to bottom (a fraction, as deep as it is high, has them centred on its bar).
    // Fences that do not grow stand on the baseline like the text they surround.
    const double h = A + D;
    const bool grow = h > 1.4 * s || ((n.DGrow || n.DShape == model::DelimShape::Match) && h > s);
    const double k = grow ? kFenceToContent * h / s : 1;
    const double shift = grow ? 0.25 * k * s - (A - D) / 2 : 0;
    mathBox open = n.BegCharNone ? mathBox{}
                                 : mathStyledTextBox(r, n.BegChar.empty() ? "(" : n.BegChar,
                                                     k * s, defaultMathStyle());
    mathBox close = n.EndCharNone ? mathBox{}
                                  : mathStyledTextBox(r, n.EndChar.empty() ? ")" : n.EndChar,
                                                      k * s, defaultMathStyle());

    // Both fences have the same size; either may be missing.
    const double fenceAscent = std::max(open.ascent, close.ascent);
    const double fenceDescent = std::max(open.descent, close.descent);
    const bool fenced = fenceAscent + fenceDescent > 0;
    mathBox b{open.w + content + close.w + 2,
              fenced ? std::max(A, fenceAscent - shift) : A,
              fenced ? std::max(D, fenceDescent + shift) : D, nullptr};
    b.draw = [open = std::move(open), close = std::move(close), sep = std::move(sep),
              items = std::move(items), shift](renderer& rr, double x, double y) {
        drawMathBox(rr, open, x, y + shift);
        double c = x + open.w;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) {
                drawMathBox(rr, sep, c, y);
                c += sep.w + 2;
            }
            drawMathBox(rr, items[i], c, y);
            c += items[i].w;
        }
        drawMathBox(rr, close, c, y + shift);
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
