// The identity of a file, to refuse writing over an input however the two paths spell it.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace tessaro::files {

// Device and inode of a regular file; nothing for anything else or when it cannot be taken.
struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> regularFileId(const std::string& path);  // follows links
std::optional<FileId> regularFileIdOfFd(int fd);

}  // namespace tessaro::files
