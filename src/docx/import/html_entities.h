// Character entities of imported HTML text.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::docx {

// Decodes the character entities of a text token (attribute values are not decoded):
// "&name;" for amp, lt, gt, quot, apos, nbsp (an ordinary space), copy, reg, ndash, mdash,
// lsquo, rsquo, ldquo, rdquo, trade and hellip (names case-sensitive), "&#N;" and "&#xH;"
// for a code above 0 that fits 32 bits (an invalid code gives U+FFFD). The ";" must follow
// within 12 bytes of the "&"; anything else is copied unchanged. One pass only: "&amp;lt;"
// gives "&lt;".
std::string decodeHTMLEntities(std::string_view text);

}  // namespace tessaro::docx
