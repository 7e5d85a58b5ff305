// BMP files and device-independent bitmaps (DIBs), read by hand: the BITMAPINFOHEADER family
// with uncompressed or bit-field pixels. The same reader serves BMP files, packed DIBs and
// the separate header and pixel areas of EMF bitmap records, so all three agree.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "platform/image/image_codecs.h"

namespace tessaro::image {

namespace {

constexpr std::uint32_t kHeaderBytes = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t u32(std::span<const std::byte> d, std::size_t at) {
    return std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
           std::uint32_t(d[at + 3]) << 24;
}
std::uint16_t u16(std::span<const std::byte> d, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8);
}

struct DibHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows stored top-down
    unsigned bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;
};

DibHeader readHeader(std::span<const std::byte> header) {
    if (header.size() < kHeaderBytes) throw Error("bmp: header shorter than 40 bytes");
    DibHeader h;
    h.size = u32(header, 0);
    h.width = static_cast<std::int32_t>(u32(header, 4));
    h.height = static_cast<std::int32_t>(u32(header, 8));
    h.bitCount = u16(header, 14);
    h.compression = u32(header, 16);
    h.colorsUsed = u32(header, 32);
    const std::int64_t rows = std::llabs(h.height);
    if (h.width < 1 || h.width > limits::kMaxDibSide || rows < 1 || rows > limits::kMaxDibSide)
        throw Error(fmt::format("bmp: bad size {}x{}", h.width, h.height));
    if (h.compression != kBiRgb &&
        !(h.compression == kBiBitfields && (h.bitCount == 16 || h.bitCount == 32)))
        throw Error(fmt::format("bmp: compression {} with {} bits is not supported", h.compression,
                                h.bitCount));
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32: break;
        default: throw Error(fmt::format("bmp: {} bits per pixel is not supported", h.bitCount));
    }
    return h;
}

// Entries in the colour table: biClrUsed, or every index the bit depth can form.
std::uint64_t paletteSize(const DibHeader& h) {
    if (h.bitCount > 8) return 0;
    return h.colorsUsed ? h.colorsUsed : (1u << h.bitCount);
}

// Where a packed DIB's pixel rows start: after the header, the three masks that a 40-byte
// header with bit fields is followed by, and the colour table.
std::uint64_t packedBitsOffset(const DibHeader& h) {
    std::uint64_t offset = std::max(h.size, kHeaderBytes);
    if (h.size == kHeaderBytes && h.compression == kBiBitfields) offset += 12;
    return offset + paletteSize(h) * 4;
}

// A bitmap whose header, colour table and pixel rows have been checked: decoding it cannot
// fail but for want of memory.
struct CheckedDib {
    DibHeader h;
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t stride = 0;   // bytes per stored row
    std::uint64_t colors = 0;   // colour table entries
    std::uint64_t tableAt = 0;  // where the colour table starts in the header area
};

CheckedDib checkDib(std::span<const std::byte> header, std::span<const std::byte> bits) {
    CheckedDib d;
    d.h = readHeader(header);
    d.width = static_cast<std::uint64_t>(d.h.width);
    d.height = static_cast<std::uint64_t>(std::llabs(d.h.height));
    detail::checkSize("bmp", d.width, d.height);
    d.stride = (d.width * d.h.bitCount + 31) / 32 * 4;
    if (bits.size() < d.stride * d.height) throw Error("bmp: pixel data is truncated");
    d.colors = paletteSize(d.h);
    d.tableAt = std::max(d.h.size, kHeaderBytes);
    if (d.colors && (d.tableAt > header.size() || (header.size() - d.tableAt) / 4 < d.colors))
        throw Error("bmp: colour table is truncated");
    return d;
}

// BITMAPFILEHEADER: "BM", file size, two reserved words, offset of the pixel rows.
constexpr std::size_t kFileHeader = 14;

}  // namespace

Picture probeDib(std::span<const std::byte> header, std::span<const std::byte> bits,
                 std::uint64_t keepPixels) {
    const CheckedDib d = checkDib(header, bits);
    if (d.width * d.height > keepPixels) {
        Picture sized;
        sized.Width = static_cast<int>(d.width);
        sized.Height = static_cast<int>(d.height);
        return sized;
    }
    // Only the rows the picture shows go into the file; a file size past 32 bits is written
    // as 0, which no reader of ours looks at.
    const std::uint64_t rows = d.stride * d.height;
    const std::uint64_t total = kFileHeader + header.size() + rows;
    auto file = std::make_shared<std::string>();
    file->reserve(static_cast<std::size_t>(total));
    const auto put32 = [&](std::uint64_t v) {
        for (int k = 0; k < 4; ++k) file->push_back(static_cast<char>((v >> (8 * k)) & 0xff));
    };
    file->append("BM");
    put32(total <= 0xffffffffu ? total : 0);
    put32(0);
    put32(kFileHeader + header.size());
    const std::size_t headerAt = file->size();
    file->append(reinterpret_cast<const char*>(header.data()), header.size());
    // A header that says it is longer than its area has no colour table (checkDib saw to
    // that); the file's reader wants the pixel rows after the stated length, so the copy
    // states its real one.
    if (d.h.size > header.size()) {
        for (int k = 0; k < 4; ++k)
            (*file)[headerAt + static_cast<std::size_t>(k)] =
                static_cast<char>((header.size() >> (8 * k)) & 0xff);
    }
    file->append(reinterpret_cast<const char*>(bits.data()), static_cast<std::size_t>(rows));
    Picture picture;
    picture.Width = static_cast<int>(d.width);
    picture.Height = static_cast<int>(d.height);
    picture.EncodedFormat = Format::Bmp;
    picture.Encoded = std::move(file);
    return picture;
}

Picture decodeDib(std::span<const std::byte> header, std::span<const std::byte> bits) {
    const CheckedDib d = checkDib(header, bits);
    const DibHeader& h = d.h;
    const std::uint64_t width = d.width, height = d.height, stride = d.stride;
    const std::uint64_t colors = d.colors, tableAt = d.tableAt;

    Picture picture = detail::makePicture("bmp", width, height);
    std::uint8_t* out = picture.Rgba.data();
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint64_t stored = h.height > 0 ? height - 1 - y : y;
        const std::span<const std::byte> row = bits.subspan(stored * stride, stride);
        for (std::uint64_t x = 0; x < width; ++x, out += 4) {
            out[3] = 255;
            if (h.bitCount <= 8) {
                unsigned index = 0;
                if (h.bitCount == 1)
                    index = (unsigned(row[x / 8]) >> (7 - x % 8)) & 1;
                else if (h.bitCount == 4)
                    index = x % 2 ? unsigned(row[x / 2]) & 15 : unsigned(row[x / 2]) >> 4;
                else
                    index = unsigned(row[x]);
                if (index < colors) {
                    const std::size_t entry = tableAt + std::size_t{index} * 4;
                    out[0] = std::uint8_t(header[entry + 2]);
                    out[1] = std::uint8_t(header[entry + 1]);
                    out[2] = std::uint8_t(header[entry]);
                }  // past the table: opaque black
            } else if (h.bitCount == 16) {
                // Always 5-5-5; the masks are not read.
                const unsigned v = u16(row, x * 2);
                out[0] = std::uint8_t(((v >> 10) & 31) * 8);
                out[1] = std::uint8_t(((v >> 5) & 31) * 8);
                out[2] = std::uint8_t((v & 31) * 8);
            } else {
                const std::size_t at = x * (h.bitCount / 8);
                out[0] = std::uint8_t(row[at + 2]);
                out[1] = std::uint8_t(row[at + 1]);
                out[2] = std::uint8_t(row[at]);
                // A zero alpha in 32-bit data means the producer left the byte unused.
                if (h.bitCount == 32 && row[at + 3] != std::byte{0})
                    out[3] = std::uint8_t(row[at + 3]);
            }
        }
    }
    return picture;
}

Picture decodeDib(std::span<const std::byte> data) {
    const DibHeader h = readHeader(data);
    const std::uint64_t offset = packedBitsOffset(h);
    if (offset > data.size()) throw Error("bmp: colour table is truncated");
    return decodeDib(data.first(offset), data.subspan(offset));
}

namespace {

// The file's info header and where its pixel rows start, checked.
std::pair<DibHeader, std::uint64_t> fileHeader(std::span<const std::byte> data) {
    if (data.size() < kFileHeader + kHeaderBytes) throw Error("bmp: header is truncated");
    const std::uint64_t bitsAt = u32(data, 10);
    const DibHeader h = readHeader(data.subspan(kFileHeader));
    if (bitsAt < kFileHeader + std::max(h.size, kHeaderBytes) || bitsAt > data.size())
        throw Error("bmp: bad pixel data offset");
    return {h, bitsAt};
}

}  // namespace

detail::Size detail::sizeBmp(std::span<const std::byte> data) {
    const DibHeader h = fileHeader(data).first;
    const Size size{static_cast<std::uint64_t>(h.width),
                    static_cast<std::uint64_t>(std::llabs(h.height))};
    checkSize("bmp", size.width, size.height);
    return size;
}

Picture detail::decodeBmp(std::span<const std::byte> data) {
    const std::uint64_t bitsAt = fileHeader(data).second;
    const std::span<const std::byte> info = data.subspan(kFileHeader);
    return decodeDib(info.first(bitsAt - kFileHeader), data.subspan(bitsAt));
}

}  // namespace tessaro::image
