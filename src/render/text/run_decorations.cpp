// Run decorations: underline styles, strike lines, emphasis marks and text borders.
#include "render/text/run_decorations.h"

#include <algorithm>
#include <cmath>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "render/text/border_lines.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

constexpr pdf::Rgb kBlack{0, 0, 0};

// The writer draws nothing beyond a million points; a span outside that (or not finite) is
// skipped before a pattern loop could step through it.
bool drawableSpan(double x1, double x2) {
    // Beyond the limit a loop could also stall: adding a step of 1.9 to 1e17 leaves a double
    // unchanged, so x would never reach x2.
    constexpr double kLimit = 1e6;
    return std::isfinite(x1) && std::isfinite(x2) && std::abs(x1) <= kLimit &&
           std::abs(x2) <= kLimit;
}

// Sets the width but not the stroke colour, which the caller must have chosen before.
void solid(renderer& r, double x1, double x2, double y, double lineWidth) {
    r.pdf.setLineWidth(lineWidth);
    r.pdf.line(x1, y, x2, y);
}

// The word atom nearest to atoms[i] in direction `step`, passing over spaces; null when a
// non-space atom that is not a word, or the line's end, comes first.
const atom* neighbourWord(std::span<const atom> atoms, std::size_t i, int step) {
    for (std::size_t k = i;;) {
        if (step < 0 && k == 0) return nullptr;
        k = step < 0 ? k - 1 : k + 1;
        if (k >= atoms.size()) return nullptr;
        if (atoms[k].kind == atomSpace) continue;
        return atoms[k].kind == atomWord ? &atoms[k] : nullptr;
    }
}

}  // namespace

// Reads only the style, not the Underline flag, so the caller decides whether the atom is
// underlined at all.
void drawUnderline(renderer& r, double x, double baseline, const atom& a) {
    drawUnderlineSpan(r, x, x + a.width, baseline, a.props->UnderlineStyle);
}

void drawUnderlineSpan(renderer& r, double x1, double x2, double baseline,
                       model::UnderlineStyle style) {
    using enum model::UnderlineStyle;
    // Page y grows downwards, so this is one point below the baseline; strikes subtract from it
    // instead.
    const double y = baseline + 1;
    if (style == Thick) {
        solid(r, x1, x2, y, 1.5);
    } else if (style == Double || style == DoubleHeavy) {
        // For Double, lines half a point thick with centres one point apart leave a gap of half a
        // point.
        const double w = style == Double ? 0.5 : 1;
        solid(r, x1, x2, y - 0.5, w);
        solid(r, x1, x2, y + 0.5, w);
    } else if (style == Dotted) {
        // The last three numbers are dash, gap and line width, so the dots repeat every 1.9
        // points.
        drawDashedHLine(r, x1, x2, y, 0.7, 1.2, 0.5);
    } else if (style == DottedHeavy) {
        drawDashedHLine(r, x1, x2, y, 1, 1.5, 1);
    } else if (style == Dash) {
        drawDashedHLine(r, x1, x2, y, 2.5, 1.5, 0.5);
    } else if (style == DashedHeavy) {
        drawDashedHLine(r, x1, x2, y, 3, 1.5, 1);
    } else if (style == DashLong) {
        drawDashedHLine(r, x1, x2, y, 5, 2, 0.5);
    } else if (style == DashLongHeavy) {
        drawDashedHLine(r, x1, x2, y, 5, 2, 1);
    } else if (style == DashDotHeavy) {
        drawDashDotHLine(r, x1, x2, y, 1);
    } else if (style == DashDotDotHeavy) {
        drawDashDotDotHLine(r, x1, x2, y, 1);
    } else if (style == Wave || style == WavyHeavy) {
        // Unlike the dashed helpers, drawWaveHLine leaves the line width alone, so it is set here
        // first.
        r.pdf.setLineWidth(style == Wave ? 0.5 : 1);
        drawWaveHLine(r, x1, x2, y, 1.2, 3);
    } else if (style == WavyDouble) {
        r.pdf.setLineWidth(0.5);
        drawWaveHLine(r, x1, x2, y, 1.2, 3);
        // Both waves start at x1 in the same phase, so they run parallel 1.5 points apart.
        drawWaveHLine(r, x1, x2, y + 1.5, 1.2, 3);
    } else {  // single, words, and the dotDash and dotDotDash styles
        solid(r, x1, x2, y, 0.5);
    }
}

void drawStrikeLines(renderer& r, double x1, double x2, double baseline, double size,
                     const model::RunProps& props) {
    // Takes the ascent as 0.8 of the size, as drawEmphasisMark does, and goes up 0.35 of it: 2.8
    // points above the baseline for size 10.
    const double y = baseline - 0.35 * 0.8 * size;
    if (props.Strike) solid(r, x1, x2, y, 0.5);
    // Independent of Strike: a run with both flags gets three lines.
    if (props.DStrike) {
        solid(r, x1, x2, y - 0.7, 0.5);
        solid(r, x1, x2, y + 0.7, 0.5);
    }
}

void drawSpaceDecorations(renderer& r, std::span<const atom> atoms, std::size_t i, double x,
                          double w, double baseline) {
    const model::RunProps& p = *atoms[i].props;
    if (!p.Underline && !p.Strike && !p.DStrike) return;
    const atom* left = neighbourWord(atoms, i, -1);
    const atom* right = neighbourWord(atoms, i, +1);
    // Spaces at either end of a line, or beside an atom that is neither word nor space, stay bare.
    if (left == nullptr || right == nullptr) return;
    const model::RunProps& lp = *left->props;
    const model::RunProps& rp = *right->props;
    // The words on both sides must be underlined too, but their styles may differ: the space's own
    // style is drawn. Words leaves spaces bare by definition.
    const bool underline =
        p.Underline && p.UnderlineStyle != model::UnderlineStyle::Words && lp.Underline &&
        rp.Underline;
    // Carries only the flags that the space and both words share. If the right word is not struck,
    // a struck and underlined space gets the underline alone.
    model::RunProps strikes;
    strikes.Strike = p.Strike && lp.Strike && rp.Strike;
    strikes.DStrike = p.DStrike && lp.DStrike && rp.DStrike;
    if (!underline && !strikes.Strike && !strikes.DStrike) return;

    // Set only once something will be drawn, and not restored afterwards.
    r.pdf.setStrokeColor(p.Color.empty() ? kBlack : parseHexColor(p.Color));
    if (underline) drawUnderlineSpan(r, x, x + w, baseline, p.UnderlineStyle);
    const double size = p.FontSize != 0 ? p.FontSize : r.opts.DefaultFontSize;
    drawStrikeLines(r, x, x + w, baseline, size, strikes);
}

void drawDashedHLine(renderer& r, double x1, double x2, double y, double dash, double gap,
                     double lineWidth) {
    r.pdf.setLineWidth(lineWidth);
    // A step of zero or less would never end the loop. Written as a negation, the test also
    // rejects NaN.
    if (!drawableSpan(x1, x2) || !(dash + gap > 0)) return;
    // The last dash is cut at x2: from 0 to 10 with dash 2.5 and gap 1.5, the dashes are 0 to 2.5,
    // 4 to 6.5 and 8 to 10.
    for (double x = x1; x < x2; x += dash + gap) r.pdf.line(x, y, std::min(x + dash, x2), y);
}

void drawDashDotHLine(renderer& r, double x1, double x2, double y, double lineWidth) {
    r.pdf.setLineWidth(lineWidth);
    if (!drawableSpan(x1, x2)) return;
    // One round is a dash of 3, a gap of 1.5, a dot of 0.5 and another gap of 1.5, so the pattern
    // repeats every 6.5 points.
    for (double x = x1; x < x2;) {
        const double e = std::min(x + 3, x2);
        r.pdf.line(x, y, e, y);
        // Stops when the dot would start at or past the end. On a span from 0 to 4 it would start
        // at 4.5, and clipping its end to 4 would draw it backwards.
        if (x2 <= e + 1.5) break;
        const double d = std::min(e + 2, x2);
        r.pdf.line(e + 1.5, y, d, y);
        x = d + 1.5;
    }
}

void drawDashDotDotHLine(renderer& r, double x1, double x2, double y, double lineWidth) {
    r.pdf.setLineWidth(lineWidth);
    if (!drawableSpan(x1, x2)) return;
    // Repeats every 7.6 points: a dash of 3, then two dots of 0.5 with gaps of 1.2 around them.
    for (double x = x1; x < x2;) {
        double end = std::min(x + 3, x2);
        r.pdf.line(x, y, end, y);
        for (int dot = 0; dot < 2; ++dot) {
            const double start = end + 1.2;
            if (start >= x2) return;
            end = std::min(start + 0.5, x2);
            r.pdf.line(start, y, end, y);
        }
        x = end + 1.2;
    }
}

void drawWaveHLine(renderer& r, double x1, double x2, double y, double amplitude, double period) {
    if (!drawableSpan(x1, x2)) return;
    // Each straight piece covers half a period. The fallback of 3 keeps the step positive, so the
    // loop ends.
    const double half = (period > 0 ? period : 3) / 2;
    bool rising = true;
    for (double x = x1; x < x2; x += half) {
        const double e = std::min(x + half, x2);
        // Starts at the bottom of the wave, since larger y is lower. Flipping the direction makes
        // each piece begin at the height where the last one ended. A last piece cut short at x2
        // still covers the full height and is steeper.
        const double from = rising ? y + amplitude : y - amplitude;
        const double to = rising ? y - amplitude : y + amplitude;
        r.pdf.line(x, from, e, to);
        rising = !rising;
    }
}

void drawEmphasisMark(renderer& r, double x, double baseline, const atom& a) {
    const model::RunProps& p = *a.props;
    using enum model::EmphasisMark;
    const model::EmphasisMark em = p.rare().Em;
    const double size = p.FontSize != 0 ? p.FontSize : r.opts.DefaultFontSize;
    const double ascent = 0.8 * size;
    const double centre = em == UnderDot ? baseline + 1.5 : baseline - ascent - 0.5;
    std::size_t n = 0;
    // Counts code points, not bytes, by stepping over each decoded length, so a two-byte letter
    // gets one mark. A combining accent counts as a character of its own.
    for (std::size_t i = 0; i < a.text.size(); i += text::decodeUtf8At(a.text, i).second) ++n;
    // Leaves before any drawing state changes and keeps n from being a zero divisor below.
    if (n == 0) return;
    // Size 10 gives 0.48; below about 8.3 points the floor of 0.4 keeps the mark visible.
    const double radius = std::max(0.06 * ascent, 0.4);
    r.pdf.setLineWidth(0.4);
    if (em == Comma) {
        try {
            r.pdf.setFontSize(0.55 * ascent);
        } catch (const Error&) {
            // Loses nothing: the marks are drawn at the size in use.
        }
    } else if (em != Circle) {
        // Circle is only outlined, so it needs no fill colour and takes the stroke colour in use.
        r.pdf.setFillColor(kBlack);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Shares the atom's width equally instead of measuring letters: three characters over 30
        // points get marks centred at 5, 15 and 25.
        const double cx = x + (static_cast<double>(i) + 0.5) * a.width / static_cast<double>(n);
        if (em == Comma) {
            // Caught for each mark, so one that fails is reported and the rest are still tried.
            try {
                r.pdf.setX(cx - radius);
                r.pdf.setY(centre - radius);
                r.pdf.textCell("'");
            } catch (const Error& e) {
                r.dropped("emphasis mark: " + std::string(e.what()));
            }
        } else if (em == Circle) {
            const double c = 1.4 * radius;
            r.pdf.ellipse(cx - c, centre - c, 2 * c, 2 * c, pdf::Paint::Stroke);
        } else {
            r.pdf.ellipse(cx - radius, centre - radius, 2 * radius, 2 * radius, pdf::Paint::Fill);
        }
    }
    try {
        r.pdf.setFontSize(r.opts.DefaultFontSize);
    } catch (const Error&) {
        // Loses nothing: the next text sets its own size.
    }
}

void drawRunTextBorder(renderer& r, const model::BorderEdge& edge, double x, double top, double w,
                       double h) {
    if (!drawsLine(edge)) return;
    const std::string& color = edge.Color;
    // An absent colour and "auto" both mean grey here and are sorted out before the hex parser
    // sees them.
    r.pdf.setStrokeColor(color.empty() || color == "auto" ? pdf::Rgb{160, 160, 160}
                                                          : parseHexColor(color));
    r.pdf.setLineWidth(edge.Sz > 0 ? edge.Sz : 0.5);
    // Grows the box by a point on each side to keep the line off the text: 20 by 10 at (100, 50)
    // becomes 22 by 12 at (99, 49).
    r.pdf.rect(x - 1, top - 1, w + 2, h + 2, pdf::Paint::Stroke);
    // Back to black so that later lines do not take on the border's colour; the line width is not
    // restored.
    r.pdf.setStrokeColor(kBlack);
}

}  // namespace tessaro::render
