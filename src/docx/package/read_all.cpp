#include "docx/package/read_all.h"

#include <fmt/format.h>

#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

std::string readAllToBytes(const RandomAccessSource& source, std::int64_t size) {
    if (size <= 0) throw Error(fmt::format("invalid size {}", size));
    // The container becomes one in-memory copy: bound it like a whole package.
    if (static_cast<std::uint64_t>(size) > limits::kMaxPackageBytes)
        throw Error(fmt::format("container larger than {} MiB", limits::kMaxPackageBytes >> 20));
    // A source that ends early leaves the rest of the buffer zero.
    std::string out(static_cast<std::size_t>(size), '\0');
    source.readAt(0, out.data(), out.size());
    return out;
}

}  // namespace tessaro::docx
