// Random-access byte sources: a package is read at any offset, from a file or from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tessaro {

class RandomAccessSource {
public:
    virtual ~RandomAccessSource() = default;
    // Copies up to `n` bytes at `offset` into `out`; returns how many were copied, which is
    // less than `n` only at the end of the source. Throws Error on a read failure.
    virtual std::size_t readAt(std::uint64_t offset, void* out, std::size_t n) const = 0;
    virtual std::uint64_t size() const = 0;
};

// A view of bytes owned by the caller, which must outlive the source.
class MemorySource final : public RandomAccessSource {
public:
    explicit MemorySource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    MemorySource(const void* data, std::size_t n)
        : bytes_(static_cast<const std::byte*>(data), n) {}
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t n) const override;
    std::uint64_t size() const override { return bytes_.size(); }

private:
    std::span<const std::byte> bytes_;
};

// A file opened for reading and read with pread; closed when the source is destroyed.
class FileSource final : public RandomAccessSource {
public:
    // Throws Error with the system's reason when the file cannot be opened or is not a
    // regular file.
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t n) const override;
    std::uint64_t size() const override { return size_; }

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

}  // namespace tessaro
