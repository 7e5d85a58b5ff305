// Writing an output file so that a failure never destroys what was there: a regular file (or
// a new one) is written to a temporary file beside it, renamed over the target only once
// everything is written; a device or FIFO is written into directly, never replaced.
#pragma once

#include <ostream>
#include <string>

#include "platform/files/fd_writer.h"

namespace tessaro::files {

class ReplacingFile {
public:
    // Opens the output for `target`. Symbolic links are followed (the link stays, what it
    // names is written). A regular file, or a path where nothing is yet, gets a new temporary
    // file beside it (".NAME.XXXXXXXX.tmp" in its folder), created exclusively with
    // permission bits 0666 before the umask; a character or block device or a FIFO is opened
    // for writing as it is. `what` names the content in messages, or is empty. Throws
    // Error("create WHAT: TARGET: reason"), or Error("create WHAT: TARGET: no free temporary
    // name"); without `what`, "create TARGET: reason".
    ReplacingFile(const std::string& target, std::string what);
    // Removes the temporary file unless `commit` renamed it.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the content goes; buffered.
    std::ostream& stream() { return stream_; }

    // Writes what is buffered, closes the output and, for a temporary file, renames it over
    // the target; called once. On failure the temporary file is removed and the target left
    // as it was. Throws Error("write WHAT: TARGET: reason") when writing or closing failed,
    // or Error("create WHAT: TARGET: reason") when the rename failed.
    void commit();

    // True when the output is written in place (a device or FIFO) rather than replaced.
    bool direct() const { return temp_.empty() && fd_ >= 0; }

private:
    struct Opened;  // what opening the output gave
    static Opened open(const std::string& target, const std::string& what);
    ReplacingFile(std::string name, Opened opened);
    void discard();

    std::string name_;    // the output in messages: "WHAT: TARGET", or the target alone
    std::string target_;  // the path written or replaced, symbolic links followed
    std::string temp_;    // the temporary file; empty when writing directly or once renamed
    int fd_ = -1;
    int slot_ = -1;  // where the temporary file is known to removeTemporaryFilesOnSignal
    FdWriter writer_;
    std::ostream stream_;
};

// Removes every temporary file of a ReplacingFile still being written, in this process. Only
// async-signal-safe calls: for a handler of SIGINT or SIGTERM, which then ends the process
// (the files are not reusable afterwards). Temporary files made while it runs, or later, are
// not removed.
void removeTemporaryFilesOnSignal() noexcept;

}  // namespace tessaro::files
