// Equation boxes for the atom builder and the line drawer.
#pragma once

#include "docx/types.h"
#include "render/atoms.h"
#include "render/renderer.h"

namespace tessaro::render {

// Lays the equation tree out at `size` points; for no tree, a box of zero width without a
// draw operation.
mathBox buildMathBox(renderer& r, const docx::MathNode* tree, double size);

}  // namespace tessaro::render
