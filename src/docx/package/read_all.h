// Reading a whole random-access source into memory, for a package that must be handled as
// one byte string (an encrypted container).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/source.h"

namespace tessaro::docx {

// `size` bytes read from `source` at offset 0 in one read; where the source ends early the
// remaining bytes are zero. Throws Error "invalid size N" for a size of 0 or less, one
// over the package limit, or the source's read error.
std::string readAllToBytes(const RandomAccessSource& source, std::int64_t size);

}  // namespace tessaro::docx
