#include "cli/stream_mode.h"

#include <memory>
#include <optional>
#include <ostream>

#include "platform/files/fd_reader.h"
#include "platform/files/fd_writer.h"
#include "platform/files/output_file.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/source.h"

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
            return files::readFdWhole(env.stdinFd, limits::kMaxPackageBytes);
        });
        memory.emplace(stdinBytes.data(), stdinBytes.size());
        source = &*memory;
    } else {
        file = std::make_unique<FileSource>(in);
        inId = files::regularFileId(in);
        source = file.get();
    }
    const auto size = static_cast<std::int64_t>(source->size());

    // Truncating the output must never destroy the input, however the two are spelled.
    std::optional<files::FileId> outId =
        out == "-" ? files::regularFileIdOfFd(env.stdoutFd) : files::regularFileId(out);
    if (inId && outId && *inId == *outId) throw Error(sameFileMessage(out == "-" ? in : out));

    std::optional<files::OutputFile> outFile;
    if (out != "-") outFile.emplace(out);
    files::FdWriter buffer(out == "-" ? env.stdoutFd : outFile->fd(), out == "-" ? "stdout" : out);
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
    if (outFile) outFile->close();
}

}  // namespace tessaro::cli
