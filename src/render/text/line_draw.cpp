// Line drawing: the second half of a line flush. Bar tabs, the pending list marker, then every
// atom from left to right: text with its colours, effects, decorations and links, spaces, tabs
// with leaders, pictures, shapes, equations, two-lines-in-one groups and named anchors (which
// also record the bookmark's page for forward page references).
#include "render/text/line_layout.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "render/scope_guard.h"
#include "render/text/called_above.h"
#include "render/text/colours.h"
#include "render/text/fonts.h"
#include "render/text/lists.h"
#include "render/text/run_decorations.h"
#include "render/text/tabs.h"

namespace tessaro::render {

namespace {

pdf::Rgb colourOr(const std::string& hex, pdf::Rgb fallback) {
    return hex.empty() ? fallback : parseHexColor(hex);
}

// The eight directions in which glow and outline copies are drawn.
constexpr std::array<std::pair<double, double>, 8> kEightWays = {{{1, 0},
                                                                  {-1, 0},
                                                                  {0, 1},
                                                                  {0, -1},
                                                                  {0.707, 0.707},
                                                                  {-0.707, 0.707},
                                                                  {0.707, -0.707},
                                                                  {-0.707, -0.707}}};

// A decorative copy of a word that is also drawn as text (3D, emboss, imprint, glow, outline,
// reflection, synthetic bold): drawn as glyph outlines, so the page's text holds the word
// once. Its failure is not reported (only the main text cell's is): the word itself is drawn.
void copyAt(pdf::Writer& pdf, const std::string& text, double x, double y) {
    try {
        pdf.setX(x);
        pdf.setY(y);
        pdf.textPath(text);
    } catch (const Error&) {
        // Loses nothing: the word is drawn as text by its main cell.
    }
}

// Text of its own beside the word (ruby, the two lines of a two-lines-in-one group and their
// brackets): drawn as text; a failure drops it.
void textAt(renderer& r, const std::string& text, double x, double y) {
    try {
        r.pdf.setX(x);
        r.pdf.setY(y);
        r.pdf.textCell(text);
    } catch (const Error& e) {
        r.dropped("text beside a word: " + std::string(e.what()));
    }
}

void drawMarker(renderer& r, double baseline) {
    const auto& m = *r.para.pendingMarker;
    const double d = r.opts.DefaultFontSize;
    if (m.image) {
        drawImage(r, m.image, markerLeft(m, d), baseline - d, d, d);
        r.para.pendingMarker.reset();
        return;
    }
    if (!m.fontFamily.empty() && r.res.fonts.has(m.fontFamily)) {
        applyFontFamily(r, m.fontFamily, m.props);
    } else {
        applyRunFont(r, m.props);
    }
    const double size = m.props.FontSize != 0 ? m.props.FontSize : d;
    r.pdf.setX(markerLeft(m, r.pdf.textWidth(m.text)));
    r.pdf.setY(baseline - 0.8 * size);
    r.pdf.textCell(m.text);
    r.para.pendingMarker.reset();
}

// Where an anchored picture or shape on a line of its own (top-and-bottom wrap) starts: by its
// horizontal alignment in the text box, else at the line's start `x`.
double anchoredLeft(const renderer& r, const atomExtra& e, double x, double w) {
    using model::AnchorAlign;
    if (e.anchorAlignH == AnchorAlign::Left || e.anchorAlignH == AnchorAlign::Inside)
        return r.page.marL;
    if (e.anchorAlignH == AnchorAlign::Right || e.anchorAlignH == AnchorAlign::Outside) {
        return r.page.marL + r.page.contentW - w;
    }
    if (e.anchorAlignH == AnchorAlign::Center) return r.page.marL + (r.page.contentW - w) * 0.5;
    return x;
}

void addLink(renderer& r, const atom& a, double x, double y, double w, double h) {
    const atomExtra& e = a.extra();
    if (e.linkRID.empty() && e.linkAnchor.empty()) return;
    const std::string url = resolveURL(r, e.linkRID);
    if (!url.empty()) {
        r.pdf.externalLink(x, y, w, h, url);
    } else if (!e.linkAnchor.empty()) {
        r.pdf.internalLink(x, y, w, h, e.linkAnchor);
    }
}

// The top of a word's text cell: raised or lowered for sub- and superscript and a position.
double wordTop(const model::RunProps& p, double baseline, double asc) {
    double top = baseline - asc;
    if (p.VertAlign == model::VertAlign::Subscript) top += 0.25 * asc;
    if (p.VertAlign == model::VertAlign::Superscript) top -= 0.4 * asc;
    if (p.PositionPt != 0) top -= p.PositionPt;
    return top;
}

// The copies drawn under a word before its text: 3D depth, emboss and imprint, glow and
// outline; then the text colour the word itself is drawn in. Returns whether the text state
// is still what applyFontFamily set.
bool drawEffectsUnder(renderer& r, const atom& a, double x, double top, pdf::Rgb own) {
    auto& pdf = r.pdf;
    const auto& p = *a.props;
    const model::RunRareProps& rare = p.rare();
    const bool hasText = !a.text.empty();
    bool keepsFont = true;
    if (rare.W14Has3D && hasText) {
        keepsFont = false;
        const pdf::Rgb base = colourOr(p.Color, pdf::Rgb{64, 64, 64});
        for (int n = 3; n >= 1; --n) {
            const double f = 1 - 0.25 * n;
            auto ch = [f](std::uint8_t c) {
                return static_cast<std::uint8_t>(std::min(255.0, c * f + (1 - f) * 255));
            };
            pdf.setTextColor({ch(base.R), ch(base.G), ch(base.B)});
            copyAt(pdf, a.text, x + 0.5 * n, top + 0.5 * n);
        }
        pdf.setTextColor(base);
        pdf.setX(x);
        pdf.setY(top);
    }
    if (rare.TextEffect != model::TextEffect::None) keepsFont = false;
    if (rare.TextEffect == model::TextEffect::Emboss) {
        pdf.setTextColor({220, 220, 220});
        copyAt(pdf, a.text, x + 0.5, top + 0.5);
        pdf.setTextColor(own);
        pdf.setX(x);
        pdf.setY(top);
    } else if (rare.TextEffect == model::TextEffect::Imprint) {
        pdf.setTextColor({140, 140, 140});
        copyAt(pdf, a.text, x, top + 0.5);
        pdf.setX(x);
        pdf.setY(top);
    } else if (rare.TextEffect == model::TextEffect::Outline) {
        pdf.setTextColor({160, 160, 160});
    }
    if (!rare.W14GlowColor.empty() && hasText) {
        keepsFont = false;
        double radius = rare.W14GlowRadiusPt > 0 ? rare.W14GlowRadiusPt : 2;
        radius = std::min(radius, 6.0);
        pdf.setTextColor(parseHexColor(rare.W14GlowColor));
        for (const auto& [dx, dy] : kEightWays)
            copyAt(pdf, a.text, x + dx * radius, top + dy * radius);
        pdf.setTextColor(own);
        pdf.setX(x);
        pdf.setY(top);
    }
    if (!rare.W14OutlineColor.empty() && rare.W14OutlineWidthPt > 0 && hasText) {
        keepsFont = false;
        const double d = std::min(rare.W14OutlineWidthPt, 1.5);
        pdf.setTextColor(parseHexColor(rare.W14OutlineColor));
        for (const auto& [dx, dy] : kEightWays) copyAt(pdf, a.text, x + dx * d, top + dy * d);
        pdf.setTextColor(own);
        pdf.setX(x);
        pdf.setY(top);
    }
    if (!rare.W14TextFillColor.empty()) {
        keepsFont = false;
        pdf.setTextColor(parseHexColor(rare.W14TextFillColor));
    }
    return keepsFont;
}

// What is drawn after a word's text: its reflection, its ruby text and the synthetic bold
// copy. Returns whether the text state is still what applyFontFamily set.
bool drawEffectsOver(renderer& r, const atom& a, double x, double top, double baseline,
                     double asc, pdf::Rgb own) {
    auto& pdf = r.pdf;
    const auto& p = *a.props;
    const bool hasText = !a.text.empty();
    bool keepsFont = true;
    if (p.rare().W14Reflection && hasText) {
        keepsFont = false;
        pdf.setTextColor({200, 200, 200});
        copyAt(pdf, a.text, x, baseline + 0.05 * asc);
        pdf.setTextColor(own);
        pdf.setX(x);
        pdf.setY(top);
    }
    if (const std::string& ruby = a.extra().ruby; !ruby.empty()) {
        keepsFont = false;
        const double rs = 0.5 * r.opts.DefaultFontSize;
        try {
            applyFontFamily(r, a.fontFamily, p);
            pdf.setFontSize(rs);
            const double rw = pdf.textWidth(ruby);
            textAt(r, ruby, std::max(x, x + (a.width - rw) * 0.5), top - 0.95 * rs);
            applyFontFamily(r, a.fontFamily, p);
        } catch (const Error& e) {
            r.dropped("ruby text: " + std::string(e.what()));
        }
    }
    if (p.Bold && hasText && !r.res.fonts.has(kFontBold)) copyAt(pdf, a.text, x + 0.3, top);
    return keepsFont;
}

// The lines and marks around a word: underline and strikethrough, its link area, emphasis
// marks and its text border. Returns whether the text state is still what applyFontFamily set.
bool drawWordDecorations(renderer& r, const atom& a, double x, double top, double baseline,
                         double size, pdf::Rgb own) {
    const auto& p = *a.props;
    const model::RunRareProps& rare = p.rare();
    const bool hasText = !a.text.empty();
    const double asc = 0.8 * size;
    bool keepsFont = true;
    if (p.Underline || p.Strike || p.DStrike) {
        r.pdf.setStrokeColor(own);
        if (p.Underline) {
            keepsFont = false;
            drawUnderline(r, x, baseline, a);
        }
        drawStrikeLines(r, x, x + a.width, baseline, size, p);
    }
    // A word without a side record has no link (most words): no call for it.
    if (a.extraRef) addLink(r, a, x, top, a.width, 0.8 * size * 1.1);
    if (rare.Em != model::EmphasisMark::None && hasText) {
        keepsFont = false;
        drawEmphasisMark(r, x, baseline, a);
    }
    if (rare.TextBorder.Has() && hasText) {
        keepsFont = false;
        drawRunTextBorder(r, rare.TextBorder, x, top, a.width, 1.15 * asc);
    }
    return keepsFont;
}

// Draws a word atom. `fontApplied`: the writer already holds exactly what applyFontFamily
// would set for this atom (its font, size, spacing and text colour), so it is not applied
// again. Returns whether the writer still holds that afterwards: false once any effect below
// changed the text state or a decoration service was called that may.
bool drawWord(renderer& r, const atom& a, double x, double baseline, bool fontApplied) {
    auto& pdf = r.pdf;
    const saved scale(r.drawing.fitTextScale);
    if (a.fitScale > 0 && a.fitScale != 1) {
        r.drawing.fitTextScale = scale.kept() > 0 ? a.fitScale * scale.kept() : a.fitScale;
    }
    const auto& p = *a.props;
    const model::RunRareProps& rare = p.rare();
    if (!fontApplied) applyFontFamily(r, a.fontFamily, p);

    const double size = p.FontSize != 0 ? p.FontSize : r.opts.DefaultFontSize;
    const double asc = 0.8 * size;
    const double top = wordTop(p, baseline, asc);

    if (const auto bg = runBackgroundRGB(rare.Highlight, rare.Shading)) {
        pdf.setFillColor(*bg);
        pdf.rect(x, top, a.width, baseline + 1 - top, pdf::Paint::Fill);
    }
    pdf.setX(x);
    pdf.setY(top);
    const pdf::Rgb own = runInk(r, p);

    bool keepsFont = drawEffectsUnder(r, a, x, top, own);
    pdf.textCell(a.text);
    keepsFont = drawEffectsOver(r, a, x, top, baseline, asc, own) && keepsFont;
    keepsFont = drawWordDecorations(r, a, x, top, baseline, size, own) && keepsFont;
    return keepsFont;
}

void drawTwoLines(renderer& r, const atom& a, double x, double baseline, double lineH) {
    auto& pdf = r.pdf;
    const atomExtra& e = a.extra();
    const double d = r.opts.DefaultFontSize;
    try {
        applyRunFont(r, *a.props);
    } catch (const Error& err) {
        r.dropped("two lines in one: " + std::string(err.what()));
        return;
    }
    const double size = a.props->FontSize != 0 ? a.props->FontSize : d;
    double o = x;
    if (!e.eaOpenBracket.empty()) {
        textAt(r, e.eaOpenBracket, x, baseline - 0.8 * size);
        o = x + pdf.textWidth(e.eaOpenBracket);
    }
    try {
        pdf.setFontSize(0.5 * d);
    } catch (const Error&) {
        // Loses nothing: the two lines are drawn at the size in use.
    }
    const double wt = pdf.textWidth(e.eaTopText);
    const double wb = pdf.textWidth(e.eaBottomText);
    const double m = std::max(wt, wb);
    textAt(r, e.eaTopText, o + (m - wt) * 0.5, baseline - 0.9 * lineH);
    textAt(r, e.eaBottomText, o + (m - wb) * 0.5, baseline - 0.45 * lineH);
    if (!e.eaCloseBracket.empty()) {
        try {
            applyRunFont(r, *a.props);
        } catch (const Error& err) {
            r.dropped("two lines in one: " + std::string(err.what()));
            return;
        }
        textAt(r, e.eaCloseBracket, o + m, baseline - 0.8 * size);
    }
}

// How far an atom moves x when a line is drawn, its tab counted by its own width (as the line
// was filled): spaces widened by justification, anchored objects and marks not at all.
double filledAdvance(const atom& a, double widen) {
    switch (a.kind) {
        case atomSpace:
            return a.width + widen;
        case atomImage:
        case atomShape:
            return a.extra().anchored ? 0 : a.width;
        case atomWord:
        case atomTab:
        case atomMath:
        case atomTwoLines:
            return a.width;
        default:
            return 0;
    }
}

// The tabs of a right-to-left line, which measure their stops from the line's right end in
// reading order (the line's atoms are in drawing order, the reverse). By drawing index: each
// tab's jump and leader.
struct rtlTabs {
    bool active = false;  // the line has a tab
    std::vector<double> advances;
    std::vector<model::TabLeader> leaders;
    double filled = 0;  // the line's width as it was filled (tabs at their own width)
    double width = 0;   // its width with the tabs' jumps
};

rtlTabs measureRtlTabs(renderer& r, std::span<const atom> atoms, double widen) {
    rtlTabs t;
    if (std::none_of(atoms.begin(), atoms.end(),
                     [](const atom& a) { return a.kind == atomTab; })) {
        return t;
    }
    t.active = true;
    const std::size_t n = atoms.size();
    t.advances.assign(n, 0);
    t.leaders.assign(n, {});
    const std::vector<atom> reading(atoms.rbegin(), atoms.rend());
    for (std::size_t j = 0; j < n; ++j) {
        const atom& a = reading[j];
        double advance = filledAdvance(a, widen);
        t.filled += advance;
        if (a.kind == atomTab) {
            tabJump jump = tabJumpAt(r, reading, j, t.width);
            advance = jump.to - t.width;
            t.advances[n - 1 - j] = advance;
            t.leaders[n - 1 - j] = jump.leader;
        }
        t.width += advance;
    }
    return t;
}

// What a line draws before its atoms: its bar tabs and the pending list marker. Returns where
// the line begins: a right-to-left line with tabs keeps the right end it was placed at, and
// its tabs decide where it begins.
double drawLineStart(renderer& r, const rtlTabs& rtl, double lineX, double lineH,
                     double baseline) {
    if (rtl.active) {
        const double right = lineX + rtl.filled;
        lineX = right - rtl.width;
        drawBarTabsForLine(r, right, r.page.cursorY, lineH, true);
    } else {
        drawBarTabsForLine(r, lineX, r.page.cursorY, lineH);
    }
    if (r.para.pendingMarker) drawMarker(r, baseline);
    return lineX;
}

// A picture atom at `x` (an anchored one where its alignment puts it), with its link. Returns
// how far it moves the line on: nothing for an anchored picture or one that is not there.
double drawImageAtom(renderer& r, const atom& a, double x) {
    const atomExtra& e = a.extra();
    PicturePtr pic;
    if (e.imageID.find(":crop") != std::string::npos) {
        const auto it = r.res.croppedCache.find(e.imageID);
        if (it != r.res.croppedCache.end()) pic = it->second;
    } else {
        const auto it = r.doc.Images.find(e.imageID);
        if (it != r.doc.Images.end()) pic = it->second;
    }
    if (!pic) return 0;
    const double left = e.anchored ? anchoredLeft(r, e, x, a.width) : x;
    drawTransformedImage(r, pic, e.imageFlipH, e.imageFlipV, left, r.page.cursorY, a.width,
                         a.height, e.imageRotationDeg);
    addLink(r, a, left, r.page.cursorY, a.width, a.height);
    return e.anchored ? 0 : a.width;
}

// A shape atom at `x`, placed as a picture is, with its link. Returns how far it moves the
// line on.
double drawShapeAtom(renderer& r, const atom& a, double x) {
    const atomExtra& e = a.extra();
    const double left = e.anchored ? anchoredLeft(r, e, x, a.width) : x;
    drawAtomShape(r, a, left, r.page.cursorY);
    addLink(r, a, left, r.page.cursorY, a.width, a.height);
    return e.anchored ? 0 : a.width;
}

}  // namespace

void drawAtomShape(renderer& r, const atom& a, double x, double y) {
    const atomExtra& e = a.extra();
    if (!e.shape) return;
    const double k = e.shapeScale;
    if (!(k > 0 && k < 1)) return drawVMLShape(r, *e.shape, x, y, a.width, a.height);
    r.pdf.stretch(k, k, x, y);
    const scopeExit unstretch([&r] { r.pdf.endRotation(); });
    // What is drawn inside no longer lands where its page coordinates say.
    const saved shrunk(r.drawing.shapeRotations, r.drawing.shapeRotations + 1);
    drawVMLShape(r, *e.shape, x, y, a.width / k, a.height / k);
}

namespace {

// The tab atom `i` of a line that begins at `lineX`, at `x`: its leader up to its stop.
// Returns the stop.
double drawTabAtom(renderer& r, std::span<const atom> atoms, std::size_t i, double x,
                   double lineX, double baseline, const rtlTabs& rtl) {
    tabJump jump;
    if (rtl.active) {
        jump = {x - lineX + rtl.advances[i], rtl.leaders[i]};
    } else {
        jump = tabJumpAt(r, atoms, i, x - lineX, r.page.marL - lineX);
    }
    const double to = lineX + jump.to;
    if (jump.leader != model::TabLeader::Unset && jump.leader != model::TabLeader::None) {
        drawTabLeader(r, jump.leader, x, to, baseline, r.opts.DefaultFontSize, *atoms[i].props);
    }
    return to;
}

// A bookmark's named anchor at `x`, and the page it is on. The page being drawn, which is not
// the last page while an earlier page is selected again (headers, footers and notes of the
// decoration pass).
void placeBookmark(renderer& r, const atom& a, double x, double baseline) {
    r.pdf.setX(x);
    r.pdf.setY(baseline - 0.8 * r.opts.DefaultFontSize);
    r.pdf.addAnchor(a.text);
    if (r.fields.bookmarkPages) (*r.fields.bookmarkPages)[a.text] = r.pdf.currentPage();
}

}  // namespace

void drawLineAtoms(renderer& r, std::span<const atom> atoms, double lineX, double lineH,
                   double baseline, double widen) {
    const rtlTabs rtl = r.para.paragraphRTL ? measureRtlTabs(r, atoms, widen) : rtlTabs{};
    lineX = drawLineStart(r, rtl, lineX, lineH, baseline);

    double x = lineX;
    // The last word drawn when it left its font applied and only spaces followed it: a next
    // word of the same run, key and fit factor needs nothing applied (applying is a function
    // of those three), which saves the work for nearly every word of a line.
    const atom* applied = nullptr;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const atom& a = atoms[i];
        if (a.kind != atomWord && a.kind != atomSpace) applied = nullptr;
        switch (a.kind) {
            case atomWord: {
                const bool same = applied != nullptr && applied->props == a.props &&
                                  applied->fontFamily == a.fontFamily &&
                                  applied->fitScale == a.fitScale;
                applied = drawWord(r, a, x, baseline, same) ? &a : nullptr;
                x += a.width;
                break;
            }
            case atomSpace:
                // Only a space of an underlined or struck run can carry a line: no call for
                // the others, which are most spaces.
                if (a.props->Underline || a.props->Strike || a.props->DStrike) {
                    drawSpaceDecorations(r, atoms, i, x, a.width + widen, baseline);
                }
                x += a.width + widen;
                break;
            case atomImage:
                x += drawImageAtom(r, a, x);
                break;
            case atomTab:
                x = drawTabAtom(r, atoms, i, x, lineX, baseline, rtl);
                break;
            case atomBookmark:
                placeBookmark(r, a, x, baseline);
                break;
            case atomPageMark:
                // The page being drawn, as for bookmarks.
                if (r.fields.fieldPages) {
                    (*r.fields.fieldPages)[a.text].push_back(r.pdf.currentPage());
                }
                break;
            case atomShape:
                x += drawShapeAtom(r, a, x);
                break;
            case atomMath:
                if (const auto& draw = a.extra().math.draw) {
                    // The equation's text takes its run's colour, not what the atom before
                    // it left in the writer.
                    r.pdf.setTextColor(runInk(r, *a.props));
                    draw(r, x, baseline);
                }
                x += a.width;
                break;
            case atomTwoLines:
                drawTwoLines(r, a, x, baseline, lineH);
                x += a.width;
                break;
            default:
                break;
        }
    }
}

}  // namespace tessaro::render
