// The vector-shape drawer: every kind of shape (DrawingML, VML, SmartArt, EMF groups, ink)
// is drawn through it.
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the shape into the box with top-left (x, y) and size w x h (points); nothing for a
// box of zero or negative size.
void drawVMLShape(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                  double h);

}  // namespace tessaro::render
