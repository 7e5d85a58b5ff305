/*
 * Opens an output by path, holds its descriptor until close or destruction, and takes file
 * identities from stat results.
 */
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/error.h"

namespace tessaro::files {

namespace {

std::optional<FileId> idOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
    // O_TRUNC empties an existing file right here, so any comparison with an input must come
    // before construction.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw Error("create " + path + ": " + std::strerror(errno));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::close() {
    int fd = fd_;
    // Cleared before closing, so the destructor cannot close the same number again after a throw,
    // and a second call does nothing.
    fd_ = -1;
    // The descriptor is gone after close whatever it returns, so it is never retried.
    if (fd >= 0 && ::close(fd) != 0) throw Error("close " + path_ + ": " + std::strerror(errno));
}

std::optional<FileId> regularFileId(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return idOf(st);
}

std::optional<FileId> regularFileIdOfFd(int fd) {
    struct stat st {};
    // Asks about the open file itself, so a later rename of its path changes nothing.
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return idOf(st);
}

}  // namespace tessaro::files
