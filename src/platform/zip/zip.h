// Read-only ZIP archives over a random-access source (libzip underneath; deflated entries are
// inflated by libdeflate when their headers are consistent, by libzip otherwise).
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

// Decompressed bytes that several archives draw from together: the converted package and
// every package read out of it (an embedded document or workbook), so that nesting packages
// cannot multiply the package cap. Used by one thread at a time.
class InflateBudget {
public:
    explicit InflateBudget(std::uint64_t cap) : cap_(cap) {}
    // Counts `n` more decompressed bytes. Throws Error once the total passes the cap.
    void spend(std::uint64_t n);
    std::uint64_t spent() const { return spent_; }
    // True when `n` more bytes stay within the cap.
    bool allows(std::uint64_t n) const { return n <= cap_ && spent_ <= cap_ - n; }

private:
    std::uint64_t cap_;
    std::uint64_t spent_ = 0;
};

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
    // deflate stream) or passes a size limit ("part larger than N MiB decompressed").
    std::string read() const;
    // The same, with the part cap lowered to `maxBytes` for this read: inflating stops one
    // byte past it.
    std::string read(std::uint64_t maxBytes) const;
    // Up to `n` leading bytes of the entry (fewer when it is shorter). Throws Error as read.
    std::string readPrefix(std::size_t n) const;
    // The archive holding this entry: an archive opened over this entry's bytes with its
    // limits and budget counts against the same budget.
    const Archive& archive() const { return *archive_; }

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
    // archive. Its decompressed bytes count against `budget`, shared with other archives, or
    // when that is null against a budget of its own of limits.PackageBytes. Throws Error
    // with libzip's reason when it is no readable ZIP archive.
    Archive(const RandomAccessSource& source, std::uint64_t size, ReadLimits limits = {},
            std::shared_ptr<InflateBudget> budget = nullptr);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // The entry of exactly this name, or nullptr.
    const Entry* find(std::string_view name) const;
    // Every entry whose name begins with `prefix`, in name order.
    std::vector<const Entry*> withPrefix(std::string_view prefix) const;
    // Every entry, in name order.
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }
    const ReadLimits& limits() const;
    // The budget the archive's reads count against; never null.
    const std::shared_ptr<InflateBudget>& budget() const;

private:
    friend class Entry;
    // Inflates entry `index` piece by piece through libzip, at most `maxBytes` of it.
    std::string readEntry(std::uint64_t index, std::size_t maxBytes) const;
    // The whole entry at once when it is stored or deflated, not encrypted, and everything
    // agrees: its data inflates to exactly the declared size, within `maxBytes` and the
    // budget, and the CRC matches. False when any of that fails: readEntry then reads it and
    // reports what is wrong.
    bool readWhole(std::uint64_t index, std::size_t maxBytes, std::string& out) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tessaro::zip
