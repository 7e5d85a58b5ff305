// DrawingML preset pattern fills (a:pattFill) of rectangular shapes.
#pragma once

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Fills the box with the pattern; sets the fill and stroke colours it uses. Today the box is
// filled with the background colour (when there is one) and no pattern lines are drawn.
void drawPatternTile(renderer& r, const model::PatternFill& pattern, const shapeBox& b);

}  // namespace tessaro::render
