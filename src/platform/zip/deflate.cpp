#include "platform/zip/deflate.h"

#include <memory>

#include <libdeflate.h>

#include "platform/base/error.h"

namespace tessaro::zip {

std::string zlibCompress(std::span<const std::uint8_t> data) {
    // Level 6 gives pictures a slightly smaller stream than zlib's default level, three times
    // faster; the levels above cost several times as much for a few per cent.
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> c(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    if (!c) throw Error("deflate: out of memory");
    std::string out(libdeflate_zlib_compress_bound(c.get(), data.size()), '\0');
    const std::size_t size =
        libdeflate_zlib_compress(c.get(), data.data(), data.size(), out.data(), out.size());
    if (size == 0) throw Error("deflate: output does not fit");  // cannot happen within the bound
    out.resize(size);
    return out;
}

}  // namespace tessaro::zip
