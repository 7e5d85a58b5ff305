/*
 * Tests the image code end to end: format sniffing, decoding to RGBA bytes, probing a size without
 * pixels, picking out PNG rows for embedding, reading DIBs and rasterising SVG. Samples come from
 * the encoders in image_samples or from byte builders here, pass through the function under test,
 * and are compared by size and pixel. Tables of named cases drive the larger tests, with
 * SCOPED_TRACE putting the case name into a failure. Refusals are expected as Error, and errorOf
 * turns its message into a string so that the format prefix can be checked. Random input comes
 * from fixed seeds, so a failing run can be repeated.
 */
#include "platform/image/image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "image_samples.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::image {
namespace {

using samples::bytesOf;
using Pixels = std::vector<std::uint8_t>;

// The colour may have any number of channels, which lets one helper build grey, RGB, CMYK and RGBA
// data: solid(16, 16, {77}) gives 256 bytes and a four-value colour gives 1024.
Pixels solid(int width, int height, Pixels colour) {
    Pixels out;
    for (int i = 0; i < width * height; ++i) out.insert(out.end(), colour.begin(), colour.end());
    return out;
}

// The seed is fixed and the standard defines mt19937's sequence, so the same call gives the same
// bytes on every run and platform. Each draw keeps its low eight bits.
Pixels noise(std::size_t n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    Pixels out(n);
    for (auto& v : out) v = static_cast<std::uint8_t>(rng());
    return out;
}

// Takes a list of numbers because binary samples hold zero bytes, at which a plain string literal
// converted to std::string would end. Values from 128 to 255 keep their bit pattern in the char.
std::string bytesString(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

// The sizes are asserted before the loop, so indexing both buffers with one counter stays in
// range. The tolerance applies to each channel, and 0 demands exact equality. A failed ASSERT
// returns from this helper alone; the calling test goes on. Byte 6 is reported as pixel 1, channel
// 2.
void expectPicture(const Picture& picture, int width, int height, const Pixels& rgba,
                   int tolerance = 0) {
    ASSERT_EQ(picture.Width, width);
    ASSERT_EQ(picture.Height, height);
    ASSERT_EQ(picture.Rgba.size(), rgba.size());
    for (std::size_t i = 0; i < rgba.size(); ++i)
        ASSERT_NEAR(picture.Rgba[i], rgba[i], tolerance)
            << "pixel " << i / 4 << " channel " << i % 4;
}

// An empty result means the data decoded. It can't pass for a message, since a search for a prefix
// such as "png: " in an empty string finds nothing. An exception of another type is not caught and
// fails the test.
std::string errorOf(const std::string& data) {
    try {
        decode(bytesOf(data));
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Signatures containing a zero byte are built with an explicit length; without it the
// little-endian TIFF mark would shrink from four bytes to three. The two RIFF cases differ from
// byte 8 on, which shows that the container's name alone does not make a WebP. A signature cut
// short and an empty input both have to give Unknown.
TEST(ImageSniff, NamesTheFormatByItsLeadingBytes) {
    const struct {
        std::string data;
        Format format;
    } cases[] = {
        {std::string("\x89PNG\r\n\x1a\n", 8), Format::Png},
        {"\xff\xd8\xff\xe0", Format::Jpeg},
        {"GIF87a", Format::Gif},
        {"GIF89a...", Format::Gif},
        {"BM....", Format::Bmp},
        {std::string("II*\0", 4), Format::Tiff},
        {std::string("MM\0*", 4), Format::Tiff},
        {std::string("II+\0", 4), Format::Tiff},
        {std::string("RIFF\x10\0\0\0WEBPVP8L", 16), Format::Webp},
        {std::string("RIFF\x10\0\0\0WAVEfmt ", 16), Format::Unknown},
        {"\x89PNG", Format::Unknown},  // cut short
        {"GIF88a", Format::Unknown},
        {"<svg/>", Format::Unknown},
        {"", Format::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(sniffFormat(bytesOf(c.data)), c.format) << c.data;
}

TEST(ImagePng, DecodesEveryLayoutToRgba8) {
    const struct {
        const char* name;
        samples::PngSpec spec;
        // Four bytes per pixel, worked out by hand. In the palette case 0x19 is 00 01 10 01 in
        // binary, so the indexes are 0, 1, 2, 1; tRNS has one value, which clears entry 0 and
        // leaves the others opaque. In the 1-bit case 0xa0 starts with 1 0 1: white, black, white.
        // A 16-bit sample of 0x8080 becomes 128 and 0x1212 becomes 18.
        Pixels rgba;
    } cases[] = {
        {"16-bit RGB is scaled to 8 bits",
         {.width = 2,
          .height = 1,
          .colorType = PNG_COLOR_TYPE_RGB,
          .bitDepth = 16,
          .rows = {0xff, 0xff, 0, 0, 0x80, 0x80, 0, 0, 0xff, 0xff, 0x12, 0x12}},
         {255, 0, 128, 255, 0, 255, 18, 255}},
        {"2-bit palette with tRNS",
         {.width = 4,
          .height = 1,
          .colorType = PNG_COLOR_TYPE_PALETTE,
          .bitDepth = 2,
          .rows = {0x19},
          .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255},
          .transparency = {0}},
         {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 255, 255, 0, 255, 0, 255}},
        {"grey with alpha",
         {.width = 2,
          .height = 1,
          .colorType = PNG_COLOR_TYPE_GRAY_ALPHA,
          .rows = {10, 20, 200, 255}},
         {10, 10, 10, 20, 200, 200, 200, 255}},
        {"1-bit grey",
         {.width = 3, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .rows = {0xa0}},
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey with a transparent value",
         {.width = 2,
          .height = 1,
          .colorType = PNG_COLOR_TYPE_GRAY,
          .rows = {0, 7},
          .transparentGrey = 0},
         {0, 0, 0, 0, 7, 7, 7, 255}},
        {"16-bit RGBA",
         {.width = 1,
          .height = 1,
          .colorType = PNG_COLOR_TYPE_RGB_ALPHA,
          .bitDepth = 16,
          .rows = {0x80, 0x80, 0, 0, 0xff, 0xff, 0x40, 0x40}},
         {128, 0, 255, 64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture picture = decode(bytesOf(samples::writePng(c.spec)));
        expectPicture(picture, c.spec.width, c.spec.height, c.rgba);
        // The Jpeg member holds encoded JPEG data to embed, so a picture decoded from a PNG must
        // leave it empty.
        EXPECT_FALSE(picture.Jpeg);
    }
}

// Which PNG data goes into a PDF as its own compressed rows: only layouts that a PDF reader
// shows as decode does, and only whole, undamaged data (anything else is decoded).
TEST(ImagePng, RowsAreEmbeddableOnlyForPlainWholeGreyOrRgb) {
    const samples::PngSpec rgb{.width = 5, .height = 3, .colorType = PNG_COLOR_TYPE_RGB, .rows = noise(45)};
    const std::string good = samples::writePng(rgb);
    // The file with the byte at `at` (counted from the end when negative) changed or cut.
    const auto flipped = [&](long at) {
        std::string d = good;
        // The exclusive or changes the byte whatever its value was, so a checksum covering it can
        // no longer match. An index of -1 becomes size - 1, the last byte of IEND's CRC.
        d[static_cast<std::size_t>(at < 0 ? static_cast<long>(d.size()) + at : at)] ^= 0x40;
        return d;
    };
    // Points at the chunk's type, not its start: the length field lies in the four bytes before it
    // and the compressed data begins four bytes after it. Hence idat + 6 hits the third data byte,
    // and cutting at idat - 4 removes the chunk together with its length. The final 12 bytes of
    // the file are the empty IEND chunk: length, type and CRC.
    const std::size_t idat = good.find("IDAT");
    const struct {
        const char* name;
        std::string data;
        bool embeddable;
        bool grey;
    } cases[] = {
        {"8-bit RGB", good, true, false},
        {"8-bit grey",
         samples::writePng({.width = 4, .height = 2, .colorType = PNG_COLOR_TYPE_GRAY, .rows = noise(8)}),
         true, true},
        {"interlaced",
         samples::writePng({.width = 5, .height = 3, .colorType = PNG_COLOR_TYPE_RGB, .interlace = true,
                            .rows = noise(45)}),
         false, false},
        {"RGBA", samples::writePng({.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_RGB_ALPHA, .rows = noise(8)}),
         false, false},
        {"palette",
         samples::writePng({.width = 4, .height = 1, .colorType = PNG_COLOR_TYPE_PALETTE, .bitDepth = 2,
                            .rows = {0x19}, .palette = {255, 0, 0, 0, 255, 0, 0, 0, 255}}),
         false, false},
        {"grey with a transparent value",
         samples::writePng({.width = 2, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {0, 7},
                            .transparentGrey = 0}),
         false, false},
        {"16-bit",
         samples::writePng({.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16,
                            .rows = noise(6)}),
         false, false},
        {"compressed rows damaged (CRC)", flipped(static_cast<long>(idat) + 6), false, false},
        {"IEND's CRC damaged", flipped(-1), false, false},
        {"cut before IEND", good.substr(0, good.size() - 12), false, false},
        {"no IDAT", good.substr(0, idat - 4) + good.substr(good.size() - 12), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = embeddablePng(bytesOf(c.data));
        ASSERT_EQ(rows.has_value(), c.embeddable);
        // A refused case has nothing more to compare, and reading through the empty optional below
        // would be undefined.
        if (!rows) continue;
        EXPECT_EQ(rows->Grey, c.grey);
        const Picture probed = probe(std::make_shared<const std::string>(c.data));
        ASSERT_TRUE(probed.Png);
        // probe must offer the very rows that embeddablePng finds, so the two ways to reach them
        // can't drift apart.
        EXPECT_EQ(probed.Png->Zlib, rows->Zlib);
    }
    // Rows that inflate to more or fewer bytes than the picture's, or with an unknown filter
    // type, are refused although every chunk is whole.
    const auto withRows = [](std::string raw, int width, int height) {
        // compressBound gives the worst-case size, which compress needs as room. It then
        // overwrites n with the length really used, and the string is trimmed to that; otherwise
        // the chunk would carry trailing zero bytes.
        std::string z(compressBound(raw.size()), '\0');
        uLongf n = z.size();
        compress(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
        z.resize(n);
        // Lays out a PNG chunk: big-endian length, type, body, then a big-endian CRC. The length
        // counts the body alone, while the CRC covers type and body. The shift binds tighter than
        // the mask, so a body of 13 bytes is written as 0, 0, 0, 13.
        const auto chunk = [](const std::string& type, const std::string& body) {
            std::string c;
            for (int s = 24; s >= 0; s -= 8) c += static_cast<char>(body.size() >> s & 0xFF);
            c += type + body;
            const std::string crcOf = type + body;
            const auto crc = crc32(0, reinterpret_cast<const Bytef*>(crcOf.data()), static_cast<uInt>(crcOf.size()));
            for (int s = 24; s >= 0; s -= 8) c += static_cast<char>(crc >> s & 0xFF);
            return c;
        };
        // IHDR is 13 bytes: width and height at four bytes each, then bit depth, colour type,
        // compression, filter and interlace at one byte each.
        std::string ihdr;
        for (const int v : {width, height}) {
            for (int s = 24; s >= 0; s -= 8) ihdr += static_cast<char>(v >> s & 0xFF);
        }
        ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey
        return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
    };
    // A 2 x 2 grey picture needs six bytes, as each row is a filter type followed by two pixels.
    // Here the filters are 0 and 1, both defined by PNG. The next three inputs have one byte too
    // few, one too many, and a second row with filter type 5, where PNG's types end at 4.
    EXPECT_TRUE(embeddablePng(bytesOf(withRows(std::string("\x00\x01\x02\x01\x05\x06", 6), 2, 2))));
    EXPECT_FALSE(embeddablePng(bytesOf(withRows(std::string("\x00\x01\x02\x01\x05", 5), 2, 2))));
    EXPECT_FALSE(embeddablePng(bytesOf(withRows(std::string("\x00\x01\x02\x01\x05\x06\x00", 7), 2, 2))));
    EXPECT_FALSE(embeddablePng(bytesOf(withRows(std::string("\x00\x01\x02\x05\x05\x06", 6), 2, 2))));
}

// At 9 x 9 every one of the seven Adam7 passes has pixels and the picture reaches past one 8 x 8
// block. Pixel i is y * 9 + x and its colour is derived from i without wrapping (i * 3 ends at
// 240), so all 81 colours differ and a misplaced pixel shows up.
TEST(ImagePng, InterlacedPicturesComeOutInRowOrder) {
    samples::PngSpec spec{
        .width = 9, .height = 9, .colorType = PNG_COLOR_TYPE_RGB, .interlace = true};
    Pixels expected;
    for (int i = 0; i < 81; ++i) {
        const Pixels px = {std::uint8_t(i * 3), std::uint8_t(255 - i), std::uint8_t(i)};
        spec.rows.insert(spec.rows.end(), px.begin(), px.end());
        expected.insert(expected.end(), {px[0], px[1], px[2], 255});
    }
    expectPicture(decode(bytesOf(samples::writePng(spec))), 9, 9, expected);
}

TEST(ImagePng, EncodeThenDecodeGivesThePixelsBack) {
    for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {17, 5}}) {
        Picture picture;
        picture.Width = width;
        picture.Height = height;
        // The noise covers alpha too, so the comparison also proves that colours under low alpha
        // survive, which multiplying them by alpha would prevent.
        picture.Rgba = noise(std::size_t(width * height * 4));
        const std::string png = encodePng(picture);
        EXPECT_EQ(sniffFormat(bytesOf(png)), Format::Png);
        expectPicture(decode(bytesOf(png)), width, height, picture.Rgba);
    }
    // Two refusals: a default picture with no size, and a 2 x 2 picture that needs 16 bytes but
    // holds 12. The encoder has to compare the buffer with the dimensions before it reads any
    // rows.
    Picture empty;
    EXPECT_THROW(encodePng(empty), Error);
    Picture mismatched;
    mismatched.Width = mismatched.Height = 2;
    mismatched.Rgba.resize(12);
    EXPECT_THROW(encodePng(mismatched), Error);
}

// JPEG is lossy, so the check allows a difference of 3, and each sample is a single flat colour to
// keep the loss small. Adobe CMYK stores 255 for no ink, giving red = C * K / 255: with 255 and
// 128 that is 128. Plain CMYK stores 0 for no ink, so 0, 255, 255, 0 is full magenta and yellow,
// which is red.
TEST(ImageJpeg, DecodesColourSpacesToRgb) {
    const struct {
        const char* name;
        int components;
        Pixels stored;  // one pixel as written
        bool adobe;
        Pixels rgb;
    } cases[] = {
        {"YCbCr", 3, {200, 40, 90}, false, {200, 40, 90}},
        {"greyscale", 1, {77}, false, {77, 77, 77}},
        {"Adobe CMYK is stored inverted", 4, {255, 0, 0, 255}, true, {255, 0, 0}},
        {"Adobe CMYK with half black", 4, {255, 255, 0, 128}, true, {128, 128, 0}},
        {"plain CMYK", 4, {0, 255, 255, 0}, false, {255, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg =
            samples::writeJpeg(16, 16, c.components, solid(16, 16, c.stored), c.adobe);
        const Picture picture = decode(bytesOf(jpeg));
        expectPicture(picture, 16, 16, solid(16, 16, {c.rgb[0], c.rgb[1], c.rgb[2], 255}), 3);
        EXPECT_FALSE(picture.Jpeg) << "decoded pixels are not the JPEG data";
        // Read without decoding, the picture carries the data to embed as it is.
        const Picture probed = probe(std::make_shared<const std::string>(jpeg));
        EXPECT_EQ(probed.Width, 16);
        EXPECT_EQ(probed.Height, 16);
        EXPECT_FALSE(probed.hasPixels());
        ASSERT_TRUE(probed.Jpeg);
        // Compares contents byte for byte, since the data is embedded without being encoded again.
        EXPECT_EQ(*probed.Jpeg, jpeg);
    }
}

TEST(ImageGif, DecodesTheFirstFrameAlone) {
    // Sixteen entries because the interlaced case uses indexes 0 to 8 and the count must be a
    // power of two. Red is ten times the index, so each row's colour tells which row it was.
    const Pixels palette16 = [] {
        Pixels p;
        for (int i = 0; i < 16; ++i) p.insert(p.end(), {std::uint8_t(i * 10), 0, 0});
        return p;
    }();
    const struct {
        const char* name;
        // Filled by position: screen size, frame offset, frame size, interlace, palette,
        // transparent index, pixel indexes. So {3, 2, 1, 1, 2, 1, ...} is a 2 x 1 frame at (1, 1)
        // on a 3 x 2 screen, and the expected picture is 2 x 1. A transparent index must give four
        // zeros, with the palette colour gone as well as the alpha.
        samples::GifSpec spec;
        int width, height;
        Pixels rgba;
    } cases[] = {
        {"palette colours",
         {2, 1, 0, 0, 2, 1, false, {10, 20, 30, 40, 50, 60}, -1, {1, 0}},
         2,
         1,
         {40, 50, 60, 255, 10, 20, 30, 255}},
        {"transparent index",
         {2, 1, 0, 0, 2, 1, false, {10, 20, 30, 40, 50, 60}, 0, {1, 0}},
         2,
         1,
         {40, 50, 60, 255, 0, 0, 0, 0}},
        {"frame inside a larger screen: the screen is left out",
         {3, 2, 1, 1, 2, 1, false, {10, 20, 30, 40, 50, 60}, -1, {0, 1}},
         2,
         1,
         {10, 20, 30, 255, 40, 50, 60, 255}},
        {"one pixel on a screen of 10000 x 10000",
         {10000, 10000, 5000, 5000, 1, 1, false, {10, 20, 30, 40, 50, 60}, -1, {1}},
         1,
         1,
         {40, 50, 60, 255}},
        {"interlaced rows",
         {1, 9, 0, 0, 1, 9, true, palette16, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
         1,
         9,
         {0, 0,   0,  255, 10, 0,   0,  255, 20, 0,   0,  255, 30, 0,   0,  255, 40, 0,
          0, 255, 50, 0,   0,  255, 60, 0,   0,  255, 70, 0,   0,  255, 80, 0,   0,  255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPicture(decode(bytesOf(samples::writeGif(c.spec))), c.width, c.height, c.rgba);
    }
}

// A BITMAPINFOHEADER followed by a colour table of B,G,R,0 entries.
std::string dibHeader(std::int32_t width, std::int32_t height, int bits, int compression,
                      std::uint32_t colorsUsed = 0, const Pixels& table = {}, int size = 40) {
    // Fields that are not set below stay zero. The size must leave room for the highest write, the
    // colour count at bytes 32 to 35.
    std::string h(std::size_t(size), '\0');
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        // Written byte by byte, lowest first, so the result is little-endian on any host.
        for (int i = 0; i < 4; ++i) h[at + std::size_t(i)] = static_cast<char>(v >> (8 * i));
    };
    put32(0, std::uint32_t(size));
    put32(4, std::uint32_t(width));
    // A negative height marks rows stored top-down; the cast keeps its two's complement bits, so
    // -2 is written as 0xFFFFFFFE.
    put32(8, std::uint32_t(height));
    // The plane count, which the format fixes at 1. Writing the low byte is enough here and for
    // the bit depth, as both are 16-bit fields with small values.
    h[12] = 1;
    h[14] = static_cast<char>(bits);
    put32(16, std::uint32_t(compression));
    put32(32, colorsUsed);
    h.append(table.begin(), table.end());
    return h;
}

// Stored pixels are B,G,R and rows are padded to four bytes, so one 24-bit pixel takes 3 bytes and
// a filler. The 16-bit sample is 0xf800: read as 5-5-5 the top bit is ignored and red is 11110
// binary, 30, which gives 240. In the 4-bit case 0x15 holds indexes 1 and 5, and 5 lies past the
// two entries. In the 1-bit case 0x40 starts with bits 0 and 1.
TEST(ImageDib, ReadsEachBitDepthAndRowOrder) {
    const struct {
        const char* name;
        std::string header;
        std::string bits;
        int width, height;
        Pixels rgba;  // empty: the bitmap is refused
    } cases[] = {
        {"24-bit bottom-up",
         dibHeader(1, 2, 24, 0),
         bytesString({1, 2, 3, 0, 4, 5, 6, 0}),
         1,
         2,
         {6, 5, 4, 255, 3, 2, 1, 255}},
        {"24-bit top-down",
         dibHeader(1, -2, 24, 0),
         bytesString({1, 2, 3, 0, 4, 5, 6, 0}),
         1,
         2,
         {3, 2, 1, 255, 6, 5, 4, 255}},
        {"32-bit, zero alpha is opaque",
         dibHeader(2, 1, 32, 0),
         bytesString({1, 2, 3, 0, 4, 5, 6, 128}),
         2,
         1,
         {3, 2, 1, 255, 6, 5, 4, 128}},
        {"16-bit bit fields are read as 5-5-5",
         dibHeader(1, 1, 16, 3),
         bytesString({0x00, 0xf8, 0, 0}),
         1,
         1,
         {240, 0, 0, 255}},
        {"1-bit maps a set bit to the second entry",
         dibHeader(2, 1, 1, 0, 2, {0, 0, 0, 0, 255, 128, 0, 0}),
         bytesString({0x40, 0, 0, 0}),
         2,
         1,
         {0, 0, 0, 255, 0, 128, 255, 255}},
        {"4-bit index past the table is black",
         dibHeader(2, 1, 4, 0, 2, {9, 9, 9, 0, 255, 255, 255, 0}),
         bytesString({0x15, 0, 0, 0}),
         2,
         1,
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"8-bit with a short colour table",
         dibHeader(1, 1, 8, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0}),
         bytesString({0, 0, 0, 0}),
         0,
         0,
         {}},
        {"run-length compression",
         dibHeader(1, 1, 8, 1, 1, {1, 2, 3, 0}),
         bytesString({0, 0, 0, 0}),
         0,
         0,
         {}},
        {"bit fields with 24 bits", dibHeader(1, 1, 24, 3), bytesString({0, 0, 0, 0}), 0, 0, {}},
        {"2 bits per pixel",
         dibHeader(1, 1, 2, 0, 1, {1, 2, 3, 0}),
         bytesString({0, 0, 0, 0}),
         0,
         0,
         {}},
        {"header shorter than 40 bytes",
         dibHeader(1, 1, 24, 0).substr(0, 39),
         bytesString({0, 0, 0, 0}),
         0,
         0,
         {}},
        {"zero width", dibHeader(0, 1, 24, 0), bytesString({0, 0, 0, 0}), 0, 0, {}},
        {"height past 16384", dibHeader(1, 16385, 24, 0), std::string(16385 * 4, '\0'), 0, 0, {}},
        {"pixel rows cut short", dibHeader(2, 2, 24, 0), std::string(15, '\0'), 0, 0, {}},
    };
    // Each refusal isolates one cause. The picture 16385 rows high comes with all its row data, so
    // nothing but the height limit can reject it. The 2 x 2 picture needs two rows of 8 bytes and
    // gets 15 in total. A colour count of 0 at 8 bits stands for all 256 entries, so a table of
    // two is too short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rgba.empty()) {
            EXPECT_THROW(decodeDib(bytesOf(c.header), bytesOf(c.bits)), Error);
        } else {
            expectPicture(decodeDib(bytesOf(c.header), bytesOf(c.bits)), c.width, c.height, c.rgba);
        }
    }
    // The largest side is allowed.
    EXPECT_EQ(
        decodeDib(bytesOf(dibHeader(16384, 1, 24, 0)), bytesOf(std::string(16384 * 3, '\0'))).Width,
        16384);
}

// Covers three ways of finding the pixel rows: from the offset in a BMP file header, from the end
// of the colour table in a packed DIB, and after the masks that follow a bit-field header. The
// first two are given the same header and rows and must produce the same blue and red pixels.
TEST(ImageDib, BmpFilesAndPackedDibsFindTheirPixelRows) {
    // 8-bit, two colours used, 2x1 pixels: indexes 1, 0.
    const std::string header = dibHeader(2, 1, 8, 0, 2, {0, 0, 255, 0, 255, 0, 0, 0});
    const std::string rows = bytesString({1, 0, 0, 0});
    const Pixels expected = {0, 0, 255, 255, 255, 0, 0, 255};
    std::string file = "BM" + std::string(12, '\0') + header + rows;
    // Byte 10 is the lowest byte of the pixel offset. Here it is 14 + 40 + 8 = 62: file header,
    // info header and two table entries. The remaining offset bytes stay zero, so this works up to
    // 255.
    file[10] = static_cast<char>(14 + header.size());
    expectPicture(decode(bytesOf(file)), 2, 1, expected);
    expectPicture(decodeDib(bytesOf(header + rows)), 2, 1, expected);

    // A 40-byte header with bit fields is followed by three masks before the rows.
    const std::string masks = bytesString({0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0});
    // The masks describe the usual B,G,R,A order, so the pixel 1, 2, 3, 4 comes out as 3, 2, 1, 4.
    // Taking the first mask for the pixel would give pure red instead.
    expectPicture(decodeDib(bytesOf(dibHeader(1, 1, 32, 3) + masks + bytesString({1, 2, 3, 4}))), 1,
                  1, {3, 2, 1, 4});

    std::string badOffset = file;
    badOffset[10] = 20;  // inside the info header
    EXPECT_THROW(decode(bytesOf(badOffset)), Error);
}

// The tolerance of 2 leaves room for rounding when colour is multiplied by alpha and divided back.
// A pixel with alpha 0 has no colour left after that, so 9, 9, 9, 0 is expected as four zeros. In
// the two-page case the second page is 1 x 1, and the size check would expose it if it were
// picked.
TEST(ImageTiff, DecodesTheFirstPageWithStraightAlpha) {
    const struct {
        const char* name;
        samples::TiffSpec spec;
        Pixels rgba;
        int tolerance;
    } cases[] = {
        {"RGB", {2, 1, 3, {10, 20, 30, 40, 50, 60}}, {10, 20, 30, 255, 40, 50, 60, 255}, 0},
        {"grey", {2, 1, 1, {0, 200}}, {0, 0, 0, 255, 200, 200, 200, 255}, 0},
        {"unassociated alpha",
         {2, 1, 4, {200, 100, 50, 128, 9, 9, 9, 0}},
         {200, 100, 50, 128, 0, 0, 0, 0},
         2},
        {"two pages",
         {2, 1, 3, {10, 20, 30, 40, 50, 60}, true},
         {10, 20, 30, 255, 40, 50, 60, 255},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPicture(decode(bytesOf(samples::writeTiff(c.spec))), c.spec.width, c.spec.height,
                      c.rgba, c.tolerance);
    }
}

// Some pixels pair small colours with alpha 4 or 8. Any detour through multiplied alpha would
// round 1 * 4 / 255 to zero, so the exact comparison shows that the decoder returns straight
// alpha.
TEST(ImageWebp, DecodesLosslessPicturesExactly) {
    // The encoder may drop the colour of fully transparent pixels, so the one here is black.
    const Pixels rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  0,  0,
                         1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11, 255};
    expectPicture(decode(bytesOf(samples::writeWebpLossless(3, 2, rgba))), 3, 2, rgba);
}

TEST(ImageDecode, DamagedOrTruncatedDataIsAnError) {
    const struct {
        const char* format;
        std::string sample;
    } formats[] = {
        {"png: ", samples::writePng({.width = 32,
                                     .height = 32,
                                     .colorType = PNG_COLOR_TYPE_RGB,
                                     .rows = noise(32 * 32 * 3)})},
        {"jpeg: ", samples::writeJpeg(64, 64, 3, noise(64 * 64 * 3), false, 90)},
        {"gif: ", samples::writeGif({16, 16, 0, 0, 16, 16, false, noise(16 * 3), -1,
                                     [] {
                                         Pixels p = noise(256);
                                         // Sixteen palette entries allow indexes 0 to 15, so the
                                         // noise is cut to its low four bits.
                                         for (auto& v : p) v &= 15;
                                         return p;
                                     }()})},
        {"bmp: ", "BM" + bytesString({0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}) +
                      dibHeader(4, 4, 24, 0) + std::string(48, '\x7f')},
        {"tiff: ", samples::writeTiff({16, 16, 3, noise(16 * 16 * 3)})},
        {"webp: ", samples::writeWebpLossless(16, 16, noise(16 * 16 * 4))},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        // The intact sample must decode first; otherwise the errors below could come from a bad
        // sample and prove nothing about the damage.
        ASSERT_NO_THROW(decode(bytesOf(f.sample)));
        // Twelve bytes are the least that still identify a WebP, whose name fills bytes 8 to 11,
        // and they are enough for the other formats too. The format is therefore still recognised
        // in every damaged version, and the error has to carry that format's prefix rather than
        // the one for unknown data.
        const std::string damaged[] = {
            f.sample.substr(0, f.sample.size() / 2),
            f.sample.substr(0, f.sample.size() - 8),
            f.sample.substr(0, 12),
            f.sample.substr(0, 12) + std::string(200, '\xab'),
        };
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // the message begins with the prefix.
        for (const std::string& data : damaged)
            EXPECT_EQ(errorOf(data).rfind(f.format, 0), 0u)
                << data.size() << " bytes: " << errorOf(data);
    }

    // A PNG whose header chunk fails its checksum.
    std::string png =
        samples::writePng({.width = 1, .height = 1, .colorType = PNG_COLOR_TYPE_GRAY, .rows = {0}});
    // Byte 18 is the third byte of the width, after the 8-byte signature and the chunk's length
    // and type. The width turns from 1 into 257 while the stored CRC stays the same.
    png[18] ^= 1;
    EXPECT_EQ(errorOf(png).rfind("png: ", 0), 0u) << errorOf(png);
    EXPECT_EQ(errorOf("plain text"), "image: unknown format");
    EXPECT_EQ(errorOf(""), "image: unknown format");
}

TEST(ImageDecode, HugeDimensionsFailBeforeAnyPixelIsDecoded) {
    std::string jpeg = samples::writeJpeg(8, 8, 3, noise(8 * 8 * 3));
    // The baseline frame header: two marker bytes, two for the length and one for the precision,
    // then height at offset 5 and width at offset 7, both big-endian. The loop below overwrites
    // these two fields with 0xffdc, which is 65500, and leaves the rest of the file alone.
    const std::size_t sof = jpeg.find("\xff\xc0");
    ASSERT_NE(sof, std::string::npos);
    for (std::size_t i = sof + 5; i < sof + 9; i += 2) {  // 65500 x 65500, libjpeg's largest
        jpeg[i] = '\xff';
        jpeg[i + 1] = '\xdc';
    }

    std::string webp = samples::writeWebpLossless(4, 4, noise(64));
    ASSERT_EQ(webp.substr(12, 4), "VP8L");
    // The VP8L header packs width - 1 and height - 1 into 28 bits that start at byte 21, so three
    // full bytes and the low half of byte 24 are set to ones. The upper half of byte 24 holds
    // other fields and is kept.
    webp[21] = webp[22] = webp[23] = '\xff';  // 14-bit width and height minus one: 16384 each
    webp[24] = static_cast<char>((webp[24] & 0xf0) | 0x0f);

    // Written by hand because no pixels are to follow: a 65535 x 65535 screen, flags 0x80
    // announcing a two-entry colour table (the six zeros), then a frame of the same size. The last
    // byte opens the image data, which ends right there.
    const std::string gif = "GIF89a" + bytesString({0xff, 0xff, 0xff, 0xff, 0x80, 0, 0}) +
                            std::string(6, '\0') + "," +
                            bytesString({0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0, 2});

    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"png 50000 x 50000", samples::writePng({.width = 50000,
                                                 .height = 50000,
                                                 .colorType = PNG_COLOR_TYPE_RGB_ALPHA,
                                                 .headerOnly = true})},
        {"jpeg 65500 x 65500", jpeg},
        {"gif 65535 x 65535", gif},
        {"bmp 16384 x 16384", "BM" + bytesString({0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}) +
                                  dibHeader(16384, 16384, 24, 0)},
        {"tiff 50000 x 50000", samples::writeTiff({50000, 50000, 3, {}})},
        {"webp 16384 x 16384", webp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The message matters, not just the failure. The BMP sample has no rows at all and the
        // TIFF has a single one, so a decoder that looked at pixel data before checking the size
        // would report something else. The BMP's sides of 16384 are each allowed, so it must be
        // their product that is refused.
        EXPECT_NE(errorOf(c.data).find("picture too large"), std::string::npos) << errorOf(c.data);
        // Reading the header alone refuses them the same way.
        EXPECT_THROW(probe(std::make_shared<const std::string>(c.data)), Error);
    }
}

// Reading a picture without decoding it gives the size decoding would give, keeps the data
// and makes no pixel; a GIF's size is its first frame's, whatever screen it sits on.
TEST(ImageProbe, GivesTheDecodedSizeWithoutPixels) {
    const struct {
        const char* name;
        std::string data;
        Format format;
        int width, height;
    } cases[] = {
        {"png",
         samples::writePng(
             {.width = 5, .height = 3, .colorType = PNG_COLOR_TYPE_RGB, .rows = noise(45)}),
         Format::Png, 5, 3},
        {"jpeg", samples::writeJpeg(24, 8, 3, noise(24 * 8 * 3)), Format::Jpeg, 24, 8},
        {"gif frame on a large screen",
         samples::writeGif({10000, 10000, 10, 20, 2, 1, false, {1, 2, 3, 4, 5, 6}, -1, {0, 1}}),
         Format::Gif, 2, 1},
        {"bmp", "BM" + bytesString({0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}) +
                    dibHeader(3, -2, 24, 0) + std::string(2 * 12, '\0'),
         Format::Bmp, 3, 2},
        {"tiff", samples::writeTiff({6, 4, 3, noise(6 * 4 * 3)}), Format::Tiff, 6, 4},
        {"webp", samples::writeWebpLossless(4, 2, noise(32)), Format::Webp, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto data = std::make_shared<const std::string>(c.data);
        const Picture probed = probe(data);
        EXPECT_EQ(probed.EncodedFormat, c.format);
        EXPECT_EQ(probed.Width, c.width);
        EXPECT_EQ(probed.Height, c.height);
        EXPECT_TRUE(probed.Rgba.empty());
        // Compares the pointers, so the probed picture has to share the caller's string and not
        // hold a copy of it.
        EXPECT_EQ(probed.Encoded, data);
        // Decoding the same bytes ties the two paths together. The BMP has a height of -2, and
        // both must report 2.
        const Picture decoded = decode(bytesOf(c.data));
        EXPECT_EQ(decoded.Width, c.width);
        EXPECT_EQ(decoded.Height, c.height);
    }
    EXPECT_THROW(probe(std::make_shared<const std::string>("not a picture")), Error);
    EXPECT_THROW(probe(nullptr), Error);
}

// Damage anywhere in a file (flipped bytes, cut tails) must end in a picture or an Error,
// never in a crash; the sanitizer build turns memory faults into failures here.
TEST(ImageDecode, RandomlyDamagedFilesDecodeOrFailCleanly) {
    const std::string files[] = {
        samples::writePng({.width = 8,
                           .height = 8,
                           .colorType = PNG_COLOR_TYPE_PALETTE,
                           .bitDepth = 4,
                           .interlace = true,
                           .rows = noise(32),
                           .palette = noise(48),
                           .transparency = {0, 128}}),
        samples::writeJpeg(24, 24, 3, noise(24 * 24 * 3), false, 80),
        samples::writeGif({8, 8, 0, 0, 8, 8, true, noise(48), 3, Pixels(64, 5)}),
        "BM" + bytesString({0, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0}) +
            dibHeader(8, 8, 1, 0, 2, {0, 0, 0, 0, 255, 255, 255, 0}) + std::string(32, '\x5a'),
        samples::writeTiff({8, 8, 4, noise(8 * 8 * 4)}),
        samples::writeWebpLossless(8, 8, noise(8 * 8 * 4)),
    };
    // A fixed seed makes all 1800 variants, 300 for each of the six files, the same on every run.
    // The generator runs on from file to file, so adding or reordering samples changes the damage
    // done to the later ones.
    std::mt19937 rng(42);
    constexpr int kRounds = 300;
    for (const std::string& file : files) {
        for (int round = 0; round < kRounds; ++round) {
            std::string data = file;
            // One to four bytes are overwritten; a draw may repeat a position or the value already
            // there. About one round in four is then also cut to a length from 0 to size - 1, so
            // empty input can occur.
            const int flips = 1 + int(rng() % 4);
            for (int i = 0; i < flips; ++i)
                data[rng() % data.size()] = static_cast<char>(rng());
            if (rng() % 4 == 0) data.resize(rng() % data.size());
            try {
                const Picture picture = decode(bytesOf(data));
                // Damage may change the size that is read, so no particular size is expected; the
                // buffer just has to match the dimensions reported with it. An exception other
                // than Error would escape and fail the test.
                ASSERT_EQ(picture.Rgba.size(),
                          std::size_t(picture.Width) * std::size_t(picture.Height) * 4);
            } catch (const Error&) {
                // A clean refusal is one of the two allowed outcomes.
            }
        }
    }
}

// The colour of pixel (x, y) of a picture.
Pixels pixelAt(const Picture& picture, int x, int y) {
    // Rows follow each other without padding at four bytes a pixel: in a picture 200 wide, (99,
    // 50) starts at (50 * 200 + 99) * 4 = 40396. The coordinates are not checked, so they must lie
    // inside the picture.
    const auto at = (std::size_t(y) * std::size_t(picture.Width) + std::size_t(x)) * 4;
    return {picture.Rgba.begin() + std::ptrdiff_t(at),
            picture.Rgba.begin() + std::ptrdiff_t(at + 4)};
}

// Deliberately left open with a trailing space: the caller appends attributes and the closing
// bracket.
constexpr const char* kSvgOpen = "<svg xmlns='http://www.w3.org/2000/svg' ";

// Each side is twice the view box, truncated and limited to 4096. For 3000 x 1000 the width would
// be 6000 and becomes 4096 while the height stays 2000, so x is scaled by about 1.37 and y by 2.
// The rectangle of 1500 x 500 then ends at 2048 and 1000. Without a usable size the result is an
// empty 512 x 512 picture.
TEST(ImageSvg, RasterIsTwiceTheViewBoxWithEachAxisScaledOnItsOwn) {
    const Pixels red = {255, 0, 0, 255};
    const Pixels clear = {0, 0, 0, 0};
    const struct {
        const char* name;
        std::string attributes;
        std::string body;
        int width, height;
        // Pairs of a position and the colour expected there. Positions keep a pixel or more away
        // from a shape's edge, where smoothing could mix colours: with an edge at x = 100 the
        // checks are at 99 and 101.
        std::vector<std::pair<std::pair<int, int>, Pixels>> probes;
    } cases[] = {
        {"view box 100 x 50",
         "viewBox='0 0 100 50'",
         "<rect width='50' height='50' fill='red'/>",
         200,
         100,
         {{{99, 50}, red}, {{101, 50}, clear}}},
        {"fractions are truncated", "viewBox='0 0 100.4 50.7'", "", 200, 101, {}},
        {"view box origin moves to the corner",
         "viewBox='10 20 100 50' width='7' height='7'",
         "<rect x='10' y='20' width='10' height='10' fill='red'/>",
         200,
         100,
         {{{0, 0}, red}, {{19, 19}, red}, {{21, 21}, clear}}},
        {"wide view box is limited and stretched",
         "viewBox='0 0 3000 1000' preserveAspectRatio='xMidYMid'",
         "<rect width='1500' height='500' fill='red'/>",
         4096,
         2000,
         {{{2046, 998}, red}, {{2049, 998}, clear}, {{2046, 1001}, clear}}},
        {"width and height without a view box",
         "width='40' height='30'",
         "<rect width='20' height='30' fill='red'/>",
         80,
         60,
         {{{39, 59}, red}, {{41, 0}, clear}}},
        {"physical units", "width='1in' height='0.5in'", "", 192, 96, {}},
        {"no size at all draws nothing into 512",
         "",
         "<rect width='10' height='10' fill='red'/>",
         512,
         512,
         {{{0, 0}, clear}, {{9, 9}, clear}}},
        {"zero-sized view box draws nothing into 512",
         "viewBox='0 0 0 50'",
         "<rect width='10' height='10' fill='red'/>",
         512,
         512,
         {{{0, 0}, clear}, {{5, 5}, clear}}},
        {"not-a-number view box", "width='nan' height='50'",
         "<rect width='10' height='10' fill='red'/>", 512, 512, {{{5, 5}, clear}}},
        {"huge view box is limited to 4096 and drawn at its scale",
         "viewBox='0 0 1e30 1e30'",
         "<rect width='1e30' height='5e29' fill='red'/>",
         4096,
         4096,
         {{{10, 10}, red}, {{10, 2045}, red}, {{10, 2050}, clear}}},
        {"a view box beyond what the parser holds is no size: nothing drawn",
         "viewBox='0 0 1e200 1e200'",
         "<rect width='1e200' height='1e200' fill='red'/>",
         512,
         512,
         {{{10, 10}, clear}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = kSvgOpen + c.attributes + ">" + c.body + "</svg>";
        const Picture picture = rasterizeSvg(bytesOf(svg));
        ASSERT_EQ(picture.Width, c.width);
        ASSERT_EQ(picture.Height, c.height);
        // Read without drawing, it has the size it would be drawn at.
        const Picture probed = probeSvg(std::make_shared<const std::string>(svg));
        EXPECT_EQ(probed.Width, c.width);
        EXPECT_EQ(probed.Height, c.height);
        EXPECT_EQ(probed.EncodedFormat, Format::Svg);
        EXPECT_FALSE(probed.hasPixels());
        ASSERT_EQ(picture.Rgba.size(), std::size_t(c.width) * std::size_t(c.height) * 4);
        for (const auto& [at, colour] : c.probes)
            EXPECT_EQ(pixelAt(picture, at.first, at.second), colour)
                << at.first << "," << at.second;
    }
}

// Drawn small, a picture is rasterised small; filters share a bounded number of pixel sweeps
// however large the picture or the filter; work that grows without bound is refused.
TEST(ImageSvg, RasterAndFilterWorkAreBounded) {
    const std::string big = std::string(kSvgOpen) +
                            "width='2048' height='2048'><rect width='2048' height='2048' "
                            "fill='red'/></svg>";
    const std::string blur = std::string(kSvgOpen) +
                             "width='2048' height='2048'><filter id='b'><feGaussianBlur "
                             "stdDeviation='1e9'/></filter><rect width='2048' height='2048' "
                             "filter='url(#b)'/></svg>";
    // Eight small elements share a filter of two steps, so the work comes from their number and
    // not from one large effect.
    const std::string blurs = std::string(kSvgOpen) +
                              "width='2048' height='1024'><filter id='b'><feGaussianBlur "
                              "stdDeviation='5'/><feMorphology radius='9'/></filter>" +
                              [] {
                                  std::string rects;
                                  for (int i = 0; i < 8; ++i)
                                      rects += "<rect width='9' height='9' filter='url(#b)'/>";
                                  return rects;
                              }() +
                              "</svg>";
    const struct {
        const char* name;
        std::string svg;
        int maxWidth, maxHeight;
        int width, height;  // 0: at most kMaxSvgFilterPixels in all, proportions kept
    } cases[] = {
        {"drawn small", big, 300, 120, 300, 120},
        {"asked larger than its own raster", big, 9000, 9000, 4096, 4096},
        {"one huge blur", blur, 4096, 4096, 0, 0},
        {"many filtered elements", blurs, 4096, 4096, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two arguments limit the raster. A square drawing asked for at 300 x 120 comes
        // out at exactly that, so proportions are not kept here, while a request for 9000 still
        // gives its own 4096, twice the 2048 in the file.
        const Picture picture = rasterizeSvg(bytesOf(c.svg), c.maxWidth, c.maxHeight);
        EXPECT_TRUE(picture.hasPixels());
        if (c.width > 0) {
            EXPECT_EQ(picture.Width, c.width);
            EXPECT_EQ(picture.Height, c.height);
        } else {
            // The product is taken in double, where it can't overflow. The exact size is left
            // open; the filter budget bounds the area, and the comparison with the probed size
            // below checks that both sides shrank by the same factor.
            EXPECT_LE(double(picture.Width) * picture.Height, limits::kMaxSvgFilterPixels);
            EXPECT_GT(picture.Width, 0);
            const Picture own = probeSvg(std::make_shared<const std::string>(c.svg));
            EXPECT_NEAR(double(picture.Width) / picture.Height, double(own.Width) / own.Height,
                        0.01);
        }
    }
    // The cost lies in the octave count and not in the size, as the picture is 10 x 10. Both
    // probing and drawing must refuse it, so a caller learns of it before any drawing.
    const std::string turbulence = std::string(kSvgOpen) +
                                   "width='10' height='10'><filter id='t'><feTurbulence "
                                   "numOctaves='1000000000'/></filter><rect width='10' "
                                   "height='10' filter='url(#t)'/></svg>";
    EXPECT_THROW(probeSvg(std::make_shared<const std::string>(turbulence)), Error);
    EXPECT_THROW(rasterizeSvg(bytesOf(turbulence)), Error);
}

// The elements an SVG draws are counted from its XML before librsvg sees it, references
// multiplying what they name; a picture that would draw more than a conversion may is refused.
TEST(ImageSvg, ElementsDrawnAreCountedBeforeDrawing) {
    // Each group refers fan times to the group one level down, so the text grows with levels * fan
    // while the elements drawn grow roughly as fan to the power of levels. Six levels of ten take
    // 61 uses and draw over three million elements.
    auto nestedUse = [](int levels, int fan) {
        std::string defs = "<defs><g id='a0'><rect width='1' height='1'/></g>";
        for (int i = 1; i <= levels; ++i) {
            defs += "<g id='a" + std::to_string(i) + "'>";
            for (int j = 0; j < fan; ++j) defs += "<use href='#a" + std::to_string(i - 1) + "'/>";
            defs += "</g>";
        }
        return defs + "</defs><use href='#a" + std::to_string(levels) + "'/>";
    };
    const struct {
        const char* name;
        std::string body;
        // A use counts as itself plus everything it names, so a rect with two uses gives 1 + 1 + 2
        // * 2 = 6. The contents of defs and clipPath count at the place that refers to them. A
        // missing target adds nothing, and a use inside its own target is not followed again,
        // which ends the loop at 4.
        double elements;  // the <svg> element included
    } cases[] = {
        {"plain shapes", "<rect/><circle/><g><path/></g>", 5},
        {"a use draws what it names again", "<rect id='r'/><use href='#r'/><use href='#r'/>", 6},
        {"definitions count where they are used",
         "<defs><g id='g'><rect/><rect/></g></defs><use href='#g'/>", 5},
        {"a url reference", "<clipPath id='c'><rect/></clipPath><rect clip-path='url(#c)'/>", 4},
        {"a reference to nothing", "<use href='#missing'/><rect fill='url(#none)'/>", 3},
        {"a use inside what it names", "<g id='loop'><rect/><use href='#loop'/></g>", 4},
        // a_i = 1 + 10 (1 + a_(i-1)) from a_0 = 2: 3,222,221 for the last, its use and <svg>.
        {"six levels of ten", nestedUse(6, 10), 3'222'223},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string svg = std::string(kSvgOpen) + "width='10' height='10'>" + c.body + "</svg>";
        EXPECT_EQ(svgWork(bytesOf(svg)).elements, c.elements);
    }

    const std::string many = std::string(kSvgOpen) + "width='10' height='10'>" +
                             nestedUse(6, 10) + "</svg>";
    // Probing draws nothing but must refuse the file as well. The whole message is compared, so it
    // has to state the true count, 3222223, and the limit.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&] { probeSvg(std::make_shared<const std::string>(many)); },
             [&] { rasterizeSvg(bytesOf(many)); }}) {
        try {
            attempt();
            ADD_FAILURE() << "drawn";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "svg: draws 3222223 elements, more than " +
                          std::to_string(limits::kMaxSvgElementsDrawn));
        }
    }
    // Fewer levels stay within the budget and are drawn.
    const std::string fewer = std::string(kSvgOpen) + "width='10' height='10'>" +
                              nestedUse(3, 10) + "</svg>";
    // Three levels of ten come to 3221 for the top group, plus its use and the svg element: 3223.
    EXPECT_TRUE(rasterizeSvg(bytesOf(fewer)).hasPixels());
}

// librsvg draws with colours multiplied by alpha, so half-opaque red is held as about 128 and must
// be divided back to 255. The small tolerances cover the rounding in that step; blue is 0 and
// stays exactly 0.
TEST(ImageSvg, SemiTransparentPaintComesOutWithStraightAlpha) {
    const std::string svg =
        std::string(kSvgOpen) +
        "width='4' height='4'><rect width='4' height='4' fill='#ff8000' fill-opacity='0.5'/></svg>";
    const Pixels px = pixelAt(rasterizeSvg(bytesOf(svg)), 3, 3);
    EXPECT_NEAR(px[0], 255, 2);
    EXPECT_NEAR(px[1], 128, 2);
    EXPECT_EQ(px[2], 0);
    EXPECT_NEAR(px[3], 128, 1);
}

TEST(ImageSvg, MalformedDocumentsAreErrors) {
    // Covers empty input, plain text, a root element that is never closed and a child whose end
    // tag is missing. Each must give an Error with the "svg: " prefix, the same convention the
    // bitmap decoders follow.
    for (const std::string svg : {"", "not xml at all", "<svg xmlns='http://www.w3.org/2000/svg'>",
                                  "<svg xmlns='http://www.w3.org/2000/svg'><rect></svg>"}) {
        try {
            rasterizeSvg(bytesOf(svg));
            ADD_FAILURE() << "accepted: " << svg;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("svg: ", 0), 0u) << e.what();
        }
    }
}

// UTF-16 text of an ASCII string, with its byte order mark.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Each character becomes two bytes, the zero first for big-endian. The braces build a
    // two-character string from the list, so the zero byte is kept and does not end it.
    for (char c : ascii) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
}

TEST(ImageSvg, DocumentsDeclaringEntitiesAreRefusedBeforeParsing) {
    const std::string body = std::string(kSvgOpen) +
                             "width='4' height='4'><rect width='4' height='4' fill='red'/></svg>";
    // Expands to just 100 characters, which any parser could handle. The refusal must therefore
    // come from the declaration itself and not from a limit on expansion.
    const std::string laughs = "<!DOCTYPE svg [<!ENTITY a 'aaaaaaaaaa'>"
                               "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>";
    const struct {
        const char* name;
        std::string svg;
        // The UTF-16 cases put a zero byte beside every character, so a search of the raw bytes
        // for the ASCII keyword would miss the declaration. A DOCTYPE as such is no reason to
        // refuse: the one with public and system identifiers has to be drawn.
        bool refused;
    } cases[] = {
        {"internal entities", laughs + body, true},
        {"parameter entity", "<!DOCTYPE svg [<!ENTITY % p 'x'>]>" + body, true},
        {"after a declaration and a comment",
         "<?xml version='1.0'?><!-- drawn --><!DOCTYPE svg [\n <!ENTITY ns 'n'>\n]>" + body, true},
        {"UTF-16 little-endian", utf16(laughs + body, false), true},
        {"UTF-16 big-endian", utf16(laughs + body, true), true},
        {"a DOCTYPE without entities",
         "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
         "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>" + body,
         false},
        {"no DOCTYPE", body, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both strings stay empty when nothing is thrown, so one expected value serves accepted
        // and refused documents alike. Drawing and probing are caught separately, so each must
        // give the same answer by itself.
        std::string rasterError, probeError;
        try {
            EXPECT_EQ(pixelAt(rasterizeSvg(bytesOf(c.svg)), 3, 3), (Pixels{255, 0, 0, 255}));
        } catch (const Error& e) {
            rasterError = e.what();
        }
        try {
            probeSvg(std::make_shared<const std::string>(c.svg));
        } catch (const Error& e) {
            probeError = e.what();
        }
        const std::string expected = c.refused ? "svg: declares entities" : "";
        EXPECT_EQ(rasterError, expected);
        EXPECT_EQ(probeError, expected);
    }
}

// Packs three bytes into 24 bits and writes them as four digits of six bits. Bytes missing at the
// end count as zero and their digits become '=': the single byte 0xff gives "/w==". Going through
// uint8_t stops a negative char from spreading its sign over the upper bits.
std::string base64(const std::string& in) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += 3) {
        std::uint32_t v = std::uint32_t(std::uint8_t(in[i])) << 16;
        if (i + 1 < in.size()) v |= std::uint32_t(std::uint8_t(in[i + 1])) << 8;
        if (i + 2 < in.size()) v |= std::uint8_t(in[i + 2]);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < in.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < in.size() ? digits[v & 63] : '=';
    }
    return out;
}

// Every file written here would paint the picture red if it were loaded, so a transparent pixel
// shows that it was not. The data URL case is the control: it holds the same PNG inside the
// document and must be drawn, which proves that image elements work at all.
TEST(ImageSvg, LoadsNothingFromOutsideItsBytes) {
    Picture red;
    red.Width = red.Height = 4;
    red.Rgba = solid(4, 4, {255, 0, 0, 255});
    const std::string png = encodePng(red);
    const std::string dir = ::testing::TempDir();
    const std::string redRect = "<rect id='r' width='4' height='4' fill='red'/>";
    const struct {
        std::string name;
        std::string content;
    } files[] = {
        {"svg_outside.png", png},
        {"svg_outside.svg", kSvgOpen + std::string(">") + redRect + "</svg>"},
        {"svg_outside.css", "rect { fill: red }"},
        {"svg_outside.xml", redRect},
    };
    // The temporary stream is destroyed at the end of each statement, so every file is flushed and
    // closed before a document refers to it.
    for (const auto& f : files) std::ofstream(dir + f.name, std::ios::binary) << f.content;

    const struct {
        const char* name;
        std::string doctype;
        std::string element;
        bool drawn;
    } cases[] = {
        {"data URL inside the document", "",
         "<image width='4' height='4' href='data:image/png;base64," + base64(png) + "'/>", true},
        {"absolute file URL", "",
         "<image width='4' height='4' href='file://" + dir + "svg_outside.png'/>", false},
        {"absolute path", "", "<image width='4' height='4' href='" + dir + "svg_outside.png'/>",
         false},
        {"relative path", "", "<image width='4' height='4' xlink:href='svg_outside.png'/>", false},
        {"use of another file", "", "<use href='file://" + dir + "svg_outside.svg#r'/>", false},
        {"external stylesheet", "",
         "<style>@import url(file://" + dir +
             "svg_outside.css);</style><rect width='4' height='4' fill='none'/>",
         false},
        {"external entity",
         "<!DOCTYPE svg [<!ENTITY ext SYSTEM 'file://" + dir + "svg_outside.xml'>]>", "&ext;",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The document type has to precede the root element, so it is put in front of the opening
        // tag. The xlink namespace is declared for the case that uses the older form of href.
        const std::string svg = c.doctype + kSvgOpen +
                                "xmlns:xlink='http://www.w3.org/1999/xlink' width='4' height='4'>" +
                                c.element + "</svg>";
        try {
            const Picture picture = rasterizeSvg(bytesOf(svg));
            // A 4 x 4 document is drawn at 8 x 8, so (3, 3) lies well inside the square that a
            // loaded resource would cover.
            EXPECT_EQ(pixelAt(picture, 3, 3),
                      (c.drawn ? Pixels{255, 0, 0, 255} : Pixels{0, 0, 0, 0}));
        } catch (const Error& e) {
            // Refusing the whole document loads nothing either.
            EXPECT_FALSE(c.drawn) << e.what();
        }
    }
    for (const auto& f : files) std::remove((dir + f.name).c_str());
}

}  // namespace
}  // namespace tessaro::image
