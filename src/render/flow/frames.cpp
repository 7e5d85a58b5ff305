// Frames and floating objects: a framed paragraph is drawn in its own box at the frame's
// place, a floating picture or shape at its anchor; both may set the float band, and lines are
// narrowed beside it (lineBandAdjust), as they are beside floating tables.
#include "render/flow/frames.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "render/field_state.h"
#include "render/image/images.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {

namespace {

constexpr double kWrapGapPt = 6;  // kept between a wrapped object and the text beside it

// A frame whose text wraps: w:wrap not given, "auto", "around", "tight" or "through". "none"
// and "notBeside" keep the text off its sides only by where it is.
bool frameWraps(model::FrameWrap wrap) {
    using model::FrameWrap;
    return wrap == FrameWrap::Unset || wrap == FrameWrap::Auto || wrap == FrameWrap::Around ||
           wrap == FrameWrap::Tight || wrap == FrameWrap::Through;
}

bool sameFrame(const model::FrameInfo& a, const model::FrameInfo& b) {
    return a.WidthTwips == b.WidthTwips && a.HeightTwips == b.HeightTwips &&
           a.XTwips == b.XTwips && a.YTwips == b.YTwips && a.HAnchor == b.HAnchor &&
           a.VAnchor == b.VAnchor && a.XAlign == b.XAlign && a.YAlign == b.YAlign &&
           a.Wrap == b.Wrap && a.HRule == b.HRule;
}

// The width of the widest line of the paragraph filled into `avail` points, its first-line
// indent included: the width a frame without w:w takes. Lines are filled as the line breaker
// fills them, so the paragraph drawn at this width breaks where it would at `avail`. Building
// the atoms evaluates fields (and may queue a note): measuring leaves both as they were.
double widestLine(renderer& r, const model::Paragraph& p, double avail) {
    const saved queued(r.notes.pendingFootnotes);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    const auto atoms = runsToAtoms(r, p.Runs);
    double widest = 0;
    double used = p.IndentFirstLinePt > 0 ? p.IndentFirstLinePt : 0;
    bool joined = false;  // the atom before joins this one: no line breaks between them
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const atom& a = atoms[i];
        const bool inWord = std::exchange(joined, a.joinsNext);
        if (a.kind == atomBookmark) continue;
        if ((a.kind == atomImage || a.kind == atomShape) && a.extra().anchored) continue;
        if (a.kind == atomLineBreak || a.kind == atomPageBreak) {
            widest = std::max(widest, used);
            used = 0;
            continue;
        }
        if (inWord) {
            used += a.width;
            continue;
        }
        // A word written as several atoms wraps as a whole.
        double width = a.width;
        for (std::size_t k = i; atoms[k].joinsNext && k + 1 < atoms.size(); ++k)
            width += atoms[k + 1].width;
        if (used > 0 && used + width > avail) {
            widest = std::max(widest, used);
            used = 0;
            if (a.kind == atomSpace) continue;  // the space that wraps is dropped
        }
        used += a.width;
    }
    return std::max(widest, used);
}

// The width of a frame without w:w: its widest line plus the paragraph's indents, within the
// text box. A list paragraph (whose marker sets its own indent) takes the text box.
double autoFrameWidth(renderer& r, const model::Paragraph& p) {
    const double box = r.page.contentW;
    if (p.List) return box;
    const double lines = paragraphLineWidth(p, box);
    // A little slack, so that sums rounded in another order never wrap the widest line.
    constexpr double kSlackPt = 0.5;
    const double widest = widestLine(r, p, std::max(0.0, lines));
    return std::clamp(box - lines + widest + kSlackPt, 0.0, std::max(0.0, box));
}

// Draws the floating object's picture or shape into the box at (x, y). A picture key of
// processed pixels (":crop") is found among the pass's processed pictures, any other among the
// document's; a missing picture draws nothing.
void drawObject(renderer& r, const atom& a, double x, double y) {
    const atomExtra& e = a.extra();
    try {
        if (a.kind == atomImage) {
            const auto& table =
                e.imageID.find(":crop") != std::string::npos ? r.res.croppedCache : r.doc.Images;
            const auto it = table.find(e.imageID);
            if (it == table.end() || !it->second) return;
            drawTransformedImage(r, it->second, e.imageFlipH, e.imageFlipV, x, y, a.width,
                                 a.height, e.imageRotationDeg);
        } else if (e.shape) {
            drawVMLShape(r, *e.shape, x, y, a.width, a.height);
        }
    } catch (const Error& err) {
        r.dropped("floating object: " + std::string(err.what()));
    }
}

// drawObject beneath what the page already holds, and beneath what is drawn on it later (a
// header's watermark under the body text).
void drawBehindText(renderer& r, const atom& a, double x, double y) {
    r.pdf.beginBackground();
    const scopeExit toContent([&r] { r.pdf.endBackground(); });
    drawObject(r, a, x, y);
}

bool alignsRight(model::AnchorAlign alignH) {
    return alignH == model::AnchorAlign::Right || alignH == model::AnchorAlign::Outside;
}

// A stretch of one axis: where it starts and how long it is.
struct reach {
    double origin = 0;
    double length = 0;
};

bool oddPage(const renderer& r) { return r.pdf.currentPage() % 2 == 1; }

// The column an object is placed against: the text box of the paragraph it is anchored in
// (before that paragraph's indents) while the paragraph is in the column it began in, else
// the current text box.
reach columnReach(const renderer& r) {
    if (r.para.box && r.para.box->column == r.cols.colIdx) return {r.para.box->left, r.para.box->width};
    return {r.page.marL, r.page.contentW};
}

// The horizontal frame of reference named `from`. The inside margin is the left one on odd
// pages and the right one on even pages; the outside margin the other way round.
reach horizontalReach(const renderer& r, model::AnchorFrom from, double characterX) {
    using model::AnchorFrom;
    const double areaR = r.page.pageW - r.page.marR;
    const reach leftMargin{0, r.page.areaL};
    const reach rightMargin{areaR, r.page.marR};
    if (from == AnchorFrom::Page) return {0, r.page.pageW};
    if (from == AnchorFrom::Margin) return {r.page.areaL, areaR - r.page.areaL};
    if (from == AnchorFrom::LeftMargin) return leftMargin;
    if (from == AnchorFrom::RightMargin) return rightMargin;
    if (from == AnchorFrom::InsideMargin) return oddPage(r) ? leftMargin : rightMargin;
    if (from == AnchorFrom::OutsideMargin) return oddPage(r) ? rightMargin : leftMargin;
    if (from == AnchorFrom::Character) return {characterX, 0};
    return columnReach(r);
}

// The vertical frame of reference named `from`. The inside margin is the top one, the
// outside margin the bottom one; a line reaches one default line down from its top.
reach verticalReach(const renderer& r, model::AnchorFrom from, const anchorOrigin& at) {
    using model::AnchorFrom;
    const reach topMargin{0, r.page.marT};
    const reach bottomMargin{r.page.pageH - r.page.marB, r.page.marB};
    if (from == AnchorFrom::Page) return {0, r.page.pageH};
    if (from == AnchorFrom::Margin) return {r.page.marT, r.page.pageH - r.page.marT - r.page.marB};
    if (from == AnchorFrom::TopMargin || from == AnchorFrom::InsideMargin) return topMargin;
    if (from == AnchorFrom::BottomMargin || from == AnchorFrom::OutsideMargin) return bottomMargin;
    if (from == AnchorFrom::Line) return {at.lineTop, 1.2 * r.opts.DefaultFontSize};
    return {at.paragraphTop, 0};
}

// Where an object of `size` starts within `ref`: at its start ("left", "top"), its end
// ("right", "bottom"), its middle ("center"), else `offset` from its start. `inside` and
// `outside` arrive already turned into the start or the end.
double alignedStart(const reach& ref, model::AnchorAlign align, double size, double offset) {
    using model::AnchorAlign;
    if (align == AnchorAlign::Left || align == AnchorAlign::Top) return ref.origin;
    if (align == AnchorAlign::Right || align == AnchorAlign::Bottom)
        return ref.origin + ref.length - size;
    if (align == AnchorAlign::Center) return ref.origin + (ref.length - size) / 2;
    return ref.origin + offset;
}

// The side a wrapped object at x..x + w takes against the column: the text goes where its
// wrap text sends it, else to the wider side (one side only: the lines are not split around
// the object).
std::string bandSide(const renderer& r, model::WrapSide wrapText, double x, double w) {
    if (wrapText == model::WrapSide::Left) return "right";
    if (wrapText == model::WrapSide::Right) return "left";
    const reach column = columnReach(r);
    const double roomLeft = x - column.origin;
    const double roomRight = column.origin + column.length - (x + w);
    return roomRight >= roomLeft ? "left" : "right";
}

// The band follows the object's wrap polygon (placed at x, y) instead of its box.
void wrapAroundPolygon(renderer& r, floatWrapBand& band, const atom& a, double x, double y) {
    const auto& points = a.extra().anchorWrapPolygon;
    if (points.size() > limits::kMaxWrapPolygonVertices)
        r.clamped("wrap polygon of more than " + std::to_string(limits::kMaxWrapPolygonVertices) +
                  " vertices: wrapped around its box");
    wrapOutline outline = buildWrapPolygon(points, x, y, a.width, a.height);
    band.polygon = std::move(outline.vertices);
    band.polyMinY = outline.minY;
    band.polyMaxY = outline.maxY;
}

}  // namespace

bool placedByReference(const atom& a) {
    if (a.kind != atomImage && a.kind != atomShape) return false;
    const atomExtra& e = a.extra();
    return e.anchored && !e.anchorSimplePosUsed &&
           (e.anchorRelFromH != model::AnchorFrom::Unset ||
            e.anchorRelFromV != model::AnchorFrom::Unset);
}

bool placedBeforeLines(const atom& a) {
    return placedByReference(a) && a.extra().anchorRelFromV != model::AnchorFrom::Line &&
           a.extra().anchorRelFromH != model::AnchorFrom::Character;
}

pdf::Point resolveAnchorPlace(const renderer& r, const atom& a, const anchorOrigin& at) {
    const atomExtra& e = a.extra();
    const bool odd = oddPage(r);
    using model::AnchorAlign;
    AnchorAlign alignH = e.anchorAlignH;
    if (alignH == AnchorAlign::Inside) alignH = odd ? AnchorAlign::Left : AnchorAlign::Right;
    if (alignH == AnchorAlign::Outside) alignH = odd ? AnchorAlign::Right : AnchorAlign::Left;
    AnchorAlign alignV = e.anchorAlignV;
    if (alignV == AnchorAlign::Inside) alignV = AnchorAlign::Top;
    if (alignV == AnchorAlign::Outside) alignV = AnchorAlign::Bottom;
    return {alignedStart(horizontalReach(r, e.anchorRelFromH, at.characterX), alignH, a.width,
                         e.anchorOffsetXPt),
            alignedStart(verticalReach(r, e.anchorRelFromV, at), alignV, a.height,
                         e.anchorOffsetYPt)};
}

void placeAnchoredObject(renderer& r, const atom& a, const anchorOrigin& at) {
    if (!(a.width > 0) || !(a.height > 0)) return;
    const atomExtra& e = a.extra();
    const pdf::Point place = resolveAnchorPlace(r, a, at);
    const double x = place.X, y = place.Y;
    using model::WrapKind;
    const WrapKind wrap = e.anchorWrap;
    if (wrap == WrapKind::Behind) {
        drawBehindText(r, a, x, y);
        return;
    }
    drawObject(r, a, x, y);

    const bool beside =
        wrap == WrapKind::Square || wrap == WrapKind::Tight || wrap == WrapKind::Through;
    if (!beside && wrap != WrapKind::TopAndBottom) return;  // the text runs over it
    // An object above the text still to come keeps the band of one beside it.
    if (!(y + a.height > r.page.cursorY)) return;
    floatWrapBand band;
    band.leftX = x;
    band.rightX = x + a.width;
    band.topY = y;
    band.bottomY = y + a.height;
    band.side = beside ? bandSide(r, e.anchorWrapText, x, a.width) : "both";
    band.gapPt = kWrapGapPt;
    if (wrap == WrapKind::Tight || wrap == WrapKind::Through)
        wrapAroundPolygon(r, band, a, x, y);
    r.para.floatBand = std::move(band);
}

double resolveFrameX(const renderer& r, const model::FrameInfo& frame, double w) {
    double origin = r.page.marL;
    double span = r.page.pageW - r.page.marL - r.page.marR;
    using model::AnchorAlign, model::FrameAnchor;
    if (frame.HAnchor == FrameAnchor::Page) {
        origin = 0;
        span = r.page.pageW;
    } else if (frame.HAnchor == FrameAnchor::Text) {
        span = r.page.contentW;
    }
    const AnchorAlign align = frame.XAlign;
    if (align == AnchorAlign::Left || align == AnchorAlign::Inside) return origin;
    if (align == AnchorAlign::Right || align == AnchorAlign::Outside) return origin + span - w;
    if (align == AnchorAlign::Center) return origin + (span - w) / 2;
    return origin + frame.XTwips / 20.0;
}

double resolveFrameY(const renderer& r, const model::FrameInfo& frame) {
    // A frame that states no vertical place at all (a text frame of a template, a footer's
    // frame) stays where its paragraph is, rather than going to the top edge of the page.
    using model::AnchorAlign, model::FrameAnchor;
    if (frame.VAnchor == FrameAnchor::Unset && frame.YAlign == AnchorAlign::Offset &&
        frame.YTwips == 0)
        return r.page.cursorY;
    double origin = 0;
    double span = r.page.pageH;
    if (frame.VAnchor == FrameAnchor::Text) {
        origin = r.page.cursorY;
        span = r.page.pageH - r.page.cursorY - r.page.marB;
    } else if (frame.VAnchor == FrameAnchor::Margin) {
        origin = r.page.marT;
        span = r.page.pageH - r.page.marT - r.page.marB;
    }
    const double h = frame.HeightTwips / 20.0;
    const AnchorAlign align = frame.YAlign;
    if (align == AnchorAlign::Top || align == AnchorAlign::Inside) return origin;
    if (align == AnchorAlign::Bottom || align == AnchorAlign::Outside) return origin + span - h;
    if (align == AnchorAlign::Center) return origin + (span - h) / 2;
    return origin + frame.YTwips / 20.0;
}

void drawFrame(renderer& r, const model::Paragraph& p) {
    const model::FrameInfo& frame = *p.Frame;
    // A copy: a text box drawn inside the frame may draw frames of its own.
    const std::optional<frameGroup> last = r.para.lastFrame;
    const bool joins = last && sameFrame(last->frame, frame) &&
                       last->page == r.pdf.currentPage() && last->flowY == r.page.cursorY &&
                       last->flowX == r.page.marL;
    double width = frame.WidthTwips / 20.0;
    if (!(width > 0)) {
        // As wide as its text, and at least as wide as the frame's paragraphs above it.
        width = autoFrameWidth(r, p);
        if (joins) width = std::min(std::max(width, last->rightX - last->leftX), r.page.contentW);
    }
    const double x = resolveFrameX(r, frame, width);
    const double y = joins ? last->bottomY : resolveFrameY(r, frame);

    double bottom = y;
    {
        const saved left(r.page.marL, x);
        const saved right(r.page.marR);
        const saved box(r.page.contentW, width);
        const saved cursor(r.page.cursorY, y);
        const saved noBreak(r.page.noPageBreak, true);
        // The frame is a box of its own: the body's wrapped objects do not narrow its lines.
        const saved band(r.para.floatBand, std::nullopt);
        model::Paragraph flowing = p;
        flowing.Frame.reset();
        drawParagraph(r, flowing);
        bottom = r.page.cursorY;
    }

    frameGroup group;
    group.frame = frame;
    group.page = r.pdf.currentPage();
    group.flowY = r.page.cursorY;
    group.flowX = r.page.marL;
    group.leftX = joins ? std::min(last->leftX, x) : x;
    group.rightX = joins ? std::max(last->rightX, x + width) : x + width;
    group.topY = joins ? last->topY : y;
    group.bottomY = bottom;
    r.para.lastFrame = group;

    if (!frameWraps(frame.Wrap)) return;
    double bandBottom = bottom;
    if (y >= bandBottom) {
        const double h = frame.HeightTwips / 20.0;
        bandBottom = y + (h > 0 ? h : 1.6 * r.opts.DefaultFontSize);
    }
    floatWrapBand band;
    band.leftX = group.leftX;
    band.rightX = group.rightX;
    band.topY = group.topY;
    band.bottomY = bandBottom;
    band.side = alignsRight(frame.XAlign) ? "right" : "left";
    band.gapPt = kWrapGapPt;
    r.para.floatBand = std::move(band);
}

void drawFloatingShapeBehind(renderer& r, const atom& a) {
    if (!(a.width > 0) || !(a.height > 0)) return;
    const atomExtra& e = a.extra();
    double x = 0, y = 0;
    if (e.anchorSimplePosUsed) {
        x = e.anchorSimplePosXPt;
        y = e.anchorSimplePosYPt;
    } else {
        y = r.page.cursorY + e.anchorOffsetYPt;
        const model::AnchorAlign align = e.anchorAlignH;
        if (align == model::AnchorAlign::Left || align == model::AnchorAlign::Inside) {
            x = r.page.marL;
        } else if (alignsRight(align)) {
            x = r.page.marL + r.page.contentW - a.width;
        } else if (align == model::AnchorAlign::Center) {
            x = r.page.marL + (r.page.contentW - a.width) / 2;
        } else {
            x = r.page.marL + e.anchorOffsetXPt;
        }
    }
    if (e.anchorWrap == model::WrapKind::Behind) {
        drawBehindText(r, a, x, y);
    } else {
        drawObject(r, a, x, y);
    }
}

void drawFloatingShapeWithWrap(renderer& r, const atom& a) {
    if (!(a.width > 0) || !(a.height > 0)) return;
    const atomExtra& e = a.extra();
    const auto& previous = r.para.floatBand;
    std::string side = alignsRight(e.anchorAlignH) ? "right" : "left";
    double x = 0;
    double y = r.page.cursorY;
    // The band starts at the object's top, or where the band it goes below started: the lines
    // beside that object are still to be kept off it.
    double top = y;
    if (previous && previous->bottomY > y) {
        y = previous->bottomY;
        top = std::min(previous->topY, y);
    }
    if (e.anchorSimplePosUsed) {
        x = e.anchorSimplePosXPt;
        y = top = e.anchorSimplePosYPt;
        side = x + a.width / 2 > r.page.marL + r.page.contentW / 2 ? "right" : "left";
    } else {
        x = (side == "right" ? r.page.marL + r.page.contentW - a.width : r.page.marL) +
            e.anchorOffsetXPt;
    }
    drawObject(r, a, x, y);

    floatWrapBand band;
    band.leftX = x;
    band.rightX = x + a.width;
    band.topY = top;
    band.bottomY = y + a.height;
    band.side = std::move(side);
    band.gapPt = kWrapGapPt;
    if (e.anchorWrap == model::WrapKind::Tight) wrapAroundPolygon(r, band, a, x, y);
    r.para.floatBand = std::move(band);
}

wrapOutline buildWrapPolygon(const std::vector<model::WrapPathPoint>& points, double x, double y,
                             double w, double h) {
    wrapOutline out;
    if (points.size() < 3 || points.size() > limits::kMaxWrapPolygonVertices || !(w > 0) ||
        !(h > 0)) {
        return out;
    }
    double sx = 21600, sy = 21600;
    for (const auto& p : points) {
        sx = std::max(sx, static_cast<double>(p.X));
        sy = std::max(sy, static_cast<double>(p.Y));
    }
    out.vertices.reserve(points.size());
    for (const auto& p : points) {
        const polyVertex v{x + p.X / sx * w, y + p.Y / sy * h};
        out.minY = out.vertices.empty() ? v.y : std::min(out.minY, v.y);
        out.maxY = out.vertices.empty() ? v.y : std::max(out.maxY, v.y);
        out.vertices.push_back(v);
    }
    return out;
}

scanHit polygonScanline(const std::vector<polyVertex>& v, double minY, double maxY, double y) {
    scanHit out;
    if (y < minY || y > maxY) return out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const polyVertex& a = v[i];
        const polyVertex& b = v[(i + 1) % v.size()];
        if (a.y == b.y) continue;
        const polyVertex& lo = a.y < b.y ? a : b;
        const polyVertex& hi = a.y < b.y ? b : a;
        if (!(lo.y <= y && y < hi.y)) continue;
        const double cx = lo.x + (y - lo.y) / (hi.y - lo.y) * (hi.x - lo.x);
        out.minX = out.hit ? std::min(out.minX, cx) : cx;
        out.maxX = out.hit ? std::max(out.maxX, cx) : cx;
        out.hit = true;
    }
    return out;
}

bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w) {
    const auto& band = r.para.floatBand;
    if (!band || y >= band->bottomY) return {};
    // The line reaches one default line down from y; one that ends above the object's top is
    // not beside it (an object placed further down the page).
    const double lineH = std::max(0.0, 1.2 * r.opts.DefaultFontSize);
    if (y + lineH <= band->topY) return {};
    double left = band->leftX, right = band->rightX;
    if (band->polygon.size() >= 3) {
        // The widest crossing from the line's top down to one default line below it.
        scanHit all;
        for (int i = 0; i <= 4; ++i) {
            const scanHit h = polygonScanline(band->polygon, band->polyMinY, band->polyMaxY,
                                              y + i * 0.25 * lineH);
            if (!h.hit) continue;
            all.minX = all.hit ? std::min(all.minX, h.minX) : h.minX;
            all.maxX = all.hit ? std::max(all.maxX, h.maxX) : h.maxX;
            all.hit = true;
        }
        if (!all.hit) return {true, x, w};
        left = all.minX;
        right = all.maxX;
    }
    if (band->side == "both") return {true, x, 0};
    if (band->side == "left") {
        const double edge = right + band->gapPt;
        if (x >= edge) return {true, x, w};
        if (w <= edge - x) return {true, x, 0};
        return {true, edge, w - (edge - x)};
    }
    if (band->side == "right") {
        const double limit = left - band->gapPt;
        if (x + w > limit) return {true, x, std::max(0.0, limit - x)};
    }
    return {true, x, w};
}

}  // namespace tessaro::render
