// Settings of the whole process that make conversions cheaper, made once by the program at
// start, before any other thread runs. Library users keep their own process as it is.
#pragma once

namespace tessaro::cli {

void tuneProcess();

}  // namespace tessaro::cli
