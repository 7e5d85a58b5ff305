// Buffered writing to a file descriptor with every failure kept, so a write that fails late
// (when the buffer is drained, or when the file is closed) is reported instead of lost.
#pragma once

#include <streambuf>
#include <string>
#include <vector>

namespace tessaro::files {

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

}  // namespace tessaro::files
