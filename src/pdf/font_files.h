// The set of parsed font files that the writers given it share.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>

namespace tessaro::pdf {

class FontFile;

// The font files parsed so far, for every writer whose configuration names this set: each file
// is parsed once for all of them. Its owner decides who shares it (one conversion's passes, or
// every worker of a batch); a writer keeps the set alive while it lives. Safe to use from many
// threads at once: a lookup holds a lock, and the files it hands out are immutable.
class FontFiles {
public:
    FontFiles();
    ~FontFiles();
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;

    // The FontFile for the regular file at `path` as it is now: parsed on the first call, then
    // the same for every later call while the file keeps its device, inode, size and
    // modification time (a file replaced meanwhile is parsed again). Failures are not
    // remembered. Throws as FontFile's constructor (pdf/fonts.h), or Error with the system's
    // reason when the path cannot be read or is not a regular file.
    std::shared_ptr<const FontFile> file(const std::string& path);
    // The same for bytes of static storage duration, identified by their address and size.
    std::shared_ptr<const FontFile> staticBytes(std::string_view data);

private:
    // A file by path, device, inode, size and modification time; static bytes by address
    // (as a number) and size, with an empty path.
    using Key = std::tuple<std::string, std::uint64_t, std::uint64_t, std::uint64_t, std::int64_t,
                           std::int64_t>;
    // The file under `key`, parsed from `path` (or, when it is empty, from `data`) when it is
    // not yet there.
    std::shared_ptr<const FontFile> find(const Key& key, const std::string& path,
                                         std::string_view data);

    std::mutex mutex_;
    std::map<Key, std::shared_ptr<const FontFile>> files_;
};

}  // namespace tessaro::pdf
