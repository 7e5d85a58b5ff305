#include "platform/files/replacing_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <utility>

#include <fmt/format.h>

#include "platform/base/error.h"

namespace tessaro::files {

namespace {

// ---- Temporary files in progress, for a signal handler to remove
//
// A slot holds a heap copy of a temporary file's path while it is being written. The handler
// claims every slot (swapping in kClaimed) before it reads a path, so a writer that finishes
// at the same moment finds its slot claimed and leaves the copy alone: no path is freed while
// the handler may read it. Slots are plain atomics, which a signal handler may touch.
constexpr std::size_t kTempSlots = 1024;
std::atomic<char*> tempSlots[kTempSlots];
char claimedMark;
char* const kClaimed = &claimedMark;
static_assert(std::atomic<char*>::is_always_lock_free);

// Temporary files being made at this moment, and whether a handler has begun removing them. The
// signal may be taken by any thread, also while another is between making its file and
// registering it: the handler waits until no file is half made, and after it has begun no new
// one is made, so none is left behind. (Sequentially consistent atomics: either the maker sees
// the handler's flag, or the handler sees the maker's count.)
std::atomic<int> tempsBeingMade{0};
std::atomic<bool> removingTemps{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Counts a temporary file being made for its lifetime, with the ending signals held in this
// thread. Once a handler has begun removing files the process is about to end: the thread
// waits for that instead of making a file that nothing would remove.
class MakingTemp {
public:
    MakingTemp() {
        tempsBeingMade.fetch_add(1);
        if (removingTemps.load()) {
            tempsBeingMade.fetch_sub(1);
            for (;;) ::pause();  // the signals are held here; another thread ends the process
        }
    }
    ~MakingTemp() { tempsBeingMade.fetch_sub(1); }
    MakingTemp(const MakingTemp&) = delete;
    MakingTemp& operator=(const MakingTemp&) = delete;
};

// The slot now holding a copy of `path`, or -1 when every slot is taken (the file is then not
// removed on a signal; a process writes far fewer files at once).
int registerTemp(const std::string& path) {
    char* copy = new char[path.size() + 1];
    std::memcpy(copy, path.c_str(), path.size() + 1);
    for (std::size_t i = 0; i < kTempSlots; ++i) {
        char* expected = nullptr;
        if (tempSlots[i].compare_exchange_strong(expected, copy)) return static_cast<int>(i);
    }
    delete[] copy;
    return -1;
}

void unregisterTemp(int slot) {
    if (slot < 0) return;
    char* held = tempSlots[slot].load();
    // Claimed by the signal handler, which may be reading the path: the process is ending, so
    // the copy is left to it.
    if (held != kClaimed && tempSlots[slot].compare_exchange_strong(held, nullptr)) delete[] held;
}

// Keeps SIGINT and SIGTERM from this thread while a temporary file is made and registered, so
// no signal can end the process between the two and leave the file behind.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// ---- Opening the output

// Symbolic links are followed at most this many times, as the kernel does.
constexpr int kMaxLinkHops = 40;

std::string label(const std::string& what, const std::string& given) {
    return what.empty() ? given : what + ": " + given;
}

// `path` with its symbolic links followed; a link whose target does not exist yet gives that
// target, so the file is made where the link points.
std::string followLinks(const std::string& given, const std::string& name) {
    std::filesystem::path path(given);
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path.string();
        if (hops == kMaxLinkHops) throw Error("create " + name + ": " + std::strerror(ELOOP));
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
        if (n < 0 || n == static_cast<ssize_t>(sizeof buf))
            throw Error("create " + name + ": " + std::strerror(n < 0 ? errno : ENAMETOOLONG));
        const std::filesystem::path next(std::string(buf, static_cast<std::size_t>(n)));
        path = next.is_absolute() || !path.has_parent_path() ? next : path.parent_path() / next;
    }
}

}  // namespace

struct ReplacingFile::Opened {
    std::string target;
    std::string temp;  // empty when written directly
    int fd = -1;
    int slot = -1;
};

ReplacingFile::Opened ReplacingFile::open(const std::string& given, const std::string& what) {
    const std::string name = label(what, given);
    Opened o;
    o.target = followLinks(given, name);
    struct stat st {};
    if (::stat(o.target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw Error("create " + name + ": " + std::strerror(EISDIR));
        if (!S_ISREG(st.st_mode)) {
            // A device or FIFO (a terminal, the null device, a pipe to another program) is
            // where the content is meant to go; replacing it with a file would destroy it.
            o.fd = ::open(o.target.c_str(), O_WRONLY | O_CLOEXEC);
            if (o.fd < 0) throw Error("create " + name + ": " + std::strerror(errno));
            return o;
        }
    }
    const std::filesystem::path t(o.target);
    const std::filesystem::path dir = t.has_parent_path() ? t.parent_path() : ".";
    std::random_device rd;
    // A name is taken only by another writer of the same target at the same moment; a hundred
    // random names all taken means something else is wrong.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto temp = fmt::format(".{}.{:08x}.tmp", t.filename().string(), rd());
        std::string path = (dir / temp).string();
        SignalsHeld held;
        const MakingTemp making;
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            o.slot = registerTemp(path);
            o.temp = std::move(path);
            o.fd = fd;
            return o;
        }
        if (errno != EEXIST) throw Error("create " + name + ": " + std::strerror(errno));
    }
    throw Error("create " + name + ": no free temporary name");
}

void removeTemporaryFilesOnSignal() noexcept {
    removingTemps.store(true);
    while (tempsBeingMade.load() != 0) {
        // Another thread is making a file (with the signals held there): it is registered
        // within a system call or two.
    }
    for (std::atomic<char*>& slot : tempSlots) {
        char* path = slot.exchange(kClaimed);
        if (path != nullptr && path != kClaimed) ::unlink(path);
    }
}

ReplacingFile::ReplacingFile(const std::string& target, std::string what)
    : ReplacingFile(label(what, target), open(target, what)) {}

ReplacingFile::ReplacingFile(std::string name, Opened opened)
    : name_(std::move(name)),
      target_(std::move(opened.target)),
      temp_(std::move(opened.temp)),
      fd_(opened.fd),
      slot_(opened.slot),
      writer_(fd_, name_),
      stream_(&writer_) {}

ReplacingFile::~ReplacingFile() { discard(); }

void ReplacingFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (temp_.empty()) return;
    std::remove(temp_.c_str());
    unregisterTemp(std::exchange(slot_, -1));
    temp_.clear();
}

void ReplacingFile::commit() {
    stream_.flush();
    try {
        writer_.finish();
    } catch (const Error&) {
        discard();
        throw;
    }
    // The descriptor is gone after close whatever it returns, so it is never retried; a
    // failure there may be the last write failing.
    if (::close(std::exchange(fd_, -1)) != 0) {
        const std::string message = "write " + name_ + ": " + std::strerror(errno);
        discard();
        throw Error(message);
    }
    if (temp_.empty()) return;
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const std::string message = "create " + name_ + ": " + std::strerror(errno);
        discard();
        throw Error(message);
    }
    unregisterTemp(std::exchange(slot_, -1));
    temp_.clear();
}

}  // namespace tessaro::files
