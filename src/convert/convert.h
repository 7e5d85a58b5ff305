// The two conversions that join the package reader to the renderer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/base/source.h"
#include "render/render.h"

namespace tessaro::convert {

// What a conversion that succeeded left out.
struct Conversion {
    // Pieces of content dropped because reading or drawing them failed: a part, a picture, a
    // chart, a block, a note... Each has its own line to the logger (shown with Verbose).
    // 0: a clean conversion.
    std::size_t Drops = 0;
};

// `options` with the font paths it leaves empty filled from the environment and the system's
// font files, as every conversion would fill them, and with a set of parsed font files that
// every copy of the result shares (from any thread) when it names none. A caller that converts
// many documents looks the fonts up and parses them once this way instead of in every
// conversion; one that converts once needs neither.
render::Options WithSystemFonts(render::Options options);

// Converts the package at `inPath` into a PDF file at `outPath`. Throws Error prefixed
// "parse docx: " or "render pdf: ".
Conversion Convert(const std::string& inPath, const std::string& outPath,
                   render::Options options);

// Converts the package read from `source` (of `size` bytes) into a PDF written to `out`. The
// caller owns both. Throws Error prefixed "parse docx: " or "render pdf: ".
Conversion ConvertReader(const RandomAccessSource& source, std::int64_t size, std::ostream& out,
                         render::Options options);

}  // namespace tessaro::convert
