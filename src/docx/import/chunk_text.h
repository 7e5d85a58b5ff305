// The bytes of an imported chunk as text: 8-bit text as stored, UTF-16 text (marked by a
// byte-order mark or declared) decoded to UTF-8, and anything else with NUL bytes refused.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::docx {

// The text of a chunk's bytes, or of the HTML part of an MHTML chunk with its MIME `header`:
// 1. a UTF-16 byte-order mark (FF FE or FE FF) at the start: the rest decoded as UTF-16 in
//    that byte order;
// 2. no NUL byte: unchanged (no character set is applied to 8-bit text, whatever it says);
// 3. NUL bytes, and `header` or the first characters of `bytes` read as UTF-16 declare a
//    UTF-16 character set ("charset=utf-16", "charset=unicode", an XML "encoding='utf-16'",
//    ...): decoded as UTF-16 in the byte order the NUL bytes show (ASCII characters have a
//    zero high byte), little-endian when they show none;
// 4. other NUL bytes: an Error, "binary content of an unknown kind".
// Decoded text holds no byte-order mark and no NUL characters, and is never longer than a
// part may be (limits::kMaxPartBytes; past it, an Error).
std::string chunkText(std::string bytes, std::string_view header = {});

}  // namespace tessaro::docx
