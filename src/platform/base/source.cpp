/*
 * Serves reads at any offset from a caller's bytes or from an open regular file. Both readers
 * return a short count at the end, and zero past it, rather than failing; only system errors
 * throw.
 */
#include "platform/base/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/error.h"

namespace tessaro {

std::size_t MemorySource::readAt(std::uint64_t offset, void* out, std::size_t n) const {
    if (offset >= bytes_.size()) return 0;
    std::size_t avail = bytes_.size() - static_cast<std::size_t>(offset);
    std::size_t k = n < avail ? n : avail;
    if (k) std::memcpy(out, bytes_.data() + offset, k);
    return k;
}

FileSource::FileSource(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) throw Error("open " + path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        // Saved first, because close may overwrite errno before the message is built.
        int err = errno;
        ::close(fd_);
        throw Error("stat " + path + ": " + std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd_);
        throw Error("open " + path + ": not a regular file");
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

FileSource::~FileSource() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t FileSource::readAt(std::uint64_t offset, void* out, std::size_t n) const {
    std::size_t done = 0;
    auto* p = static_cast<char*>(out);
    while (done < n) {
        // pread takes its own offset and leaves the descriptor's position alone, so reads do not
        // depend on each other's order. It may return fewer bytes than asked, hence the loop until
        // n or end of file.
        ssize_t r = ::pread(fd_, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            throw Error(std::string("read: ") + std::strerror(errno));
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

}  // namespace tessaro
