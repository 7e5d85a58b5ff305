// Text written as UTF-16 bytes, as a chunk saved by a program in "Unicode" holds it.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::test {

// `text`'s code units, big-endian or little-endian, after the byte-order mark when `bom`.
inline std::string utf16Bytes(std::u16string_view text, bool bigEndian, bool bom = true) {
    std::string out;
    const auto put = [&](char16_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    if (bom) put(u'\uFEFF');
    for (char16_t u : text) put(u);
    return out;
}

}  // namespace tessaro::test
