// Effects of vector shapes drawn around and over their figure: glow, outer and inner shadow,
// and the gradient overlay. Each takes the shape and its box (page points, y downwards) and
// sets the colours and line width it uses.
//
// Today each draws nothing (a gradient shape still shows its first stop's colour as its
// fill, which the shape drawer sets); the drawer calls them at their places in its order.
#pragma once

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Drawn before the figure: the glow (when Glow has a positive radius) and the outer shadow
// (when Shadow is set).
void drawShapeGlow(renderer& r, const model::VMLShape& shape, const shapeBox& b);
void drawShapeShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b);

// Drawn after the figure: the gradient over the box (for a shape with a gradient kind and at
// least two stops) and the inner shadow (when InnerShadow is set).
void overlayGradient(renderer& r, const model::VMLShape& shape, const shapeBox& b);
void drawShapeInnerShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b);

}  // namespace tessaro::render
