#include "cli/stream_mode.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <fmt/format.h>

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

namespace {

// Standard input read whole: at most the package cap, and within a memory limit at most its
// share for the package (whole MiB), so that a stream without an end stops with a clear error
// rather than running out of memory.
files::StreamBytes readStdin(const Env& env) {
    std::uint64_t cap = limits::kMaxPackageBytes;
    std::string why;
    const std::uint64_t share =
        env.memoryLimit / limits::kStdinShareOfMemoryLimit / (1 << 20) * (1 << 20);
    if (env.memoryLimit > 0 && share < cap) {
        cap = share;
        why = fmt::format("1/{} of the memory limit", limits::kStdinShareOfMemoryLimit);
    }
    return withPrefix("read stdin", [&] {
        files::StreamBytes bytes = files::readFdWhole(env.stdinFd, cap, why);
        // Nothing to convert: said plainly rather than as a damaged package, and before any
        // output is touched.
        if (bytes.size() == 0) throw Error("standard input is empty");
        return bytes;
    });
}

}  // namespace

void runStream(const std::string& in, const std::string& out, const render::Options& options,
               const Env& env) {
    std::optional<files::StreamBytes> stdinBytes;
    std::unique_ptr<FileSource> file;
    const RandomAccessSource* source = nullptr;
    std::optional<files::FileId> inId;
    if (in == "-") {
        inId = files::regularFileIdOfFd(env.stdinFd);
        stdinBytes.emplace(readStdin(env));
        source = &*stdinBytes;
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
