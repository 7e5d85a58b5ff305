// The property elements of OMML (m:rPr, m:dPr, m:fPr, m:naryPr, ... and their leaf children
// such as m:sty, m:chr, m:limLoc). None of them becomes a node of the equation tree: a leaf
// sets a field of the node it stands in, and a property container, read into a transient
// node first, is folded into the construct that holds it. Internal to the equation reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "model/math.h"

namespace tessaro::docx {

// The m:count and m:mcJc of one m:mcPr, gathered while it is read: `count` copies of `jc`.
struct MathColumnSpec {
    std::int64_t count = 1;
    model::MatrixColJc jc = model::MatrixColJc::Center;
};

// True for the leaf property elements (m:sty, m:chr, m:begChr, m:type, m:grow, ...).
bool isMathLeafProperty(std::string_view localName);

// Applies the leaf `leaf` to `parent`, the node of the element it stands in. A leaf changes
// a field only under the parent its property belongs to (m:sty under m:rPr, m:chr under
// m:naryPr, m:accPr or m:groupChrPr, ...); m:count and m:mcJc under m:mcPr go to `columns`.
void applyMathLeaf(pugi::xml_node leaf, model::MathNode& parent, MathColumnSpec& columns);

// True for the property containers that are folded into their parent (m:rPr, m:dPr, m:mPr,
// m:mc, ...).
bool isMathPropertyContainer(std::string_view localName);

// Copies what the transient node `props` of the container `localName` collected into
// `parent`: flags are raised and never cleared, texts and numbers copied as each container
// defines, column justifications appended (at most limits::kMaxMatrixColumnJustifications).
void foldMathProperties(std::string_view localName, const model::MathNode& props,
                        model::MathNode& parent);

}  // namespace tessaro::docx
