// Whole-buffer compression into the zlib format (RFC 1950), which a PDF FlateDecode filter
// reads: libdeflate, which reaches zlib's ratio at its default level in about a third of the
// time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessaro::zip {

// The zlib stream of `data`, compressed at libdeflate's level 6. Throws Error when memory runs
// out.
std::string zlibCompress(std::span<const std::uint8_t> data);

}  // namespace tessaro::zip
