#include "platform/zip/deflate.h"

#include <memory>

#include <libdeflate.h>

#include "platform/base/error.h"
#include "platform/zip/codec_pool.h"

namespace tessaro::zip {
namespace {

// One pool per level: a compressor's tables are made for its level.
using Compressors = CodecPool<libdeflate_compressor, libdeflate_free_compressor>;
constinit Compressors fastCompressors;
constinit Compressors pictureCompressors;

}  // namespace

std::string zlibCompress(std::span<const std::uint8_t> data, Effort effort) {
    Compressors& pool = effort == Effort::Fast ? fastCompressors : pictureCompressors;
    const auto lease =
        pool.take([&] { return libdeflate_alloc_compressor(static_cast<int>(effort)); });
    libdeflate_compressor* c = lease.get();
    if (!c) throw Error("deflate: out of memory");
    const std::size_t bound = libdeflate_zlib_compress_bound(c, data.size());
    const std::unique_ptr<char[]> buffer(new char[bound]);  // left unset: written before read
    const std::size_t size = libdeflate_zlib_compress(c, data.data(), data.size(), buffer.get(), bound);
    if (size == 0) throw Error("deflate: output does not fit");  // cannot happen within the bound
    // Copied out so that the result holds no more memory than it needs: the bound is about the
    // input's size, and compressed pictures are kept until the file is written.
    return std::string(buffer.get(), size);
}

}  // namespace tessaro::zip
