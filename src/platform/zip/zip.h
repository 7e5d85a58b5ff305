// Read-only ZIP archives over a random-access source (libzip underneath).
//
// The archive is untrusted: entry sizes declared in the central directory are never believed,
// every read stops at limits::kMaxPartBytes per entry and limits::kMaxPackageBytes for the
// whole archive, and nothing is ever extracted to disk. Entries are found by their exact name
// (letter case included); of two entries with one name the later one in the central directory
// wins.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/limits.h"
#include "platform/base/source.h"

namespace tessaro::zip {

// Caps on decompressed bytes; the defaults are the program's limits, tests pass smaller ones.
struct ReadLimits {
    std::uint64_t PartBytes = limits::kMaxPartBytes;
    std::uint64_t PackageBytes = limits::kMaxPackageBytes;
};

class Archive;

// One entry of an archive. Valid as long as its archive lives.
class Entry {
public:
    const std::string& name() const { return name_; }
    // Decompresses the whole entry. Throws Error when the data is damaged (bad CRC, bad
    // deflate stream) or passes a size limit.
    std::string read() const;
    // Up to `n` leading bytes of the entry (fewer when it is shorter). Throws Error as read.
    std::string readPrefix(std::size_t n) const;

private:
    friend class Archive;
    Entry(const Archive* archive, std::string name, std::uint64_t index)
        : archive_(archive), name_(std::move(name)), index_(index) {}
    const Archive* archive_;
    std::string name_;
    std::uint64_t index_;
};

class Archive {
public:
    // Opens the archive held in the first `size` bytes of `source`, which must outlive the
    // archive. Throws Error with libzip's reason when it is no readable ZIP archive.
    Archive(const RandomAccessSource& source, std::uint64_t size, ReadLimits limits = {});
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The entry of exactly this name, or nullptr.
    const Entry* find(std::string_view name) const;
    // Every entry whose name begins with `prefix`, in name order.
    std::vector<const Entry*> withPrefix(std::string_view prefix) const;
    // Every entry, in name order.
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

private:
    friend class Entry;
    std::string readEntry(std::uint64_t index, std::size_t maxBytes) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tessaro::zip
