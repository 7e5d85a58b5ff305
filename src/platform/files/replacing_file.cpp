#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "platform/base/error.h"

namespace tessaro::files {

ReplacingFile::Temp ReplacingFile::createBeside(const std::string& target,
                                                const std::string& what) {
    const std::filesystem::path t(target);
    const std::filesystem::path dir = t.has_parent_path() ? t.parent_path() : ".";
    std::random_device rd;
    // A name is taken only by another writer of the same target at the same moment; a hundred
    // random names all taken means something else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto name = fmt::format(".{}.{:08x}.tmp", t.filename().string(), rd());
        std::string path = (dir / name).string();
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {std::move(path), fd};
        if (errno != EEXIST) throw Error(fmt::format("create {}: {}", what, std::strerror(errno)));
    }
    throw Error(fmt::format("create {}: no free temporary name", what));
}

ReplacingFile::ReplacingFile(const std::string& target, std::string what)
    : target_(target),
      what_(std::move(what)),
      temp_(createBeside(target_, what_)),
      writer_(temp_.fd, temp_.path),
      stream_(&writer_) {}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (temp_.path.empty()) return;
    if (temp_.fd >= 0) ::close(temp_.fd);
    temp_.fd = -1;
    std::remove(temp_.path.c_str());
    temp_.path.clear();
}

void ReplacingFile::commit() {
    stream_.flush();
    const bool written = !stream_.fail();
    const bool closed = ::close(std::exchange(temp_.fd, -1)) == 0;
    if (!written || !closed) {
        const std::string message = fmt::format("write {}: cannot write {}", what_, temp_.path);
        discard();
        throw Error(message);
    }
    if (std::rename(temp_.path.c_str(), target_.c_str()) != 0) {
        const std::string message = fmt::format("create {}: {}", what_, std::strerror(errno));
        discard();
        throw Error(message);
    }
    temp_.path.clear();
}

}  // namespace tessaro::files
