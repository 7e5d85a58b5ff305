// How a story part (the body, a header or footer, the notes, the comments, the glossary) keeps
// going when content nests past the XML depth limit: the cut costs the equation or drawing it
// falls in, not the part.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "docx/parse_state.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

// An equation (m:oMath, also inside m:oMathPara) keeps its deep content as its text.
inline constexpr std::array<std::string_view, 1> kEquationElements = {"oMath"};
// A drawing (w:drawing, a VML w:pict or w:object) with content that deep is left out whole:
// its nested groups or text boxes cannot be drawn as written, and a shape's text alone would
// stand where the shape was.
inline constexpr std::array<std::string_view, 3> kDrawingElements = {"drawing", "pict",
                                                                     "object"};

// What the story parts are parsed with (xml::Part).
inline constexpr xml::DeepContent kStoryDeepContent{kEquationElements, kDrawingElements};

// Notes in the session's notes one drop for each equation of the story part `name` that lost
// deep structure to its text, and one for each drawing left out of it.
void noteDeepContentCuts(const xml::Part& part, const std::string& name,
                         const parseSession* session);

}  // namespace tessaro::docx
