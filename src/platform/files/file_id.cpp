/*
 * Identifies a file by the device and inode that stat or fstat reports, for a path or an open
 * descriptor.
 */
#include "platform/files/file_id.h"

#include <sys/stat.h>

namespace tessaro::files {

namespace {

std::optional<FileId> idOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

}  // namespace

std::optional<FileId> regularFileId(const std::string& path) {
    struct stat st {};
    // A link and its target give the same identity; a path where nothing exists gives none.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return idOf(st);
}

std::optional<FileId> regularFileIdOfFd(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return idOf(st);
}

}  // namespace tessaro::files
