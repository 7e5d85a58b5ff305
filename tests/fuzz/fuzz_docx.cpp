// Fuzz target: the bytes of a .docx package (or of an encrypted compound file), read and
// rendered. Seeds: the shared corpus and the hostile packages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessaro::fuzz::convertBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
