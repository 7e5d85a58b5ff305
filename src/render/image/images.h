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
#include "render/text/called_above.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

// The w x h pixels of `src` whose top-left is (x0, y0): a new picture without the source's
// JPEG data. Throws Error when the rectangle does not lie inside the pixels.
PicturePtr copyRect(const image::Picture& src, int x0, int y0, int w, int h);

// Mirrored copies: pixel (x, y) of the result is pixel (W - 1 - x, y), or (x, H - 1 - y), of
// the source. The picture itself when it has no usable pixels.
PicturePtr flipImageH(const PicturePtr& pic);
PicturePtr flipImageV(const PicturePtr& pic);

}  // namespace tessaro::render
