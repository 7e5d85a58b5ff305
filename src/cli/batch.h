// Batch mode: every .docx file under a directory converted by a pool of worker threads into a
// mirrored directory tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/env.h"
#include "convert/convert.h"

namespace tessaro::cli {

struct BatchRequest {
    std::string inDir;
    std::string outDir;
    bool recursive = false;
    // Continue past a failed file; otherwise the first failure drops every job not yet taken.
    bool keepGoing = false;
    // Requested worker count, before `workerCount`.
    std::int64_t workers = 1;
};

// The number of workers for a requested count: at least 1, at most twice the number of
// logical processors.
int workerCount(std::int64_t requested);

// The batch's files in the order its `workers` take them: with several workers the largest
// first, files of one size (and files whose size cannot be read, taken as empty) in their walk
// order; with one worker the walk order.
std::vector<std::string> takingOrder(std::vector<std::string> files, int workers);

// Converts the batch with `convert`, one copy of `options` per file. Messages go to `console`:
// "error: SRC: reason" per failed file, "no .docx files found under DIR", "error: create
// outdir: ...", after a failure without keepGoing "stopped after a failure: N converted, N
// failed, N skipped", and with options.Verbose a line per converted file and the closing
// "done:" line. Returns the number of failed files, or 1 when the batch cannot start.
int runBatch(const BatchRequest& request, const render::Options& options,
             const ConvertFn& convert, Console& console);

}  // namespace tessaro::cli
