// Small string helpers shared by the readers.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::text {

// `s` without leading and trailing white space: ASCII white space and the Unicode space
// separators, line and paragraph separators, U+0085 and U+00A0 (UTF-8 input).
std::string_view trimSpace(std::string_view s);

// ASCII lower case; other bytes are kept.
std::string asciiLower(std::string_view s);

// The longest prefix of `s` of at most `maxBytes` bytes that does not split a UTF-8 sequence.
std::string_view utf8Prefix(std::string_view s, std::size_t maxBytes);

}  // namespace tessaro::text
