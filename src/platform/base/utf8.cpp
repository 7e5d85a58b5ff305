/*
 * Decodes, encodes and repairs UTF-8, with U+FFFD standing in for whatever is malformed. The two
 * Sequence functions do the multi-byte work behind the inline ASCII paths, and the whole-text
 * functions go through those inline forms. Nothing is kept between calls. An error consumes one
 * byte, or one UTF-16 unit, so work resumes at the very next one.
 */
#include "platform/base/utf8.h"

namespace tessaro::text {

std::pair<char32_t, std::size_t> decodeUtf8Sequence(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const unsigned char b0 = byte(0);
    if (b0 < 0x80) return {b0, 1};
    std::size_t len = 0;
    char32_t c = 0;
    // The smallest code point that needs this length; a smaller result is an overlong form. C0 80
    // decodes to 0, below 0x80, and is refused.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, c = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, c = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, c = b0 & 0x07, min = 0x10000;
    } else {
        return {kReplacementChar, 1};
    }
    // Must come before the loop, because byte() does not check bounds. With pos inside the text
    // the subtraction cannot wrap.
    if (text.size() - pos < len) return {kReplacementChar, 1};
    for (std::size_t i = 1; i < len; ++i) {
        const unsigned char b = byte(i);
        if ((b & 0xC0) != 0x80) return {kReplacementChar, 1};
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {kReplacementChar, 1};
    return {c, len};
}

void appendUtf8Sequence(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;  // text[done, pos) is well-formed and not yet copied
    for (std::size_t pos = 0; pos < text.size();) {
        auto [c, len] = decodeUtf8At(text, pos);
        // A U+FFFD really present in the input decodes with length 3, so length 1 singles out a
        // malformed byte.
        if (c == kReplacementChar && len == 1) {
            out.append(text.substr(done, pos - done));
            appendUtf8(out, kReplacementChar);
            done = pos + 1;
        }
        pos += len;
    }
    out.append(text.substr(done));
    return out;
}

void appendUtf16Le(std::string& out, std::string_view bytes) {
    const std::size_t units = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(bytes[2 * i]) |
               static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8;
    };
    for (std::size_t i = 0; i < units; ++i) {
        char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const char32_t low = unit(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Only the lone surrogate is consumed: D800 0041 gives U+FFFD and then "A".
        if (u >= 0xD800 && u <= 0xDFFF) u = kReplacementChar;
        appendUtf8(out, u);
    }
}

}  // namespace tessaro::text
