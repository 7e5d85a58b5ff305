// Equation boxes for the atom builder and the line drawer: an equation tree (model::MathNode,
// read from OMML) laid out in two dimensions (fractions, radicals, scripts, n-ary operators,
// growing delimiters, accents, bars, boxes, group characters, equation arrays, matrices).
//
// Boxes are values built each time a run is turned into atoms (every measuring and every
// drawing of its paragraph); building measures text with the writer but draws nothing. The
// draw action draws with the fonts registered for the pass: the document's regular, bold and
// italic faces for the text, the math font (kFontMath) for operators, arrows and mathematical
// alphabets when one is registered, else the symbol and fallback fonts as for any text.
#pragma once

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Lays the equation tree out at `size` points; for no tree, a box of zero width without a
// draw operation. A tree whose box has width 0 (an empty equation) is not drawn as a box:
// the atom builder lays the run's linear text out instead. Never throws for document
// content; nesting deeper than limits::kMaxEquationNesting is laid out as plain text.
mathBox buildMathBox(renderer& r, const model::MathNode* tree, double size);

}  // namespace tessaro::render
