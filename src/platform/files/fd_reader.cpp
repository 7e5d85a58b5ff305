#include "platform/files/fd_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/error.h"

namespace tessaro::files {

namespace {

std::string sizeText(std::uint64_t bytes) {
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        return std::to_string(bytes >> 30) + " GiB";
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string readFdWhole(int fd, std::uint64_t maxBytes) {
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw Error(std::strerror(errno));
        }
        if (r == 0) return bytes;
        if (static_cast<std::uint64_t>(r) > maxBytes - bytes.size())
            throw Error("more than " + sizeText(maxBytes));
        bytes.append(chunk, static_cast<std::size_t>(r));
    }
}

}  // namespace tessaro::files
