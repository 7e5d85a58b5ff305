// Pictures on the page: cropping, colour effects, relative and fitted sizes, flips, rotation
// and placement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

using PicturePtr = std::shared_ptr<const image::Picture>;

// What is left after cutting the given percentages from each side (at least one pixel each
// way); the picture itself when nothing is cut.
PicturePtr cropImage(const PicturePtr& pic, double top, double bottom, double left, double right);

// The picture with each colour effect applied in order; an empty list gives the picture.
PicturePtr applyImageEffects(const PicturePtr& pic, const std::vector<model::ImageEffect>& effects);

// A relative size (thousandths of a percent) against the reference length named by
// `relativeFrom`: points, 0 when pct is 0.
double resolvePctSize(const renderer& r, std::uint32_t pct, const std::string& relativeFrom,
                      bool horizontal);

struct SizePt {
    double w = 0;
    double h = 0;
};
// The picture's size at 96 pixels per inch, scaled down to contentW when wider.
SizePt fitImage(const renderer& r, const image::Picture& pic);

// Draws the picture into the box with top-left (x, y), mirrored as asked and rotated
// clockwise by `rotationDeg` about the box centre. Throws the writer's error.
void drawTransformedImage(renderer& r, const PicturePtr& pic, bool flipH, bool flipV, double x,
                          double y, double w, double h, double rotationDeg);

// Places the picture into the box with top-left (x, y). Throws the writer's error.
void drawImage(renderer& r, const PicturePtr& pic, double x, double y, double w, double h);

}  // namespace tessaro::render
