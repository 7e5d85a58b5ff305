// The builders of the equation layout, internal to render/math. Every builder takes a node
// and a size s in points and returns a mathBox: width, ascent above the baseline, descent
// below it, and a draw action that draws the node later with its left edge at x and its
// baseline at y (points, y growing downwards). Building measures text but draws nothing.
//
// Conventions of every builder: *the box of X at size t* is buildMathBoxAt(X, t, depth + 1),
// the empty box (no draw action, all zero) when X is absent; text that has no run of its own
// (operators, fences, separators, accents, slashes) is built with mathStyledTextBox in the
// default math style (italic); lines are drawn in black with the PDF writer's line
// operation. `depth` counts the nodes above; past limits::kMaxEquationNesting a node is laid
// out as its plain text, so no input can make the layout recurse without bound.
//
// The files follow the node families: math_box.cpp (dispatch, sequences, strikes),
// math_text_box.cpp (text leaves, styles, alphabets, fonts), math_fractions.cpp (fractions,
// radicals, scripts), math_operators.cpp (n-ary operators, delimiters, functions),
// math_decorations.cpp (accents, bars, limits, border boxes, group characters) and
// math_grids.cpp (equation arrays, matrices).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/math.h"
#include "render/text/atoms.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// ---- dispatch and composition (math_box.cpp) ------------------------------------------------

// buildMathBox for a node `depth` levels below the equation's root.
mathBox buildMathBoxAt(renderer& r, const model::MathNode* node, double size, int depth);

// The nodes side by side: no nodes give a box of width 0 with ascent 0.75 x size and descent
// 0.25 x size and no draw action; one node gives its own box; several a box as wide as all,
// with the largest ascent and descent (at least 0), drawing each on the common baseline.
mathBox mathSequence(renderer& r, const std::vector<model::MathNodeRef>& nodes, double size,
                     int depth);

// Boxes already built, side by side, under the rules of mathSequence.
mathBox mathRow(std::vector<mathBox> boxes, double size);

// Draws `b` with its left edge at x and its baseline at y; a box without draw action draws
// nothing.
inline void drawMathBox(renderer& r, const mathBox& b, double x, double y) {
    if (b.draw) b.draw(r, x, y);
}

// A black line of `width` points from (x1, y1) to (x2, y2).
void mathLine(renderer& r, double width, double x1, double y1, double x2, double y2);

// ---- text leaves (math_text_box.cpp) --------------------------------------------------------

// The run-property record of a math run's style flags: italic unless m:nor or m:sty "p";
// "b" bold upright, "i" italic, "bi" bold italic. Only Bold and Italic are ever set.
model::RunProps mathRunStyle(const model::MathNode& run);

// The default math style: Italic set, nothing else.
const model::RunProps& defaultMathStyle();

// The text with its letters (and digits, where the alphabet has them) moved into the
// mathematical alphabet `alphabet` ("script", "fraktur", "double-struck", "sans-serif",
// "monospace"); "", "roman" and unknown names return the text unchanged. The letters these
// alphabets leave to the Letterlike Symbols block (script B, fraktur C, double-struck R, ...)
// take their code points there.
std::string applyMathScript(std::string_view text, std::string_view alphabet);

// The width of `text` at `size` points: its letters, digits and other text in the regular
// document face, the characters the math font serves (operators, arrows, mathematical
// alphabets) in that font, symbols and East Asian text in the fonts the run text takes. A
// failure to select a font or measure yields 0 for that piece. Leaves the writer's current
// font changed.
double mustMeasureMath(renderer& r, std::string_view text, double size);

// The box of one text at one size: width mustMeasureMath, ascent 0.75 x size, descent
// 0.25 x size, whatever the characters; "" gives the empty box. Drawn with the text's
// baseline on the box's baseline, in the face of `style` (bold, italic or regular document
// face) and the writer's current text colour.
mathBox mathStyledTextBox(renderer& r, std::string_view text, double size,
                          const model::RunProps& style);

// ---- constructs -------------------------------------------------------------------------------

// m:f, m:rad, m:sSup, m:sSub, m:sSubSup, m:sPre (math_fractions.cpp).
mathBox mathFractionBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathRadicalBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathSupBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathSubBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathSubSupBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathPreScriptBox(renderer& r, const model::MathNode& n, double s, int depth);

// m:nary, m:d, m:func (math_operators.cpp).
mathBox mathNaryBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathDelimBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathFuncBox(renderer& r, const model::MathNode& n, double s, int depth);

// m:acc, m:bar, m:limLow / m:limUpp, m:borderBox, m:groupChr (math_decorations.cpp).
mathBox mathAccBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathBarBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathLimBox(renderer& r, const model::MathNode& n, const model::MathNode* limit,
                   bool below, double s, int depth);
mathBox mathBorderBoxBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathGroupChrBox(renderer& r, const model::MathNode& n, double s, int depth);

// m:eqArr, m:m (math_grids.cpp).
mathBox mathEqArrBox(renderer& r, const model::MathNode& n, double s, int depth);
mathBox mathMatrixBox(renderer& r, const model::MathNode& n, double s, int depth);

}  // namespace tessaro::render
