// Codec states (libdeflate's compressors and decompressors) kept for reuse by whichever thread
// needs one next.
//
// Making a state allocates and clears its tables, which costs more than compressing a page's
// content, so states are kept. They are not kept per thread: a thread_local with a destructor
// is registered, on a thread's first use, under the dynamic loader's lock, and a dlopen
// elsewhere in the process (librsvg, opened on the first SVG picture) holds that lock for tens
// of milliseconds while it loads some forty libraries. Every batch worker that compressed its
// first stream meanwhile waited for it. A pool takes only its own short lock.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

namespace tessaro::zip {

template <class T, void (*Free)(T*)>
class CodecPool {
public:
    // A state lent by a pool; it goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(CodecPool& pool, T* state) : pool_(&pool), state_(state) {}
        Lease(Lease&& other) noexcept
            : pool_(other.pool_), state_(std::exchange(other.state_, nullptr)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (state_) pool_->giveBack(state_);
        }
        T* get() const { return state_; }

    private:
        CodecPool* pool_;
        T* state_;
    };

    constexpr CodecPool() = default;
    CodecPool(const CodecPool&) = delete;
    CodecPool& operator=(const CodecPool&) = delete;
    ~CodecPool() {
        for (T* state : idle_) Free(state);
    }

    // A state no one else holds: one given back earlier, else a new one from `make` (a null
    // state when `make` returns null).
    template <class Make>
    Lease take(Make make) {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                T* state = idle_.back();
                idle_.pop_back();
                return Lease(*this, state);
            }
        }
        return Lease(*this, make());
    }

private:
    void giveBack(T* state) noexcept {
        try {
            std::lock_guard lock(mutex_);
            idle_.push_back(state);
        } catch (...) {
            Free(state);  // no room to keep it: the next taker makes a new one
        }
    }

    std::mutex mutex_;
    std::vector<T*> idle_;
};

}  // namespace tessaro::zip
