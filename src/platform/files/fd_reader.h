// Reading a whole stream (a pipe, a terminal, a file) from a descriptor into memory, with a cap
// on its size: a stream announces no size, and one without an end would otherwise fill memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/source.h"

namespace tessaro::files {

// The bytes of a stream read whole, held in the blocks they were read into. One buffer grown
// to fit would need its old and its new size at once each time it grew (3 GB of zeros grew one
// to 2.3 GB before the cap stopped it); blocks never hold more than the bytes read and one
// block besides.
class StreamBytes final : public RandomAccessSource {
public:
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t n) const override;
    std::uint64_t size() const override { return size_; }
    // All the bytes in one string (for tests and small streams).
    std::string str() const;

private:
    friend StreamBytes readFdWhole(int fd, std::uint64_t maxBytes, const std::string& capReason);
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;  // each kBlockBytes; the last one filled to size_
    std::uint64_t size_ = 0;
};

// Reads `fd` (not owned) to its end and returns its bytes. A stream longer than `maxBytes` is
// not read past the read that crosses the cap, keeps no more than `maxBytes`, and throws Error
// ("more than N bytes", or "more than 2 GiB" for a whole number of MiB or GiB, followed by
// " (CAPREASON)" when `capReason` says where the cap comes from). A failed read throws Error
// with the system's reason.
StreamBytes readFdWhole(int fd, std::uint64_t maxBytes, const std::string& capReason = {});

}  // namespace tessaro::files
