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
#include "render/fields/field_state.h"
#include "render/image/images.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {

namespace {

constexpr double kWrapGapPt = 6;  // kept between a wrapped object and the text beside it

// A frame whose text wraps: w:wrap not given, "auto", "around", "tight" or "through". "none"
// and "notBeside" keep the text off its sides only by where it is.
bool frameWraps(const std::string& wrap) {
    return wrap.empty() || wrap == "auto" || wrap == "around" || wrap == "tight" ||
           wrap == "through";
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
// the atoms evaluates fields and queues notes: measuring leaves both as they were.
double widestLine(renderer& r, const model::Paragraph& p, double avail) {
    const saved queued(r.notes.pendingFootnotes);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    const auto atoms = runsToAtoms(r, p.Runs);
    double widest = 0;
    double used = p.IndentFirstLinePt > 0 ? p.IndentFirstLinePt : 0;
    for (const atom& a : atoms) {
        if (a.kind == atomBookmark) continue;
        if ((a.kind == atomImage || a.kind == atomShape) && a.extra().anchored) continue;
        if (a.kind == atomLineBreak || a.kind == atomPageBreak) {
            widest = std::max(widest, used);
            used = 0;
            continue;
        }
        if (used > 0 && used + a.width > avail) {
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

bool alignsRight(const std::string& alignH) { return alignH == "right" || alignH == "outside"; }

}  // namespace

double resolveFrameX(const renderer& r, const model::FrameInfo& frame, double w) {
    double origin = r.page.marL;
    double span = r.page.pageW - r.page.marL - r.page.marR;
    if (frame.HAnchor == "page") {
        origin = 0;
        span = r.page.pageW;
    } else if (frame.HAnchor == "text") {
        span = r.page.contentW;
    }
    const std::string& align = frame.XAlign;
    if (align == "left" || align == "inside") return origin;
    if (align == "right" || align == "outside") return origin + span - w;
    if (align == "center") return origin + (span - w) / 2;
    return origin + frame.XTwips / 20.0;
}

double resolveFrameY(const renderer& r, const model::FrameInfo& frame) {
    // A frame that states no vertical place at all (a text frame of a template, a footer's
    // frame) stays where its paragraph is, rather than going to the top edge of the page.
    if (frame.VAnchor.empty() && frame.YAlign.empty() && frame.YTwips == 0) return r.page.cursorY;
    double origin = 0;
    double span = r.page.pageH;
    if (frame.VAnchor == "text") {
        origin = r.page.cursorY;
        span = r.page.pageH - r.page.cursorY - r.page.marB;
    } else if (frame.VAnchor == "margin") {
        origin = r.page.marT;
        span = r.page.pageH - r.page.marT - r.page.marB;
    }
    const double h = frame.HeightTwips / 20.0;
    const std::string& align = frame.YAlign;
    if (align == "top" || align == "inside") return origin;
    if (align == "bottom" || align == "outside") return origin + span - h;
    if (align == "center") return origin + (span - h) / 2;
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
        const std::string& align = e.anchorAlignH;
        if (align == "left" || align == "inside") {
            x = r.page.marL;
        } else if (alignsRight(align)) {
            x = r.page.marL + r.page.contentW - a.width;
        } else if (align == "center") {
            x = r.page.marL + (r.page.contentW - a.width) / 2;
        } else {
            x = r.page.marL + e.anchorOffsetXPt;
        }
    }
    if (e.anchorWrap != "behind") {
        drawObject(r, a, x, y);
        return;
    }
    // Behind the text: beneath what the page already holds, and beneath what is drawn on it
    // later (a header's watermark under the body text).
    r.pdf.beginBackground();
    const scopeExit toContent([&r] { r.pdf.endBackground(); });
    drawObject(r, a, x, y);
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
    if (e.anchorWrap == "tight") {
        wrapOutline outline = buildWrapPolygon(e.anchorWrapPolygon, x, y, a.width, a.height);
        band.polygon = std::move(outline.vertices);
        band.polyMinY = outline.minY;
        band.polyMaxY = outline.maxY;
    }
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
