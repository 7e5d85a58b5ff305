#include "pdf/font_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "pdf/fonts.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::pdf {

FontFiles::FontFiles() = default;

FontFiles::~FontFiles() = default;

// Parsing holds the lock, so two threads asking for one font at once parse it once.
std::shared_ptr<const FontFile> FontFiles::find(const Key& key, const std::string& path,
                                                std::string_view data) {
    std::lock_guard lock(mutex_);
    if (auto it = files_.find(key); it != files_.end()) return it->second;
    auto file = std::make_shared<const FontFile>(FontSource{path, data, nullptr});
    if (files_.size() < limits::kMaxSharedFontFiles) files_.emplace(key, file);
    return file;
}

std::shared_ptr<const FontFile> FontFiles::file(const std::string& path) {
    // FreeType would block on a FIFO and read a device without end; only regular files go to it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) throw Error(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw Error("not a regular file");
    const Key key{path,
                  static_cast<std::uint64_t>(st.st_dev),
                  static_cast<std::uint64_t>(st.st_ino),
                  static_cast<std::uint64_t>(st.st_size),
                  static_cast<std::int64_t>(st.st_mtim.tv_sec),
                  static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    return find(key, path, {});
}

std::shared_ptr<const FontFile> FontFiles::staticBytes(std::string_view data) {
    const Key key{std::string(), reinterpret_cast<std::uintptr_t>(data.data()), data.size(), 0, 0,
                  0};
    return find(key, {}, data);
}

}  // namespace tessaro::pdf
