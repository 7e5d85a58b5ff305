// Lenient UTF-8 decoding for text the writer measures and draws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro::pdf {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character that starts at `pos` and returns it with its length in bytes (at
// least 1). A malformed, overlong, surrogate or truncated sequence yields U+FFFD for its first
// byte, so every byte belongs to exactly one character.
std::pair<char32_t, std::size_t> decodeUtf8At(std::string_view text, std::size_t pos);

// Unicode noncharacters (U+FDD0..U+FDEF and the last two code points of every plane), which
// cairo refuses in the text of a glyph run.
inline bool isNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// Appends the UTF-8 form of a valid scalar value.
void appendUtf8(std::string& out, char32_t c);

}  // namespace tessaro::pdf
