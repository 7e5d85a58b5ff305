// Stream mode: one document from a file or standard input ("-") to a file or standard output
// ("-"), through a reader-to-writer conversion.
#pragma once

#include <string>

#include "cli/env.h"
#include "convert/convert.h"

namespace tessaro::cli {

// Reads standard input whole into memory when `in` is "-" (at most limits::kMaxPackageBytes;
// a longer stream fails with "read stdin: more than 2 GiB", an empty one with "read stdin:
// standard input is empty"), else reads the file in place. Writes to standard output when
// `out` is "-"; else a file output is written beside it and renamed over it once the
// conversion succeeds (an existing file stays as it was on failure), and a device or FIFO is
// written into (files::ReplacingFile). Refuses, before anything is created, an input and
// output that are the same regular file. A write of the output that fails after a successful
// conversion is the result. Throws Error ("read stdin: ...", "open PATH: ...", "create PATH:
// ...", "write PATH: ...", or the conversion's error unchanged).
void runStream(const std::string& in, const std::string& out, const render::Options& options,
               const Env& env);

// The message for an input and output that are one file.
std::string sameFileMessage(const std::string& name);

}  // namespace tessaro::cli
