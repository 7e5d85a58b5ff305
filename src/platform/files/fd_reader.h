// Reading a whole stream (a pipe, a terminal, a file) from a descriptor into memory, with a cap
// on its size: a stream announces no size, and one without an end would otherwise fill memory.
#pragma once

#include <cstdint>
#include <string>

namespace tessaro::files {

// Reads `fd` (not owned) to its end and returns its bytes. A stream longer than `maxBytes` is
// not read past the read that crosses the cap, keeps no more than `maxBytes`, and throws Error
// ("more than N bytes", or "more than 2 GiB" for a whole number of MiB or GiB). A failed read
// throws Error with the system's reason.
std::string readFdWhole(int fd, std::uint64_t maxBytes);

}  // namespace tessaro::files
