// A first-in first-out queue shared by the batch workers. It has room for every job, so
// pushing never waits; workers wait in `pop` until a job arrives or the queue is closed.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaro::cli {

template <class T>
class JobQueue {
public:
    // Adds the jobs in their order; dropped when the queue was stopped. All are added under one
    // taking of the lock: the workers already waiting for jobs compete for it, and on a busy
    // machine each wait for a lock costs a wake-up delay, so adding jobs one by one once left
    // the workers short of jobs.
    void pushAll(std::vector<T> jobs) {
        {
            std::lock_guard lock(mu_);
            if (stopped_) return;
            for (T& job : jobs) jobs_.push_back(std::move(job));
        }
        ready_.notify_all();
    }

    // No more jobs will come: workers finish what is queued and then get nothing.
    void close() {
        {
            std::lock_guard lock(mu_);
            closed_ = true;
        }
        ready_.notify_all();
    }

    // Drops every queued job and every job pushed later; from now on `pop` returns nothing.
    // Returns how many queued jobs were dropped.
    std::size_t stop() {
        std::size_t dropped;
        {
            std::lock_guard lock(mu_);
            stopped_ = true;
            dropped = jobs_.size();
            jobs_.clear();
        }
        ready_.notify_all();
        return dropped;
    }

    // The next job, waiting for one; nothing once the queue is closed and empty, or stopped.
    std::optional<T> pop() {
        std::unique_lock lock(mu_);
        ready_.wait(lock, [&] { return stopped_ || closed_ || !jobs_.empty(); });
        if (stopped_ || jobs_.empty()) return std::nullopt;
        T job = std::move(jobs_.front());
        jobs_.pop_front();
        return job;
    }

private:
    std::mutex mu_;
    std::condition_variable ready_;
    std::deque<T> jobs_;
    bool closed_ = false;
    bool stopped_ = false;
};

}  // namespace tessaro::cli
