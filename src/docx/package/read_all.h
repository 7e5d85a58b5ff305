// Reading a whole random-access source into memory, for a package that must be handled as
// one byte string (an encrypted container).
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/source.h"

namespace tessaro::docx {

// The first `size` bytes of `source`, read at offset 0 in one read; a source shorter than
// `size` gives what it holds. Throws Error "invalid size N" for a size of 0 or less, one
// over the package limit, or the source's read error.
std::string readAllToBytes(const RandomAccessSource& source, std::int64_t size);

}  // namespace tessaro::docx
