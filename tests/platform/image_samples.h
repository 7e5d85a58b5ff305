// Small pictures made in memory with each format's own encoder, for the decoder tests: what
// the decoders read is what a real producer writes. The samples are valid by construction; an
// encoder failure aborts the test program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/jpeg_writer.h"

namespace tessaro::image::samples {

inline std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

struct PngSpec {
    int width = 0;
    int height = 0;
    int colorType = 0;  // PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlace = false;
    std::vector<std::uint8_t> rows = {};     // packed rows as PNG stores them (16 bits big-endian)
    std::vector<std::uint8_t> palette = {};  // R,G,B triples for palette pictures
    std::vector<std::uint8_t> transparency = {};  // tRNS: alpha per palette entry
    int transparentGrey = -1;                     // tRNS for grey pictures
    bool headerOnly = false;                      // stop after IHDR (for size checks)
};
std::string writePng(const PngSpec& spec);

// JPEG: the shared writer (support/jpeg_writer.h).
using test::writeJpeg;

struct GifSpec {
    int screenWidth = 0;
    int screenHeight = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlace = false;
    std::vector<std::uint8_t> palette = {};  // R,G,B triples; a power of two entries
    int transparent = -1;
    std::vector<std::uint8_t> indexes =
        {};  // rows top to bottom; written in pass order if interlaced
};
std::string writeGif(const GifSpec& spec);

struct TiffSpec {
    int width = 0;
    int height = 0;
    int samples = 3;                        // 1 grey, 3 RGB, 4 RGBA with unassociated alpha
    std::vector<std::uint8_t> pixels = {};  // empty: only a first row of zeros is written
    bool secondPage = false;                // adds a 1x1 page after the first
};
std::string writeTiff(const TiffSpec& spec);

std::string writeWebpLossless(int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace tessaro::image::samples
