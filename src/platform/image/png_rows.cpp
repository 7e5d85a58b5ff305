// PNG data whose compressed rows go into a PDF as they are: PDF's FlateDecode filter with PNG
// predictors reads a PNG's IDAT stream directly, so such a picture needs neither decoding nor
// compressing again.
#include "platform/image/image.h"

#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/base/limits.h"

namespace tessaro::image {
namespace {

std::uint32_t be32(const std::byte* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Whether `zlib` inflates to exactly `rows` rows of `rowBytes` bytes each behind a filter type
// byte of 0 to 4, and ends there, as libpng would read them. Inflates a piece at a time, so
// the check needs no memory of the picture's size.
bool filteredRowsWhole(const std::string& zlib, std::uint64_t rows, std::uint64_t rowBytes) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    const std::uint64_t stride = rowBytes + 1;
    const std::uint64_t expected = rows * stride;
    unsigned char buffer[16384];
    std::uint64_t produced = 0;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlib.data()));
    z.avail_in = static_cast<uInt>(zlib.size());
    int status = Z_OK;
    bool ok = true;
    while (ok && status == Z_OK) {
        z.next_out = buffer;
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof buffer - z.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) ok = false;
        // The filter type bytes that fall in this piece.
        for (std::uint64_t at = (produced + stride - 1) / stride * stride; ok && at < produced + got;
             at += stride) {
            if (at >= expected || buffer[at - produced] > 4) ok = false;
        }
        produced += got;
        if (produced > expected) ok = false;
        if (status == Z_OK && got == 0 && z.avail_in == 0) ok = false;  // cut short
    }
    const bool whole = ok && status == Z_STREAM_END && produced == expected && z.avail_in == 0;
    inflateEnd(&z);
    return whole;
}

}  // namespace

std::optional<PngRows> embeddablePng(std::span<const std::byte> data) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data.size() < 8 || std::memcmp(data.data(), kSignature, 8) != 0) return std::nullopt;
    PngRows rows;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool header = false;
    bool idatDone = false;
    for (std::size_t at = 8;;) {
        if (data.size() - at < 12) return std::nullopt;
        const std::uint32_t length = be32(data.data() + at);
        if (length > data.size() - at - 12) return std::nullopt;
        const std::byte* type = data.data() + at + 4;
        const std::byte* body = type + 4;
        const std::uint32_t crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(type), length + 4));
        if (crc != be32(body + length)) return std::nullopt;
        const std::string_view name(reinterpret_cast<const char*>(type), 4);
        if (!header) {
            // IHDR first: 8-bit grey or RGB, deflate, the standard filters, not interlaced.
            if (name != "IHDR" || length != 13) return std::nullopt;
            width = be32(body);
            height = be32(body + 4);
            const auto depth = std::uint8_t(body[8]);
            const auto colour = std::uint8_t(body[9]);
            if (depth != 8 || (colour != 0 && colour != 2) || body[10] != std::byte{0} ||
                body[11] != std::byte{0} || body[12] != std::byte{0})
                return std::nullopt;
            if (width == 0 || height == 0 ||
                std::uint64_t(width) * height > limits::kMaxPicturePixels)
                return std::nullopt;
            rows.Grey = colour == 0;
            header = true;
        } else if (name == "IDAT") {
            if (idatDone) return std::nullopt;  // IDAT chunks must follow one another
            rows.Zlib.append(reinterpret_cast<const char*>(body), length);
        } else if (name == "tRNS") {
            return std::nullopt;  // a transparent colour needs an alpha channel
        } else if (name == "IEND") {
            break;
        } else if (!rows.Zlib.empty()) {
            idatDone = true;
        }
        at += 12 + std::size_t(length);
    }
    if (rows.Zlib.empty()) return std::nullopt;
    const std::uint64_t rowBytes = std::uint64_t(width) * (rows.Grey ? 1 : 3);
    if (!filteredRowsWhole(rows.Zlib, height, rowBytes)) return std::nullopt;
    return rows;
}

}  // namespace tessaro::image
