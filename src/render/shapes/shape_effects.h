// Effects of vector shapes drawn around and over their figure: glow, outer and inner shadow,
// and the gradient overlay. Each takes the shape and its box (page points, y downwards) and
// sets the colours and line width it uses.
//
// All are approximations with rectangles, lines and ellipses of one colour each; PDF
// transparency is not used. An effect's opacity is imitated by blending its colour over white
// (blendOverWhite).
#pragma once

#include <span>
#include <string>

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Drawn before the figure.
//   - Glow (when Glow has a positive radius R): three rectangles stroked R/2 wide at R/3,
//     2R/3 and R outside the box, in the glow colour ("FFFF00" when empty) at its opacity
//     (0.35 when not positive).
//   - Outer shadow (when Shadow is set): the box offset by the shadow's offset and filled in
//     its colour ("000000" when empty) at its opacity (0.4 when not positive); with a blur,
//     two more fills grown by 0.3 and 0.6 of the blur radius on every side. A rectangle
//     whatever the shape's kind.
void drawShapeGlow(renderer& r, const model::VMLShape& shape, const shapeBox& b);
void drawShapeShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b);

// Drawn after the figure.
//   - Gradient (for a shape with a gradient kind and at least two stops), covering the whole
//     box whatever the kind: "radial" fills 64 ellipses about the box centre from the edge
//     (position 1) in to the centre (position 0); any other kind fills 64 bands of 1/63 of
//     the box each, across the width when |cos(GradientAngle)| >= |sin(GradientAngle)| (from
//     the left when the cosine is not negative, else from the right), otherwise down the
//     height (from the top when the sine is not negative, else from the bottom). Band i has
//     the colour at position i/63; bands are cut at the box, so the last one has no width
//     and is not drawn.
//   - Inner shadow (when InnerShadow is set): a line along the top and one along the left
//     side, BlurPt + 0.5 wide and inside the box, in its colour ("000000" when empty) at its
//     opacity (0.5 when not positive). The offsets are not used.
void overlayGradient(renderer& r, const model::VMLShape& shape, const shapeBox& b);
void drawShapeInnerShadow(renderer& r, const model::VMLShape& shape, const shapeBox& b);

// The colour at position p of the stops, as six upper-case hexadecimal digits: "000000"
// without stops; the first stop's colour at or before its position, the last stop's at or
// after its position; otherwise the channels of the first stop k (from the second on) with
// p <= Pos(k) and the stop before it, mixed linearly and truncated. Stop colours are read as
// shape colours (shapeColour), black when they name none. Alpha is not used.
std::string interpolateGradient(std::span<const model::GradientStop> stops, double p);

}  // namespace tessaro::render
