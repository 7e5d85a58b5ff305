// Readers of the application properties' two lists. The part readers (parseCoreProps,
// parseAppPart, parseCustomProperties) are declared in docx/readers.h.
#pragma once

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// HeadingPairs: a vt:lpstr sets the pending heading name; the next vt:i4, vt:i8 or vt:int
// (trimmed, decimal) after it completes a pair. A count without a fresh name before it is
// dropped; of two names in a row the second counts; other value types are ignored.
std::vector<model::HeadingPair> parseHeadingPairs(pugi::xml_node headingPairs);

// TitlesOfParts: every vt:lpstr text, in document order; other value types are ignored.
std::vector<std::string> parseVectorStrings(pugi::xml_node titlesOfParts);

}  // namespace tessaro::docx
