// Pictures: cropping to pixel bounds, relative and fitted sizes, flips and rotation, placement
// through the PDF writer (which takes the decoded pixels themselves, so no PNG is made here).
#include "render/image/images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/image/image.h"
#include "render/picture_store.h"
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

// The picture mirrored as asked, made once per conversion and source picture from its pixels
// (decoded for it when the source has none). Null, with the reason in `why`, when the pixels
// cannot be had.
PicturePtr mirroredOnce(renderer& r, const PicturePtr& pic, bool flipH, bool flipV,
                        std::string& why) {
    if (!pic || (!flipH && !flipV)) return pic;
    const PicturePtr pixels = r.res.pictures->pixels(pic, why);
    if (!pixels) return nullptr;
    const int flips = (flipH ? 1 : 0) | (flipV ? 2 : 0);
    return r.res.pictures->derived(pixels, fmt::format("mirrored {}", flips), pixels->Width,
                                   pixels->Height,
                                   [&] { return remapped(*pixels, flipH, flipV); }, why);
}

// The outline drawn where a picture that cannot be shown would stand, with a log line; the
// picture counts as dropped.
void drawPlaceholder(renderer& r, const std::string& why, double x, double y, double w,
                     double h) {
    r.dropped("picture not drawn: " + why);
    r.pdf.setStrokeColor(pdf::Rgb{0x88, 0x88, 0x88});
    r.pdf.setLineWidth(0.5);
    r.pdf.rect(x, y, w, h, pdf::Paint::Stroke);
}

}  // namespace

namespace {

// The rectangle left by the cuts (see cropImage): x0, y0, x1, y1.
std::array<int, 4> keptRect(int w, int h, double top, double bottom, double left, double right) {
    // At least one pixel each way, even when the cuts meet or cross.
    const int x0 = std::min(cutPixels(left, w), w - 1);
    const int y0 = std::min(cutPixels(top, h), h - 1);
    const int x1 = std::max(w - cutPixels(right, w), x0 + 1);
    const int y1 = std::max(h - cutPixels(bottom, h), y0 + 1);
    return {x0, y0, x1, y1};
}

}  // namespace

PicturePtr copyRect(const image::Picture& src, int x0, int y0, int w, int h) {
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > src.Width || y0 + h > src.Height ||
        !hasPixels(src))
        throw Error("crop lies outside the picture");
    auto out = std::make_shared<image::Picture>();
    out->Width = w;
    out->Height = h;
    out->Rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        const std::size_t from = (static_cast<std::size_t>(y0 + y) * std::size_t(src.Width) +
                                  static_cast<std::size_t>(x0)) *
                                 4;
        std::memcpy(out->Rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    src.Rgba.data() + from, rowBytes);
    }
    return out;  // new pixels: the original JPEG bytes no longer describe them
}

PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right) {
    if (!pic || !hasPixels(*pic)) return pic;
    const auto [x0, y0, x1, y1] = keptRect(pic->Width, pic->Height, top, bottom, left, right);
    if (x0 == 0 && y0 == 0 && x1 == pic->Width && y1 == pic->Height) return pic;
    return copyRect(*pic, x0, y0, x1 - x0, y1 - y0);
}

PicturePtr cropView(const PicturePtr& pic, double top, double bottom, double left, double right) {
    if (!pic || pic->Width <= 0 || pic->Height <= 0) return pic;
    const auto [x0, y0, x1, y1] = keptRect(pic->Width, pic->Height, top, bottom, left, right);
    if (x0 == 0 && y0 == 0 && x1 == pic->Width && y1 == pic->Height) return pic;
    auto out = std::make_shared<image::Picture>();
    out->Width = x1 - x0;
    out->Height = y1 - y0;
    out->CropOf = pic;
    out->CropLeft = x0;
    out->CropTop = y0;
    return out;
}

double resolvePctSize(const renderer& r, std::uint32_t pct, model::AnchorFrom relativeFrom,
                      bool horizontal) {
    using model::AnchorFrom;
    if (pct == 0) return 0;
    double ref = 0;
    if (relativeFrom == AnchorFrom::Margin || relativeFrom == AnchorFrom::InsideMargin ||
        relativeFrom == AnchorFrom::OutsideMargin) {
        ref = horizontal ? r.page.contentW : r.page.pageH - r.page.marT - r.page.marB;
    } else if (relativeFrom == AnchorFrom::TopMargin) {
        ref = r.page.marT;
    } else if (relativeFrom == AnchorFrom::LeftMargin) {
        ref = r.page.marL;
    } else if (relativeFrom == AnchorFrom::RightMargin) {
        ref = r.page.marR;
    } else if (relativeFrom == AnchorFrom::BottomMargin) {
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
    if (!pic) throw Error("no picture");
    const bool rotated = rotationDeg != 0 && std::isfinite(rotationDeg);
    // The document's angle turns clockwise; the writer's positive angles turn counter-clockwise.
    if (rotated) r.pdf.rotate(-rotationDeg, x + w / 2, y + h / 2);
    const scopeExit unrotate([&r, rotated] {
        if (rotated) r.pdf.endRotation();
    });
    std::string why;
    const PicturePtr mirrored = mirroredOnce(r, pic, flipH, flipV, why);
    if (!mirrored) {
        drawPlaceholder(r, why, x, y, w, h);
        return;
    }
    drawImage(r, mirrored, x, y, w, h);
}

void drawImage(renderer& r, const PicturePtr& pic, double x, double y, double w, double h) {
    if (!pic) throw Error("no picture");
    std::string why;
    if (const PicturePtr& whole = pic->CropOf) {
        // The whole picture, scaled so that the kept rectangle fills the box, clipped to it.
        const double sx = w / pic->Width;
        const double sy = h / pic->Height;
        const double wholeW = whole->Width * sx;
        const double wholeH = whole->Height * sy;
        const PicturePtr shown = r.res.pictures->shown(whole, wholeW, wholeH, why);
        if (!shown) {
            drawPlaceholder(r, why, x, y, w, h);
            return;
        }
        const pdf::Point box[] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        r.pdf.beginClip(box);
        const scopeExit unclip([&r] { r.pdf.endClip(); });
        r.pdf.image(shown, x - pic->CropLeft * sx, y - pic->CropTop * sy, wholeW, wholeH);
        return;
    }
    const PicturePtr shown = r.res.pictures->shown(pic, w, h, why);
    if (!shown) {
        drawPlaceholder(r, why, x, y, w, h);
        return;
    }
    r.pdf.image(shown, x, y, w, h);
}

}  // namespace tessaro::render
