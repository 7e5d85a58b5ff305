// Hyphenation points of a word for the line breaker.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tessaro::render {

// Byte offsets into the UTF-8 word where a hyphen may stand, for language tag `lang`; empty
// when none (unknown language, short word). An offset never falls inside a character.
std::vector<std::size_t> hyphenateForLang(const std::string& text, const std::string& lang);

}  // namespace tessaro::render
