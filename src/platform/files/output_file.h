// Output files opened by path, and the identity of a file (to refuse writing over an input).
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace tessaro::files {

// A file created (or truncated) for reading and writing with permission bits 0666 before the
// umask. Closed by `close`, which reports its failure, or by the destructor on ways out that
// already failed.
class OutputFile {
public:
    // Throws Error("create PATH: reason").
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int fd() const { return fd_; }
    // Throws Error("close PATH: reason").
    void close();

private:
    int fd_ = -1;
    std::string path_;
};

// Device and inode of a regular file; nothing for anything else or when it cannot be taken.
struct FileId {
    dev_t dev;
    ino_t ino;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> regularFileId(const std::string& path);  // follows links
std::optional<FileId> regularFileIdOfFd(int fd);

}  // namespace tessaro::files
