// Writing a file by way of a temporary file beside it, renamed over the target only once
// everything is written, so a failure leaves no new file and an existing one untouched.
#pragma once

#include <ostream>
#include <string>

#include "platform/files/fd_writer.h"

namespace tessaro::files {

class ReplacingFile {
public:
    // Creates a new temporary file beside `target` (".NAME.XXXXXXXX.tmp" in the target's
    // folder), exclusively, with permission bits 0666 before the umask. `what` names the
    // content in messages. Throws Error("create WHAT: reason"), or
    // Error("create WHAT: no free temporary name").
    ReplacingFile(const std::string& target, std::string what);
    // Removes the temporary file unless `commit` renamed it.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the content goes; buffered.
    std::ostream& stream() { return stream_; }

    // Writes what is buffered, closes the temporary file and renames it over the target; called
    // once. On
    // failure the temporary file is removed and the target left as it was. Throws
    // Error("write WHAT: cannot write TEMP") when writing or closing failed, or
    // Error("create WHAT: reason") when the rename failed.
    void commit();

private:
    struct Temp {
        std::string path;
        int fd = -1;
    };
    static Temp createBeside(const std::string& target, const std::string& what);
    void discard();

    std::string target_;
    std::string what_;
    Temp temp_;
    FdWriter writer_;
    std::ostream stream_;
};

}  // namespace tessaro::files
