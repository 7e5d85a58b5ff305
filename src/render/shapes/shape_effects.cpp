// Shape glow, shadows and gradient overlay: not drawn yet (see the header).
#include "render/shapes/shape_effects.h"

namespace tessaro::render {

void drawShapeGlow(renderer&, const model::VMLShape&, const shapeBox&) {}
void drawShapeShadow(renderer&, const model::VMLShape&, const shapeBox&) {}
void overlayGradient(renderer&, const model::VMLShape&, const shapeBox&) {}
void drawShapeInnerShadow(renderer&, const model::VMLShape&, const shapeBox&) {}

}  // namespace tessaro::render
