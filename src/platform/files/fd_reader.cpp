/*
 * Reads a descriptor to its end into 1 MiB blocks and serves random reads from them. Every block
 * before the last is filled completely, so a plain division of the offset finds the block and the
 * remainder the place in it.
 */
#include "platform/files/fd_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/base/error.h"

namespace tessaro::files {

namespace {

// Uses a larger unit only when it divides exactly: 2^31 gives "2 GiB", 1000 gives "1000 bytes".
std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

// Copies block by block and returns a short count at the end of the data, or 0 from an offset at
// or past it.
std::size_t StreamBytes::readAt(std::uint64_t offset, void* out, std::size_t n) const {
    std::size_t done = 0;
    auto* to = static_cast<char*>(out);
    while (done < n && offset < size_) {
        const auto block = static_cast<std::size_t>(offset / kBlockBytes);
        const auto at = static_cast<std::size_t>(offset % kBlockBytes);
        const std::uint64_t left = size_ - offset;
        std::size_t k = std::min(n - done, kBlockBytes - at);
        if (k > left) k = static_cast<std::size_t>(left);
        std::memcpy(to + done, blocks_[block].get() + at, k);
        done += k;
        offset += k;
    }
    return done;
}

std::string StreamBytes::str() const {
    std::string out(static_cast<std::size_t>(size_), '\0');
    readAt(0, out.data(), out.size());
    return out;
}

StreamBytes readFdWhole(int fd, std::uint64_t maxBytes, const std::string& capReason) {
    StreamBytes bytes;
    for (;;) {
        const auto at = static_cast<std::size_t>(bytes.size_ % StreamBytes::kBlockBytes);
        // The second test matters when a read is retried after EINTR: the offset is still 0 but
        // the empty block is already there.
        if (at == 0 && bytes.size_ / StreamBytes::kBlockBytes == bytes.blocks_.size()) {
            bytes.blocks_.push_back(
                std::make_unique_for_overwrite<char[]>(StreamBytes::kBlockBytes));
        }
        const ssize_t r =
            ::read(fd, bytes.blocks_.back().get() + at, StreamBytes::kBlockBytes - at);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw Error(std::strerror(errno));
        }
        if (r == 0) return bytes;
        // size_ never exceeds maxBytes, so the subtraction cannot wrap. A stream of exactly
        // maxBytes passes, as its next read returns 0.
        if (static_cast<std::uint64_t>(r) > maxBytes - bytes.size_)
            throw Error("more than " + sizeText(maxBytes) +
                        (capReason.empty() ? "" : " (" + capReason + ")"));
        bytes.size_ += static_cast<std::uint64_t>(r);
    }
}

}  // namespace tessaro::files
