// Equation services the block dispatch and the paragraph decoders call.
#pragma once

#include <string>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

struct MathResult {
    MathNodeRef Tree;    // null when the element yields no node
    std::string Linear;  // the linear Unicode text; empty with no tree
};

// Reads an m:oMath or m:oMathPara element into an equation tree and its linear text.
MathResult ExtractMathTree(pugi::xml_node el);

}  // namespace tessaro::docx
