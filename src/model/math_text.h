// The linear Unicode form of an equation tree: "x²+1", "∑ᵢ₌₁ⁿ i", "(a+b)/c", "[a b; c d]".
// An equation run stores it as its Text, so every plain-text reader of runs (fields, headings
// and the table of contents, text boxes, shapes) sees it, and the layout draws it as ordinary
// text where the two-dimensional layout yields nothing.
//
// Scripts become Unicode superscript and subscript characters when the whole script can be
// written so ("n+1" -> "ⁿ⁺¹"), else "^(...)" and "_(...)" around the unchanged text. Run
// styles and alphabets do not change the linear text.
#pragma once

#include <string>
#include <string_view>

#include "model/math.h"

namespace tessaro::model {

// The linear text of `node` and everything below it; no node gives "". Pure. Nesting deeper
// than limits::kMaxEquationNesting is written as the plain text of that subtree.
std::string render(const MathNode* node);

// The node's Text followed by the render of each of its Children, in order; no node gives "".
std::string joinChildren(const MathNode* node);

// The superscript and subscript forms of a text: every code point mapped to its superscript
// (subscript) character when each one has one, else "^(" text ")" ("_(" text ")"); "" stays "".
std::string superscriptForm(std::string_view text);
std::string subscriptForm(std::string_view text);

// The concatenated Text of every node of the subtree, walked without recursion: the node's
// Text, then the plain text of its Children, Arg, Num, Den, Deg, Base, LimLo, LimUp, Sub, Sup
// and the cells of Rows, in this order. The last resort for content nested too deeply to be
// followed.
std::string plainText(const MathNode* node);

}  // namespace tessaro::model
