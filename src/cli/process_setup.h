// Settings of the whole process, made once by the program at start, before any other thread
// runs. Library users keep their own process as it is.
#pragma once

namespace tessaro::cli {

// Makes conversions cheaper: the time zone read once, large buffers kept in the heap.
void tuneProcess();

// Makes SIGINT and SIGTERM remove the temporary files of the conversions in progress before
// they end the process as they otherwise would (a signal the process ignores stays ignored).
void removeTemporaryFilesOnSignals();

}  // namespace tessaro::cli
