// Text stored as UTF-16 code units (either byte order) as UTF-8, backed by ICU.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro::unicode {

enum class ByteOrder { LittleEndian, BigEndian };

// `bytes` read as UTF-16 code units in `order` and written as UTF-8: a surrogate without its
// partner and an odd last byte become U+FFFD; a byte-order mark is text like any other here.
// The result is measured before it is made: past `maxBytes` of UTF-8 an Error says so and
// nothing more than the code units has been allocated.
std::string decodeUtf16(std::string_view bytes, ByteOrder order, std::size_t maxBytes);

}  // namespace tessaro::unicode
