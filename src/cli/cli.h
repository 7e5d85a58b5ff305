// The command line as a library, so everything main does can be called from a test.
#pragma once

#include <string>
#include <vector>

#include "cli/env.h"

namespace tessaro::cli {

// Runs the program with the given arguments (argv[0] is the program name) and returns the
// exit status.
int run(int argc, char** argv);

// Runs the program with `args` (args[0] is the program name) in `env`, and returns the exit
// status: 0 success, a help request, or a batch directory without documents; 1 a failed
// conversion, an unreadable -in or a batch with a failed file; 2 a malformed command line or a
// missing or empty -in or -out.
int run(const std::vector<std::string>& args, const Env& env);

}  // namespace tessaro::cli
