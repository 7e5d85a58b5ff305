// The two conversions that join the package reader to the renderer.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/base/source.h"
#include "render/options.h"

namespace tessaro::convert {

// Converts the package at `inPath` into a PDF file at `outPath`. Throws Error prefixed
// "parse docx: " or "render pdf: ".
void Convert(const std::string& inPath, const std::string& outPath, render::Options options);

// Converts the package read from `source` (of `size` bytes) into a PDF written to `out`. The
// caller owns both. Throws Error prefixed "parse docx: " or "render pdf: ".
void ConvertReader(const RandomAccessSource& source, std::int64_t size, std::ostream& out,
                   render::Options options);

}  // namespace tessaro::convert
