#include "cli/stream_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/files/fd_writer.h"
#include "platform/files/output_file.h"
#include "platform/base/error.h"
#include "platform/base/source.h"

namespace tessaro::cli {

namespace {

std::string readAll(int fd) {
    std::string bytes;
    char chunk[64 * 1024];
    for (;;) {
        ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw Error(std::strerror(errno));
        }
        if (r == 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(r));
    }
}

}  // namespace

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
        stdinBytes = withPrefix("read stdin", [&] { return readAll(env.stdinFd); });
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
