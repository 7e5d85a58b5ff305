// Pictures: cropping to pixel bounds, colour effects, relative and fitted sizes, flips and
// rotation, placement through the PDF writer (which takes the decoded pixels themselves).
#include "render/image/images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "render/scope_guard.h"

namespace tessaro::render {

namespace {

// Pixels to cut for a percentage of a side, kept inside [0, side].
int cutPixels(double pct, int side) {
    if (!(pct > 0)) return 0;
    const double px = std::floor(side * pct / 100.0);
    return static_cast<int>(std::clamp(px, 0.0, static_cast<double>(side)));
}

}  // namespace

PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right) {
    if (!pic || pic->Width <= 0 || pic->Height <= 0) return pic;
    const int w = pic->Width, h = pic->Height;
    int x0 = cutPixels(left, w);
    int x1 = w - cutPixels(right, w);
    int y0 = cutPixels(top, h);
    int y1 = h - cutPixels(bottom, h);
    // At least one pixel each way, even when the cuts meet or cross.
    x0 = std::min(x0, w - 1);
    y0 = std::min(y0, h - 1);
    x1 = std::max(x1, x0 + 1);
    y1 = std::max(y1, y0 + 1);
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return pic;
    if (pic->Rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return pic;  // the writer refuses a picture of the wrong size with its own error
    }
    auto out = std::make_shared<image::Picture>();
    out->Width = x1 - x0;
    out->Height = y1 - y0;
    out->Rgba.resize(static_cast<std::size_t>(out->Width) * out->Height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(out->Width) * 4;
    for (int y = y0; y < y1; ++y) {
        const std::size_t src = (static_cast<std::size_t>(y) * w + x0) * 4;
        std::memcpy(out->Rgba.data() + static_cast<std::size_t>(y - y0) * rowBytes,
                    pic->Rgba.data() + src, rowBytes);
    }
    return out;  // new pixels: the original JPEG bytes no longer describe them
}

PicturePtr applyImageEffects(const PicturePtr& pic, const std::vector<model::ImageEffect>&) {
    // Colour effects belong to the drawing stage; until it lands the pixels stay as they are.
    return pic;
}

double resolvePctSize(const renderer& r, std::uint32_t pct, const std::string& relativeFrom,
                      bool horizontal) {
    if (pct == 0) return 0;
    double ref = 0;
    if (relativeFrom == "margin" || relativeFrom == "insideMargin" ||
        relativeFrom == "outsideMargin") {
        ref = horizontal ? r.page.contentW : r.page.pageH - r.page.marT - r.page.marB;
    } else if (relativeFrom == "topMargin") {
        ref = r.page.marT;
    } else if (relativeFrom == "leftMargin") {
        ref = r.page.marL;
    } else if (relativeFrom == "rightMargin") {
        ref = r.page.marR;
    } else if (relativeFrom == "bottomMargin") {
        ref = r.page.marB;
    } else {
        ref = horizontal ? r.page.pageW : r.page.pageH;
    }
    return pct / 100000.0 * ref;
}

SizePt fitImage(const renderer& r, const image::Picture& pic) {
    SizePt s{pic.Width * 72.0 / 96.0, pic.Height * 72.0 / 96.0};
    if (s.w > r.page.contentW && r.page.contentW > 0) {
        s.h *= r.page.contentW / s.w;
        s.w = r.page.contentW;
    }
    return s;
}

namespace {

PicturePtr mirrored(const PicturePtr& pic, bool flipH, bool flipV) {
    if (!pic || (!flipH && !flipV)) return pic;
    const int w = pic->Width, h = pic->Height;
    if (w <= 0 || h <= 0 ||
        pic->Rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        return pic;
    }
    auto out = std::make_shared<image::Picture>();
    out->Width = w;
    out->Height = h;
    out->Rgba.resize(pic->Rgba.size());
    for (int y = 0; y < h; ++y) {
        const int sy = flipV ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            const int sx = flipH ? w - 1 - x : x;
            std::memcpy(&out->Rgba[(static_cast<std::size_t>(y) * w + x) * 4],
                        &pic->Rgba[(static_cast<std::size_t>(sy) * w + sx) * 4], 4);
        }
    }
    return out;
}

}  // namespace

void drawTransformedImage(renderer& r, const PicturePtr& pic, bool flipH, bool flipV, double x,
                          double y, double w, double h, double rotationDeg) {
    const PicturePtr shown = mirrored(pic, flipH, flipV);
    if (rotationDeg == 0 || !std::isfinite(rotationDeg)) {
        drawImage(r, shown, x, y, w, h);
        return;
    }
    // The document's angle turns clockwise; the writer's positive angles turn counter-clockwise.
    r.pdf.rotate(-rotationDeg, x + w / 2, y + h / 2);
    const scopeExit unrotate([&r] { r.pdf.endRotation(); });
    drawImage(r, shown, x, y, w, h);
}

void drawImage(renderer& r, const PicturePtr& pic, double x, double y, double w, double h) {
    if (!pic) throw Error("no picture");
    r.pdf.image(pic, x, y, w, h);
}

}  // namespace tessaro::render
