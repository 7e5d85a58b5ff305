// The verbose line that a path-to-path conversion prints once the package is parsed.
#pragma once

#include <cstddef>
#include <string>

namespace tessaro::convert {

// "parsed: B blocks, I images, page WxH twips" with a line break: the number of top-level
// body blocks, of decoded pictures, and the page size of the last section (or the default
// A4 size of a document without section properties) in twips.
std::string parseSummary(std::size_t blocks, std::size_t images, long widthTwips,
                         long heightTwips);

}  // namespace tessaro::convert
