// Frames and floating objects: a framed paragraph flows as an ordinary one, and a floating
// object is drawn at its offsets from the current line. Lines are narrowed beside the float
// band (lineBandAdjust), which floating tables set.
#include "render/flow/frames.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "render/image/images.h"
#include "render/layout.h"
#include "render/shapes/shapes.h"

namespace tessaro::render {

void drawFrame(renderer& r, const model::Paragraph& p) {
    model::Paragraph flowing = p;
    flowing.Frame.reset();
    drawParagraph(r, flowing);
}

namespace {

void drawFloating(renderer& r, const atom& a) {
    const atomExtra& e = a.extra();
    const double x = r.page.marL + e.anchorOffsetXPt;
    const double y = r.page.cursorY + e.anchorOffsetYPt;
    try {
        if (a.kind == atomShape && e.shape) {
            drawVMLShape(r, *e.shape, x, y, a.width, a.height);
            return;
        }
        const auto& table =
            e.imageID.find(":crop") != std::string::npos ? r.res.croppedCache : r.doc.Images;
        const auto it = table.find(e.imageID);
        if (it == table.end() || !it->second) return;
        drawTransformedImage(r, it->second, e.imageFlipH, e.imageFlipV, x, y, a.width, a.height,
                             e.imageRotationDeg);
    } catch (const Error& err) {
        r.log("floating object: " + std::string(err.what()));
    }
}

}  // namespace

void drawFloatingShapeBehind(renderer& r, const atom& a) { drawFloating(r, a); }
void drawFloatingShapeWithWrap(renderer& r, const atom& a) { drawFloating(r, a); }

namespace {

// The smallest and largest x at which the polygon's non-horizontal edges cross height y.
struct scanHit {
    bool hit = false;
    double minX = 0, maxX = 0;
};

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
        const double x = lo.x + (y - lo.y) / (hi.y - lo.y) * (hi.x - lo.x);
        out.minX = out.hit ? std::min(out.minX, x) : x;
        out.maxX = out.hit ? std::max(out.maxX, x) : x;
        out.hit = true;
    }
    return out;
}

}  // namespace

bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w) {
    const auto& band = r.para.floatBand;
    if (!band || y >= band->bottomY) return {};
    double left = band->leftX, right = band->rightX;
    if (band->polygon.size() >= 3) {
        // The widest crossing from the line's top down to one default line below it.
        scanHit all;
        for (int i = 0; i <= 4; ++i) {
            const scanHit h = polygonScanline(band->polygon, band->polyMinY, band->polyMaxY,
                                              y + i * 0.25 * 1.2 * r.opts.DefaultFontSize);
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
