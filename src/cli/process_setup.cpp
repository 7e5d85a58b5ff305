#include "cli/process_setup.h"

#include <malloc.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/files/replacing_file.h"

namespace tessaro::cli {
namespace {

// A long document's finishing pass builds an object for every page and every resource, and
// touching that fresh memory a page of 4 KiB at a time was a third of the CPU of a
// 20,000-page conversion (tens of thousands of page faults). The heap is grown once by
// kTopPad and that range marked for transparent huge pages, so it is faulted in 2 MiB at a
// time where the system allows; growth past it keeps small pages (the batch workers' heaps are
// marked by each worker, below). It reserves address space only: untouched memory costs
// nothing.
constexpr std::size_t kTopPad = 256 << 20;

// glibc's heap for a thread of its own: a mapping of this size aligned to it (its largest heap
// on 64-bit systems), made writable whole at once because kTopPad exceeds it.
constexpr std::uintptr_t kThreadHeap = std::uintptr_t{64} << 20;
constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

void useLargePagesForTheHeap() {
    mallopt(M_TOP_PAD, kTopPad);
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Larger than what is left at the heap's top, so the heap grows (by the block and
    // kTopPad); kept volatile so that the allocation is not optimised away.
    void* volatile grow = malloc(1 << 20);
    free(grow);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = end & ~(kLargePage - 1);
    // Advice only: where it is refused (no transparent huge pages), nothing changes.
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

ThreadHeapInLargePages::ThreadHeapInLargePages() {
    // A first allocation ties the thread to its arena; kept volatile so that it is made.
    void* volatile probe = malloc(1);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    free(probe);
    // At or below the break it is the main heap, marked by tuneProcess; above it, a heap
    // mapped for threads, whose whole aligned span is advised (advice only, as above).
    if (at <= reinterpret_cast<std::uintptr_t>(sbrk(0))) return;
    const std::uintptr_t heap = at & ~(kThreadHeap - 1);
    madvise(reinterpret_cast<void*>(heap), kThreadHeap, MADV_HUGEPAGE);
    // The advice does not reach the 2 MiB that glibc has begun to write (the heap's header,
    // the arena, the first blocks): it already has small pages. The rest of that range is
    // taken by one block that is never written, so the conversions' memory comes from the
    // large pages after it. (Making the range one large page instead, with MADV_COLLAPSE,
    // took several milliseconds per worker and held every other thread's page faults.)
    // Only in a new heap, whose blocks so far fill its start; an arena handed on from a
    // thread that ended is left as it is.
    if (at - heap < kLargePage / 4) filler_ = malloc(heap + kLargePage - at);
}

ThreadHeapInLargePages::~ThreadHeapInLargePages() { free(filler_); }

void tuneProcess() {
    // libzip turns every entry's time into a time_t with mktime. With TZ unset, glibc's mktime
    // looks at /etc/localtime again on every call, under a lock that every worker shares; with
    // TZ naming that same file it reads the zone once. Local time stays what it was.
    if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
    // A conversion allocates and frees buffers of a few hundred kilobytes to a few megabytes
    // (parts, pictures, the PDF) again and again. By default glibc serves each from fresh pages
    // of its own mapping and gives memory back as soon as some is free, so every new buffer
    // pays its page faults again: about a third of the run for a one-page document with a
    // large picture. Kept in the heap and not given back below 64 MiB, the pages are reused;
    // peak memory grows by a few megabytes at most per worker.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    useLargePagesForTheHeap();
}

namespace {

// Set by the first ending signal taken; the handler that set it ends the process.
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void onEndingSignal(int sig) {
    // A second signal may come while the first is handled (`timeout` sends one to the
    // program and one to its process group): taken by another thread, it must not end the
    // process before the first handler has removed the files, so it waits here for that
    // handler to end the process. In the handling thread itself both signals are held.
    if (ending.exchange(true)) {
        for (;;) ::pause();
    }
    files::removeTemporaryFilesOnSignal();
    // The default actions back, for both signals: one of the other kind may be held here
    // too, and once this handler returns it must end the process rather than wait in the
    // handler for this one. Then the signal again: it is held until this handler returns,
    // and then ends the process as if nothing had caught it.
    for (int ending_signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        if (::sigaction(ending_signal, nullptr, &current) != 0 ||
            current.sa_handler != onEndingSignal)
            continue;
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(ending_signal, &action, nullptr);
    }
    ::raise(sig);
}

}  // namespace

void removeTemporaryFilesOnSignals() {
    for (int sig : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        // Both ending signals are held while either is handled; the handler stays installed
        // so that a second signal meets it rather than the default action.
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        ::sigaction(sig, &action, nullptr);
    }
}

}  // namespace tessaro::cli
