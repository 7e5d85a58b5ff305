// Pictures on the page: cropping, colour effects, relative and fitted sizes, flips, rotation
// and placement.
//
// The document's pictures are read but not decoded (image::probe); r.res.pictures decodes
// them when they are drawn or processed, against the conversion's pixel budget. The document's
// pictures are never changed: every operation that changes pixels makes a new picture without
// the source's JPEG bytes. Processing is made once per conversion and kind of processing: the
// layout keeps cropped and recoloured pictures in r.res.croppedCache under a key naming the
// whole processing (made through r.res.pictures), and drawTransformedImage has mirrored ones
// made by r.res.pictures, so measuring a paragraph again, or drawing one picture on many pages,
// reuses the pixels (and lets the writer embed them once).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/image/image_effects.h"
#include "render/renderer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// What is left after cutting the given percentages of the width or height from each side:
// the kept rectangle runs from trunc(left% of W) to W - trunc(right% of W) (likewise for the
// height), is clipped into the picture and keeps at least one pixel each way, so cuts of 100%
// and more, or cuts that meet, leave one pixel row or column. Percentages that are negative or
// not numbers cut nothing. The picture itself when nothing is cut or it has no usable pixels.
PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right);

// The same rectangle as cropImage keeps, as a picture without pixels that shows it
// (image::Picture::CropOf): drawImage places and clips the source, which needs no pixels of
// its own (JPEG data stays embedded as it is). The picture itself when nothing is cut or it
// has no size.
PicturePtr cropView(const PicturePtr& pic, double top, double bottom, double left, double right);

// The w x h pixels of `src` whose top-left is (x0, y0): a new picture without the source's
// JPEG data. Throws Error when the rectangle does not lie inside the pixels.
PicturePtr copyRect(const image::Picture& src, int x0, int y0, int w, int h);

// A relative size (thousandths of a percent) of the reference length that `relativeFrom`
// names: "margin", "insideMargin", "outsideMargin" the text width (horizontal) or the page
// height less the top and bottom margins (vertical); "topMargin", "leftMargin", "rightMargin",
// "bottomMargin" that margin; "page" and anything else the page width or height. Points; 0
// when pct is 0.
double resolvePctSize(const renderer& r, std::uint32_t pct, model::AnchorFrom relativeFrom,
                      bool horizontal);

struct SizePt {
    double w = 0;
    double h = 0;
};
// The picture's size at 96 pixels per inch, scaled down to contentW when wider.
SizePt fitImage(const renderer& r, const image::Picture& pic);

// Mirrored copies: pixel (x, y) of the result is pixel (W - 1 - x, y), or (x, H - 1 - y), of
// the source. The picture itself when it has no usable pixels.
PicturePtr flipImageH(const PicturePtr& pic);
PicturePtr flipImageV(const PicturePtr& pic);

// Draws the picture into the box with top-left (x, y), mirrored left to right and then top to
// bottom as asked, and rotated clockwise by `rotationDeg` about the box centre (a rotation that
// is not a finite number is none). A picture that cannot be mirrored (its pixels do not decode
// or are past the budget) is drawn as drawImage's placeholder. Throws drawImage's error; the
// rotation is undone either way.
void drawTransformedImage(renderer& r, const PicturePtr& pic, bool flipH, bool flipV, double x,
                          double y, double w, double h, double rotationDeg);

// Places the picture with its top-left corner at (x, y), scaled to w x h points, as
// r.res.pictures shows it (decoded on first use, an SVG rasterised for the box). A picture that
// does not decode or is past the pixel budget is drawn as a placeholder, a thin grey outline of
// the box, with a log line. Throws Error("no picture") for a null picture and the writer's own
// error (a picture above its size limit, a box that is not finite or not positive).
void drawImage(renderer& r, const PicturePtr& pic, double x, double y, double w, double h);

}  // namespace tessaro::render
