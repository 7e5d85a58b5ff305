// Equation boxes. Two-dimensional equation layout belongs to the equation stage; until it
// lands every equation gives a box of zero width, so its run falls back to the equation's
// linear text form, which the reader stores in the run's text.
#include "render/math/math_box.h"

namespace tessaro::render {

mathBox buildMathBox(renderer&, const model::MathNode*, double) { return {}; }

}  // namespace tessaro::render
