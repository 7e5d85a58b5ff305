// Frames and floating objects without wrapping: a framed paragraph flows as an ordinary one,
// and a floating object is drawn at its offsets from the current line with no text wrapped
// around it.
#include "render/flow/frames.h"

#include <string>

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
bandAdjust lineBandAdjust(const renderer&, double, double, double) { return {}; }

}  // namespace tessaro::render
