// Buffered writing to a file descriptor with every failure kept, so a write that fails late
// (when the buffer is drained, or when the file is closed) is reported instead of lost.
#pragma once

#include <optional>
#include <streambuf>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tessaro::cli {

// A stream buffer over a descriptor it does not own. A failed write makes the stream bad and
// is remembered with its reason.
class FdWriter final : public std::streambuf {
public:
    // `name` is used in messages ("write NAME: reason").
    FdWriter(int fd, std::string name);
    FdWriter(const FdWriter&) = delete;
    FdWriter& operator=(const FdWriter&) = delete;

    // Writes what is still buffered. Throws Error when this or any earlier write failed.
    void finish();

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

private:
    bool drain();
    bool writeAll(const char* p, std::size_t n);

    int fd_;
    std::string name_;
    std::vector<char> buffer_;
    int error_ = 0;  // errno of the first failed write
};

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

}  // namespace tessaro::cli
