// The equation reader: one m:oMath or m:oMathPara element (OMML, ECMA-376 Part 1 §22.1) into
// a tree of model::MathNode records and its linear text. Called by the block dispatch (a
// display equation standing in a story), the paragraph decoder and the revision-wrapper
// decoder (an equation inside a paragraph).
//
// Every element becomes a node whose Kind is its local name. The children that name a part
// of a construct (m:num, m:den, m:e, m:sub, m:sup, m:deg, m:fName, m:lim, m:mr) are attached
// to the members of their parent; property elements (m:rPr, m:dPr, m:naryPr, ... and their
// leaves) are folded into the fields of the construct that holds them (math_fold.h); every
// other element, m:r and m:t included, goes in document order into Children. Elements and
// attributes are matched by local name, so m:rPr and w:rPr, m:t and w:t are read alike.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

struct MathResult {
    model::MathNodeRef Tree;    // null when the element yields no node
    std::string Linear;  // the linear Unicode text (model::render of the tree)
};

// Reads an m:oMath or m:oMathPara element into an equation tree and its linear text. Always
// yields a tree; an empty equation has the linear text "". Unknown elements and values that
// do not parse are never errors. Elements nested more than limits::kMaxEquationNesting levels
// below `el` are kept as one text node holding all their character data. Values taken in
// bounds are noted in `notes` (null: not kept).
MathResult ExtractMathTree(pugi::xml_node el, correctionNotes* notes);

// Reads one element with its whole content into a node (the recursive step of
// ExtractMathTree).
model::MathNodeRef decodeMathNode(pugi::xml_node el, correctionNotes* notes);

}  // namespace tessaro::docx
