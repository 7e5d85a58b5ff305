#include "platform/zip/deflate.h"

#include <memory>
#include <vector>

#include <libdeflate.h>

#include "platform/base/error.h"

namespace tessaro::zip {

std::string zlibCompress(std::span<const std::uint8_t> data) {
    // Level 6 gives pictures a slightly smaller stream than zlib's default level, three times
    // faster; the levels above cost several times as much for a few per cent.
    const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> c(
        libdeflate_alloc_compressor(6), libdeflate_free_compressor);
    if (!c) throw Error("deflate: out of memory");
    std::vector<char> buffer(libdeflate_zlib_compress_bound(c.get(), data.size()));
    const std::size_t size =
        libdeflate_zlib_compress(c.get(), data.data(), data.size(), buffer.data(), buffer.size());
    if (size == 0) throw Error("deflate: output does not fit");  // cannot happen within the bound
    // Copied out so that the result holds no more memory than it needs: the bound is about the
    // input's size, and compressed pictures are kept until the file is written.
    return std::string(buffer.data(), size);
}

}  // namespace tessaro::zip
