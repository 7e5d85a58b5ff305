// UTF-8 decoding and encoding shared by the readers and the PDF writer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace tessaro::text {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// decodeUtf8At for a first byte >= 0x80.
std::pair<char32_t, std::size_t> decodeUtf8Sequence(std::string_view text, std::size_t pos);

// Decodes the character that starts at `pos` (< text.size()) and returns it with its length
// in bytes (at least 1). A malformed, overlong, surrogate or truncated sequence yields U+FFFD
// for its first byte, so every byte belongs to exactly one character; a byte >= 0x80 starts a
// well-formed sequence exactly when the length returned is above 1. Inline for ASCII, which
// is most text: every character measured, recorded and drawn comes through here.
inline std::pair<char32_t, std::size_t> decodeUtf8At(std::string_view text, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(text[pos]);
    if (b0 < 0x80) return {b0, 1};
    return decodeUtf8Sequence(text, pos);
}

// Unicode noncharacters (U+FDD0..U+FDEF and the last two code points of every plane), which
// cairo refuses in the text of a glyph run.
inline bool isNoncharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

// appendUtf8 for `c` >= 0x80.
void appendUtf8Sequence(std::string& out, char32_t c);

// Appends the UTF-8 form of `c`; a surrogate or a value beyond U+10FFFF is written as U+FFFD.
inline void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else {
        appendUtf8Sequence(out, c);
    }
}

// `text` with every byte that starts no well-formed sequence (as decodeUtf8At judges it)
// replaced by U+FFFD; well-formed text comes back unchanged. For bytes taken from outside
// without a character set (RTF hex escapes, MIME bodies) before they become model text.
std::string toValidUtf8(std::string_view text);

// Appends the text of UTF-16 code units stored little-endian in `bytes` (an odd last byte is
// ignored): surrogate pairs are combined, a surrogate without its partner becomes U+FFFD.
void appendUtf16Le(std::string& out, std::string_view bytes);

}  // namespace tessaro::text
