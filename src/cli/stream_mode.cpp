#include "cli/stream_mode.h"

#include <memory>
#include <optional>
#include <ostream>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"
#include "platform/files/fd_reader.h"
#include "platform/files/fd_writer.h"
#include "platform/files/file_id.h"
#include "platform/files/replacing_file.h"

namespace tessaro::cli {

std::string sameFileMessage(const std::string& name) {
    return "-in and -out are the same file (" + name + "); refusing to overwrite the input";
}

void runStream(const std::string& in, const std::string& out, const render::Options& options,
               const Env& env) {
    std::string stdinBytes;
    std::optional<MemorySource> memory;
    std::unique_ptr<FileSource> file;
    const RandomAccessSource* source = nullptr;
    std::optional<files::FileId> inId;
    if (in == "-") {
        inId = files::regularFileIdOfFd(env.stdinFd);
        // A package is at most the package cap, and a stream without an end must not fill
        // memory.
        stdinBytes = withPrefix("read stdin", [&] {
            std::string bytes = files::readFdWhole(env.stdinFd, limits::kMaxPackageBytes);
            // Nothing to convert: said plainly rather than as a damaged package, and before
            // any output is touched.
            if (bytes.empty()) throw Error("standard input is empty");
            return bytes;
        });
        memory.emplace(stdinBytes.data(), stdinBytes.size());
        source = &*memory;
    } else {
        file = std::make_unique<FileSource>(in);
        inId = files::regularFileId(in);
        source = file.get();
    }
    const auto size = static_cast<std::int64_t>(source->size());

    // Replacing the output must never destroy the input, however the two are spelled.
    std::optional<files::FileId> outId =
        out == "-" ? files::regularFileIdOfFd(env.stdoutFd) : files::regularFileId(out);
    if (inId && outId && *inId == *outId) throw Error(sameFileMessage(out == "-" ? in : out));

    if (out != "-") {
        // Written beside the output and renamed over it once complete, as a path-to-path
        // conversion is: a failed or interrupted conversion leaves an existing file as it was.
        files::ReplacingFile outFile(out, "");
        env.convertReader(*source, size, outFile.stream(), options);
        outFile.commit();
        return;
    }
    files::FdWriter buffer(env.stdoutFd, "stdout");
    std::ostream stream(&buffer);
    try {
        env.convertReader(*source, size, stream, options);
    } catch (...) {
        // The conversion's error is the result; what was written stays, as far as it goes.
        try {
            buffer.finish();
        } catch (const Error&) {
            // Deliberately dropped: the conversion's failure is the one reported.
        }
        throw;
    }
    buffer.finish();
}

}  // namespace tessaro::cli
