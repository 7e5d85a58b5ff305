// Unicode case mapping of UTF-8 text, backed by ICU so that no other component includes ICU
// itself. Text is UTF-8 in and out, shorter than 2^31 bytes (ICU's string lengths are 32-bit;
// no part of a document comes near, see limits::kMaxPartBytes).
#pragma once

#include <string>
#include <string_view>

namespace tessaro::unicode {

// `text` in upper case by the full Unicode mapping ("ß" becomes "SS"), with the rules of the
// language `lang` (a BCP 47 tag as w:lang holds it, such as "tr-TR", where "i" becomes "İ").
// An empty, malformed or unknown tag gives the language-neutral mapping. A byte sequence that
// does not decode becomes U+FFFD.
std::string toUpper(std::string_view text, std::string_view lang = {});

// `text` in lower case by the full Unicode mapping (a final sigma becomes "ς"), with the rules
// of `lang` as toUpper takes them. A byte sequence that does not decode becomes U+FFFD.
std::string toLower(std::string_view text, std::string_view lang = {});

// `text` with each code point replaced by its simple (one code point to one) lower-case
// mapping, for matching names without regard to case; bytes that do not decode are kept as
// they are.
std::string toLowerSimple(std::string_view text);

}  // namespace tessaro::unicode
