// What the command line takes from its surroundings: the two conversions, the message
// streams and the standard file descriptors. The program passes the real ones; tests pass fake
// conversions and string streams.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <ostream>
#include <string>

#include "convert/convert.h"
#include "platform/base/source.h"

namespace tessaro::cli {

// A path-to-path conversion with the signature of convert::Convert; throws Error on failure.
using ConvertFn = std::function<void(const std::string& inPath, const std::string& outPath,
                                     render::Options options)>;

// A reader-to-writer conversion with the signature of convert::ConvertReader; throws Error.
using ConvertReaderFn = std::function<void(const RandomAccessSource& source, std::int64_t size,
                                           std::ostream& out, render::Options options)>;

struct Env {
    ConvertFn convert;
    ConvertReaderFn convertReader;
    // Standard output and standard error for messages (never for the PDF itself).
    std::ostream* out = &std::cout;
    std::ostream* err = &std::cerr;
    // Where stream mode reads "-in -" and writes "-out -".
    int stdinFd = 0;
    int stdoutFd = 1;
    // The process's memory limit in bytes (the smaller of its address-space and data limits);
    // 0 when none is set. Stream mode reads standard input within a share of it.
    std::uint64_t memoryLimit = 0;
};

// The real conversions and the process's own streams.
Env processEnv();

}  // namespace tessaro::cli
