// Small ASCII, white-space and hexadecimal text helpers shared by every component.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::text {

// The white space that trimSpace removes: ASCII white space, the Unicode space separators,
// line and paragraph separators, U+0085 and U+00A0.
bool isSpaceCodePoint(char32_t c);

// `s` without leading and trailing white space: ASCII white space and the Unicode space
// separators, line and paragraph separators, U+0085 and U+00A0 (UTF-8 input).
std::string_view trimSpace(std::string_view s);

// ASCII lower case; other bytes are kept.
std::string asciiLower(std::string_view s);
constexpr char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII upper case; other bytes are kept.
std::string asciiUpper(std::string_view s);

// The whole of `s` as an unsigned hexadecimal number: digits only, either letter case, no
// sign, prefix or space; nothing when `s` is empty, holds anything else or exceeds 32 bits.
std::optional<std::uint32_t> parseHexNumber(std::string_view s);

// The value of a hexadecimal digit in either letter case, or -1 for any other character.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The longest prefix of `s` of at most `maxBytes` bytes that does not split a UTF-8 sequence.
std::string_view utf8Prefix(std::string_view s, std::size_t maxBytes);

}  // namespace tessaro::text
