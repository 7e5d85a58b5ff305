// The command line as a library, so everything main does can be called from a test.
#pragma once

namespace tessaro::cli {

// Runs the program with the given arguments (argv[0] is the program name) and returns the
// exit status.
int run(int argc, char** argv);

}  // namespace tessaro::cli
