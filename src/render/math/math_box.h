// Equation boxes for the atom builder and the line drawer.
#pragma once

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Lays the equation tree out at `size` points; for no tree, a box of zero width without a
// draw operation.
mathBox buildMathBox(renderer& r, const model::MathNode* tree, double size);

}  // namespace tessaro::render
