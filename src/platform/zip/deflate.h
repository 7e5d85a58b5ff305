// Whole-buffer compression into the zlib format (RFC 1950), which a PDF FlateDecode filter
// reads: libdeflate, which compresses as well as zlib in a fraction of its time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessaro::zip {

// How hard to compress (libdeflate's levels). Measured on the corpus against zlib's default
// level: page content and fonts, which are small and many, come out 2-4% larger at level 1 in
// a third of the time, where most of the cost of a higher level is setting up its tables for
// each stream; picture pixels come out 2.5% larger at level 3 in a fifth less time than at
// level 6, and 17% larger at level 1.
enum class Effort { Fast = 1, Pictures = 3 };

// The zlib stream of `data`. Throws Error when memory runs out.
std::string zlibCompress(std::span<const std::uint8_t> data, Effort effort = Effort::Pictures);

}  // namespace tessaro::zip
