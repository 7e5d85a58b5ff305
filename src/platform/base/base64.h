// A lenient base64 decoder for values written by other programs (encryption descriptors,
// MIME parts), where line breaks and stray characters are common.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::text {

// Decodes standard base64 (A-Z a-z 0-9 + /). Never fails:
// - the text is read as UTF-8 and each character is looked up by the low 8 bits of its code
//   point; characters outside the alphabet and "=" are skipped, except that "=" counts as
//   the value 0 inside a group;
// - every group of four values gives three bytes; a final incomplete group is dropped;
// - the number of "=" characters anywhere in the text, when above 0 and not more than the
//   bytes produced, is removed from the end.
std::string decodeBase64(std::string_view text);

}  // namespace tessaro::text
