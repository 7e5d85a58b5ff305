// Pictures: cropping to pixel bounds, relative and fitted sizes, flips and rotation, placement
// through the PDF writer (which takes the decoded pixels themselves, so no PNG is made here).
#include "render/image/images.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "render/scope_guard.h"

namespace tessaro::render {

namespace {

bool hasPixels(const image::Picture& pic) {
    return pic.Width > 0 && pic.Height > 0 &&
           pic.Rgba.size() ==
               static_cast<std::size_t>(pic.Width) * static_cast<std::size_t>(pic.Height) * 4;
}

// Pixels to cut for a percentage of a side, truncated and kept inside [0, side]: cuts of 100%
// and more stop at the side, so the rectangle below never leaves the picture.
int cutPixels(double pct, int side) {
    if (!(pct > 0)) return 0;
    const double px = std::trunc(std::min(pct, 100.0) * side / 100.0);
    return static_cast<int>(std::clamp(px, 0.0, static_cast<double>(side)));
}

// A new picture of the same size whose pixel (x, y) is the source's (W - 1 - x, y) when
// mirrored left to right and (x, H - 1 - y) when mirrored top to bottom (both: both).
PicturePtr remapped(const image::Picture& src, bool mirrorX, bool mirrorY) {
    const int w = src.Width, h = src.Height;
    auto out = std::make_shared<image::Picture>();
    out->Width = w;
    out->Height = h;
    out->Rgba.resize(src.Rgba.size());
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* from =
            src.Rgba.data() + static_cast<std::size_t>(mirrorY ? h - 1 - y : y) * row;
        std::uint8_t* to = out->Rgba.data() + static_cast<std::size_t>(y) * row;
        if (!mirrorX) {
            std::memcpy(to, from, row);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            std::memcpy(to + static_cast<std::size_t>(x) * 4,
                        from + static_cast<std::size_t>(w - 1 - x) * 4, 4);
        }
    }
    return out;
}

// The picture mirrored as asked, made once per pass and source picture.
PicturePtr mirroredOnce(renderer& r, const PicturePtr& pic, bool flipH, bool flipV) {
    if (!pic || (!flipH && !flipV) || !hasPixels(*pic)) return pic;
    mirroredPicture& entry = r.res.mirroredCache[{pic.get(), (flipH ? 1 : 0) | (flipV ? 2 : 0)}];
    if (entry.source != pic || !entry.mirrored) {
        entry.source = pic;
        entry.mirrored = remapped(*pic, flipH, flipV);
    }
    return entry.mirrored;
}

}  // namespace

PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right) {
    if (!pic || !hasPixels(*pic)) return pic;
    const int w = pic->Width, h = pic->Height;
    // At least one pixel each way, even when the cuts meet or cross.
    const int x0 = std::min(cutPixels(left, w), w - 1);
    const int y0 = std::min(cutPixels(top, h), h - 1);
    const int x1 = std::max(w - cutPixels(right, w), x0 + 1);
    const int y1 = std::max(h - cutPixels(bottom, h), y0 + 1);
    if (x0 == 0 && y0 == 0 && x1 == w && y1 == h) return pic;
    auto out = std::make_shared<image::Picture>();
    out->Width = x1 - x0;
    out->Height = y1 - y0;
    out->Rgba.resize(static_cast<std::size_t>(out->Width) * static_cast<std::size_t>(out->Height) *
                     4);
    const std::size_t rowBytes = static_cast<std::size_t>(out->Width) * 4;
    for (int y = y0; y < y1; ++y) {
        const std::size_t src = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                 static_cast<std::size_t>(x0)) *
                                4;
        std::memcpy(out->Rgba.data() + static_cast<std::size_t>(y - y0) * rowBytes,
                    pic->Rgba.data() + src, rowBytes);
    }
    return out;  // new pixels: the original JPEG bytes no longer describe them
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

PicturePtr flipImageH(const PicturePtr& pic) {
    if (!pic || !hasPixels(*pic)) return pic;
    return remapped(*pic, true, false);
}

PicturePtr flipImageV(const PicturePtr& pic) {
    if (!pic || !hasPixels(*pic)) return pic;
    return remapped(*pic, false, true);
}

void drawTransformedImage(renderer& r, const PicturePtr& pic, bool flipH, bool flipV, double x,
                          double y, double w, double h, double rotationDeg) {
    const PicturePtr shown = mirroredOnce(r, pic, flipH, flipV);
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
