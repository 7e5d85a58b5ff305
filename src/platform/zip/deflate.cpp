#include "platform/zip/deflate.h"

#include <memory>

#include <libdeflate.h>

#include "platform/base/error.h"

namespace tessaro::zip {
namespace {

// One compressor per level and thread, made on first use and kept: making one allocates its
// tables, which costs more than compressing a page's content.
libdeflate_compressor* compressor(Effort effort) {
    using Owned = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;
    thread_local Owned fast(nullptr, libdeflate_free_compressor);
    thread_local Owned pictures(nullptr, libdeflate_free_compressor);
    Owned& c = effort == Effort::Fast ? fast : pictures;
    if (!c) c.reset(libdeflate_alloc_compressor(static_cast<int>(effort)));
    if (!c) throw Error("deflate: out of memory");
    return c.get();
}

}  // namespace

std::string zlibCompress(std::span<const std::uint8_t> data, Effort effort) {
    libdeflate_compressor* c = compressor(effort);
    const std::size_t bound = libdeflate_zlib_compress_bound(c, data.size());
    const std::unique_ptr<char[]> buffer(new char[bound]);  // left unset: written before read
    const std::size_t size = libdeflate_zlib_compress(c, data.data(), data.size(), buffer.get(), bound);
    if (size == 0) throw Error("deflate: output does not fit");  // cannot happen within the bound
    // Copied out so that the result holds no more memory than it needs: the bound is about the
    // input's size, and compressed pictures are kept until the file is written.
    return std::string(buffer.get(), size);
}

}  // namespace tessaro::zip
