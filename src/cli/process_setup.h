// Settings of the whole process, made once by the program at start, before any other thread
// runs. Library users keep their own process as it is.
#pragma once

namespace tessaro::cli {

// Makes conversions cheaper: the time zone read once, large buffers kept in the heap.
void tuneProcess();

// While it lives, the heap that glibc gives the calling thread serves it from transparent huge
// pages where the system allows, 2 MiB at a time rather than 4 KiB at a time. A batch
// worker's conversions touch some megabytes of fresh memory, and the small pages' faults were
// most of the kernel's share of a batch of short documents (on a virtual machine, 2 MiB in
// small pages took 8 ms of faults, in one large page 0.2 ms). Raises peak memory by a few
// megabytes per thread. Made and destroyed on one thread.
class ThreadHeapInLargePages {
public:
    ThreadHeapInLargePages();
    ~ThreadHeapInLargePages();
    ThreadHeapInLargePages(const ThreadHeapInLargePages&) = delete;
    ThreadHeapInLargePages& operator=(const ThreadHeapInLargePages&) = delete;

private:
    void* filler_ = nullptr;  // the untouched rest of the heap's first large page
};

// Makes SIGINT and SIGTERM remove the temporary files of the conversions in progress before
// they end the process as they otherwise would (a signal the process ignores stays ignored).
void removeTemporaryFilesOnSignals();

}  // namespace tessaro::cli
