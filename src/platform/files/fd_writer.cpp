/*
 * Collects stream output in a 64 KiB buffer and writes it to a descriptor. The first write error
 * is kept in error_, and later output is refused. Callers must end with finish, which flushes the
 * rest and turns a stored error into an exception.
 */
#include "platform/files/fd_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/error.h"

namespace tessaro::files {

namespace {

// Large enough that a PDF goes out in few system calls, small enough not to matter.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

FdWriter::FdWriter(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
    buffer_.reserve(kBufferBytes);
}

bool FdWriter::writeAll(const char* p, std::size_t n) {
    if (error_) return false;
    // write may take only part of the data, so the loop goes on from where it stopped.
    while (n > 0) {
        ssize_t w = ::write(fd_, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool FdWriter::drain() {
    bool ok = writeAll(buffer_.data(), buffer_.size());
    // Cleared even after a failure, so the buffer cannot grow past its limit.
    buffer_.clear();
    return ok;
}

FdWriter::int_type FdWriter::overflow(int_type ch) {
    // An eof argument only asks for a flush; success must return something other than eof, hence
    // 0.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return sync() == 0 ? 0 : ch;
    if (buffer_.size() >= kBufferBytes && !drain()) return traits_type::eof();
    buffer_.push_back(traits_type::to_char_type(ch));
    return error_ ? traits_type::eof() : ch;
}

std::streamsize FdWriter::xsputn(const char* s, std::streamsize n) {
    auto count = static_cast<std::size_t>(n);
    // With 60000 bytes held, 10000 more would pass 65536, so the buffer is drained first to keep
    // the order. Pieces of 65536 or more then skip the buffer.
    if (buffer_.size() + count > kBufferBytes) {
        if (!drain()) return 0;
        if (count >= kBufferBytes) return writeAll(s, count) ? n : 0;
    }
    if (error_) return 0;
    buffer_.insert(buffer_.end(), s, s + count);
    return n;
}

int FdWriter::sync() { return drain() ? 0 : -1; }

void FdWriter::finish() {
    // The result can be ignored because error_ records this failure as well as earlier ones.
    drain();
    if (error_) throw Error("write " + name_ + ": " + std::strerror(error_));
}

}  // namespace tessaro::files
