#include "cli/batch.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/duration.h"
#include "cli/job_queue.h"
#include "cli/paths.h"
#include "cli/process_setup.h"
#include "convert/convert.h"

namespace tessaro::cli {

namespace {

struct Job {
    std::string src;  // the input path as the walk reported it
    std::string rel;  // the input path below the input directory
    std::string dst;  // the output path: the output directory joined with rel as .pdf
};

// What the workers share. The counters change only under the mutex; the options are only read,
// and through them the workers share one set of parsed fonts, which locks its own lookups and
// lives until the last worker has finished.
struct Shared {
    const render::Options options;
    const ConvertFn& convert;
    Console& console;
    const bool keepGoing;
    JobQueue<Job> queue;
    std::mutex mu;
    int failed = 0;
    int ok = 0;
};

void work(Shared& s) {
    const ThreadHeapInLargePages heap;
    while (std::optional<Job> job = s.queue.pop()) {
        const auto start = std::chrono::steady_clock::now();
        try {
            mkdirAll(dirName(job->dst));
            s.convert(job->src, job->dst, s.options);
        } catch (const std::exception& e) {
            s.console.err(fmt::format("error: {}: {}\n", job->src, oneLine(e.what())));
            {
                std::lock_guard lock(s.mu);
                ++s.failed;
            }
            if (s.keepGoing) continue;
            // Every job not yet taken goes unconverted; the other workers finish the job they
            // hold and then find the queue empty.
            s.queue.stop();
            return;
        }
        {
            std::lock_guard lock(s.mu);
            ++s.ok;
        }
        if (s.options.Verbose) {
            auto elapsed = std::chrono::steady_clock::now() - start;
            s.console.out(fmt::format(
                "  {} \u2192 {} ({})\n", job->rel, withExt(job->rel, ".pdf"),
                formatDuration(roundToMillisecond(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed)))));
        }
    }
}

}  // namespace

int workerCount(std::int64_t requested) {
    std::int64_t cpus = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<int>(std::clamp<std::int64_t>(requested, 1, 2 * cpus));
}

// A batch lasts at least as long as its slowest document, and the slowest are mostly the
// largest (pictures, embedded fonts, SVG drawings, whose library is loaded on the first). Taken
// first, they run while the other workers share out the small ones, instead of starting late
// on one worker while the rest sit idle. One worker takes the files in walk order: the order
// changes nothing in its total time.
std::vector<std::string> takingOrder(std::vector<std::string> files, int workers) {
    if (workers <= 1) return files;
    std::vector<std::pair<std::int64_t, std::string>> sized;
    sized.reserve(files.size());
    for (std::string& f : files) {
        struct stat st {};
        // A file whose size cannot be read counts as empty; its conversion reports why.
        const std::int64_t size = ::stat(f.c_str(), &st) == 0 ? st.st_size : 0;
        sized.emplace_back(size, std::move(f));
    }
    std::stable_sort(sized.begin(), sized.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (std::size_t i = 0; i < files.size(); ++i) files[i] = std::move(sized[i].second);
    return files;
}

int runBatch(const BatchRequest& request, const render::Options& options,
             const ConvertFn& convert, Console& console) {
    // The system fonts are looked for once for the whole batch rather than by every
    // conversion (some forty file look-ups each), and each font file is parsed once for all
    // the workers.
    Shared s{convert::WithSystemFonts(options), convert, console, request.keepGoing, {}, {}, 0, 0};

    try {
        mkdirAll(request.outDir);
    } catch (const std::exception& e) {
        console.error(std::string("create outdir: ") + e.what());
        return 1;
    }
    std::vector<std::string> files;
    try {
        files = findDocx(request.inDir, request.recursive);
    } catch (const std::exception& e) {
        console.error(e.what());
        return 1;
    }
    if (files.empty()) {
        console.err("no .docx files found under " + request.inDir + "\n");
        return 0;
    }

    const int n = workerCount(request.workers);
    files = takingOrder(std::move(files), n);
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(n));
    try {
        for (int i = 0; i < n; ++i) workers.emplace_back(work, std::ref(s));
    } catch (const std::exception& e) {
        // No thread to be had: stop those already started and give up on the batch.
        s.queue.stop();
        for (auto& t : workers) t.join();
        console.error(std::string("start workers: ") + e.what());
        return 1;
    }
    std::vector<Job> jobs;
    jobs.reserve(files.size());
    for (const std::string& src : files) {
        std::string rel = relativePath(request.inDir, src);
        std::string dst = joinPath(request.outDir, withExt(rel, ".pdf"));
        jobs.push_back(Job{src, std::move(rel), std::move(dst)});
    }
    s.queue.pushAll(std::move(jobs));
    s.queue.close();
    for (auto& t : workers) t.join();

    // A batch stopped by a failure says what became of the rest, so the files left
    // unconverted are not mistaken for converted ones.
    if (s.failed > 0 && !request.keepGoing) {
        const std::size_t skipped = files.size() - static_cast<std::size_t>(s.ok + s.failed);
        console.err(fmt::format("stopped after a failure: {} converted, {} failed, {} skipped\n",
                                s.ok, s.failed, skipped));
    }
    if (options.Verbose)
        console.out(fmt::format("done: {} ok, {} failed (workers={})\n", s.ok, s.failed, n));
    return s.failed;
}

}  // namespace tessaro::cli
