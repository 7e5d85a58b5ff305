// Text in a Windows code page (the 8-bit and double-byte pages that RTF's \ansicpg and
// Windows programs name by number: 1250-1258, 874, 932, 936, 949, 950, 437, 850, ...) as
// UTF-8, backed by ICU's converters.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::unicode {

// `bytes` decoded through Windows code page `codePage`; a page without a converter decodes as
// 1252. A byte (or byte pair of a double-byte page) the page does not map, a lead byte
// without its trail byte, and the control character 0x1A become U+FFFD.
std::string decodeCodePage(std::string_view bytes, int codePage);

}  // namespace tessaro::unicode
