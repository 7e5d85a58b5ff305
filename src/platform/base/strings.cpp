/*
 * Locale-independent text helpers over UTF-8 bytes: trimming Unicode spaces, ASCII case mapping,
 * strict hex parsing and cutting at a byte limit. Trimming and cutting return views into the
 * caller's bytes, which must outlive them.
 */
#include "platform/base/strings.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace tessaro::text {

bool isSpaceCodePoint(char32_t c) {
    switch (c) {
    case U'\t': case U'\n': case U'\v': case U'\f': case U'\r': case U' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

namespace {

// Decodes the code point that starts at s[i] and its length; a malformed byte counts as one
// non-space code point.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    auto b = static_cast<unsigned char>(s[i]);
    len = 1;
    if (b < 0x80) return b;
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0xFFFD;
    // Keeps the lead byte's payload bits: for C2 A0, n is 2, the mask 0x1F leaves 2, and the loop
    // makes 0xA0, a no-break space.
    char32_t c = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (cb & 0x3F);
    }
    len = n;
    return c;
}

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string_view trimSpace(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t len;
        if (!isSpaceCodePoint(decodeAt(s, begin, len))) break;
        begin += len;
    }
    std::size_t end = s.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && isContinuation(s[start])) --start;
        std::size_t len;
        char32_t c = decodeAt(s, start, len);
        // The decoded character must end exactly at end. With a space followed by a stray 0x80,
        // start lands on the space but its length is 1, so trimming stops and the malformed byte
        // stays.
        if (start + len != end || !isSpaceCodePoint(c)) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::optional<std::uint32_t> parseHexNumber(std::string_view s) {
    std::uint32_t v = 0;
    if (s.empty()) return std::nullopt;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // The whole text must be digits: "1F" gives 31, while "0x1F" stops at the x and a value over
    // 32 bits sets ec, so both give nullopt.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string_view utf8Prefix(std::string_view s, std::size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // s[n] is the first byte dropped; while it is a continuation byte the cut would split a
    // character, so n moves back. "aé" cut to 2 bytes gives "a".
    std::size_t n = maxBytes;
    while (n > 0 && isContinuation(s[n])) --n;
    return s.substr(0, n);
}

}  // namespace tessaro::text
