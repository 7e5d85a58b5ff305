// Enhanced Metafiles and DOS EPS files built byte by byte, for the picture readers' tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tessaro::test::metafile {

inline void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void set32(std::string& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// One record: type, size (8 + the body's length) and the body.
inline std::string record(std::uint32_t type, const std::string& body) {
    std::string r;
    put32(r, type);
    put32(r, static_cast<std::uint32_t>(8 + body.size()));
    return r + body;
}

// A body of signed 32-bit values.
inline std::string ints(std::initializer_list<std::int32_t> values) {
    std::string b;
    for (std::int32_t v : values) put32(b, static_cast<std::uint32_t>(v));
    return b;
}

// EMR_HEADER with its bounds; the rest of the 88-byte header left zero, " EMF" at 40.
inline std::string header(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    std::string body = ints({l, t, r, b});
    body.resize(80, '\0');
    body.replace(32, 4, " EMF");
    return record(1, body);
}

// EMR_HEADER with its bounds, its frame (rclFrame, 0.01 mm) and the reference device's size
// in pixels and in millimetres.
inline std::string header(std::initializer_list<std::int32_t> bounds,
                          std::initializer_list<std::int32_t> frame, std::int32_t pxW,
                          std::int32_t pxH, std::int32_t mmW, std::int32_t mmH) {
    std::string body = ints(bounds) + ints(frame) + " EMF";
    body.resize(64, '\0');
    body += ints({pxW, pxH, mmW, mmH});
    return record(1, body);
}

// A point record (EMR_POLYGON and kin): bounds, Count, then the points, 16 or 32 bits each.
inline std::string polyRecord(std::uint32_t type, std::uint32_t count,
                              const std::vector<std::pair<int, int>>& points, bool small) {
    std::string body = ints({0, 0, 0, 0});
    put32(body, count);
    for (auto [x, y] : points) {
        if (small) {
            put16(body, static_cast<std::uint16_t>(x));
            put16(body, static_cast<std::uint16_t>(y));
        } else {
            put32(body, static_cast<std::uint32_t>(x));
            put32(body, static_cast<std::uint32_t>(y));
        }
    }
    return record(type, body);
}

// A BITMAPINFOHEADER followed by `table` (4-byte entries B, G, R, 0).
inline std::string dibHeader(std::int32_t w, std::int32_t h, std::uint16_t bits,
                             std::uint32_t compression = 0, std::uint32_t clrUsed = 0,
                             const std::vector<std::uint32_t>& table = {}) {
    std::string hd;
    put32(hd, 40);
    put32(hd, static_cast<std::uint32_t>(w));
    put32(hd, static_cast<std::uint32_t>(h));
    put16(hd, 1);
    put16(hd, bits);
    put32(hd, compression);
    put32(hd, 0);
    put32(hd, 0);
    put32(hd, 0);
    put32(hd, clrUsed);
    put32(hd, 0);
    for (std::uint32_t rgb : table) put32(hd, rgb);  // 0x00RRGGBB is B, G, R, 0 little-endian
    return hd;
}

// EMR_STRETCHDIBITS (type 81) whose bitmap header and pixels follow its 80-byte fixed part.
inline std::string stretchDIBits(const std::string& bmi, const std::string& bits) {
    std::string body(72, '\0');  // up to offset 80 of the record
    set32(body, 40, 80);                                                  // offBmiSrc
    set32(body, 44, static_cast<std::uint32_t>(bmi.size()));              // cbBmiSrc
    set32(body, 48, static_cast<std::uint32_t>(80 + bmi.size()));         // offBitsSrc
    set32(body, 52, static_cast<std::uint32_t>(bits.size()));             // cbBitsSrc
    return record(81, body + bmi + bits);
}

// EMR_EXTTEXTOUTW (84) or EMR_EXTTEXTOUTA (83) holding `text` (ASCII) after its 76-byte
// fixed part, with offString `at` (76 points at the text).
inline std::string textRecord(const std::string& text, bool wide = true, std::uint32_t at = 76) {
    std::string body(68, '\0');
    set32(body, 36, static_cast<std::uint32_t>(text.size()));  // Chars, at 44 of the record
    set32(body, 40, at);                                        // offString, at 48
    for (char c : text) {
        body += c;
        if (wide) body += '\0';
    }
    return record(wide ? 84 : 83, body);
}

// A DOS EPS file whose TIFF preview area is `offset`, `length` (the header's fields) and
// whose bytes continue with `rest` after the 30-byte header.
inline std::string dosEps(std::uint32_t offset, std::uint32_t length, const std::string& rest) {
    std::string f = "\xC5\xD0\xD3\xC6";
    put32(f, 30);
    put32(f, 0);
    put32(f, 0);
    put32(f, 0);
    put32(f, offset);
    put32(f, length);
    put16(f, 0xFFFF);
    return f + rest;
}

}  // namespace tessaro::test::metafile
