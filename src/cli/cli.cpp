/*
 * Turns an argument list into one of three kinds of work and an exit status. The arguments are
 * parsed into a CommandLine, which yields the render options; then a "-" on either side selects
 * streaming, a directory as input selects a batch, and anything else is a single conversion.
 * Conversions go through the functions held in Env, so a caller can substitute its own, while
 * processEnv supplies the real ones. Errors in usage return 2 before any file is touched, and
 * exceptions from the work itself are reported on the console and return 1.
 */
#include "cli/cli.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "cli/batch.h"
#include "cli/command_line.h"
#include "cli/console.h"
#include "platform/files/file_id.h"
#include "cli/stream_mode.h"
#include "convert/convert.h"
#include "platform/base/error.h"

namespace tessaro::cli {

namespace {

// The smaller of the address-space and data limits (ulimit -v, ulimit -d); 0 when neither is
// set.
std::uint64_t memoryLimit() {
    std::uint64_t limit = 0;
    // Only the soft limits count, as those are what the system enforces. With no address-space
    // limit and a data limit of 2 GiB the result is 2 GiB; with 4 GiB and 1 GiB it is 1 GiB.
    for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
        struct rlimit r {};
        if (::getrlimit(resource, &r) != 0 || r.rlim_cur == RLIM_INFINITY) continue;
        const auto bytes = static_cast<std::uint64_t>(r.rlim_cur);
        // Zero stands for no limit found so far, so the first one must be taken as it is: std::min
        // against 0 would stay 0.
        limit = limit == 0 ? bytes : std::min(limit, bytes);
    }
    return limit;
}

}  // namespace

Env processEnv() {
    Env env;
    env.memoryLimit = memoryLimit();
    env.convert = [](const std::string& in, const std::string& out, render::Options o) {
        convert::Convert(in, out, std::move(o));
    };
    env.convertReader = [](const RandomAccessSource& src, std::int64_t size, std::ostream& out,
                           render::Options o) {
        convert::ConvertReader(src, size, out, std::move(o));
    };
    return env;
}

int run(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc), processEnv());
}

int run(const std::vector<std::string>& args, const Env& env) {
    Console console(*env.out, *env.err);
    // Declared before the flags, which write into its fields while parsing; it has to outlive
    // them.
    CommandLine cl;
    FlagSet flags = declareFlags(cl);
    const std::string program = args.empty() ? "tessaro" : args[0];
    auto usage = [&] { console.err("Usage of " + program + ":\n" + flags.defaults()); };

    // An empty argument list has no program name to skip, and begin() + 1 would then step past the
    // end.
    std::vector<std::string> flagArgs(args.empty() ? args.begin() : args.begin() + 1, args.end());
    FlagSet::Result parsed = flags.parse(flagArgs);
    switch (parsed.outcome) {
        case FlagSet::Outcome::Help:
            usage();
            return 0;
        case FlagSet::Outcome::Error:
            console.err(parsed.message + "\n");
            usage();
            return 2;
        case FlagSet::Outcome::Ok:
            break;
    }
    // An empty value counts as a missing flag, since both leave the string empty.
    if (cl.in.empty() || cl.out.empty()) {
        usage();
        return 2;
    }
    render::Options options = cl.options();

    try {
        // Tested before stat, so "-" is never looked up as a file name.
        if (cl.in == "-" || cl.out == "-") {
            // The PDF may be the process's standard output: the default logger must then use
            // standard error.
            options.PdfToStdout = cl.out == "-";
            runStream(cl.in, cl.out, options, env);
            return 0;
        }
        struct stat st {};
        if (::stat(cl.in.c_str(), &st) != 0)
            throw Error("open " + cl.in + ": " + std::strerror(errno));
        if (S_ISDIR(st.st_mode)) {
            // The values follow the order of BatchRequest's fields; swapping the two neighbouring
            // bools would still compile.
            BatchRequest request{cl.in, cl.out, cl.recursive, cl.keepGoing, cl.workers};
            // The count of failures is reduced to 0 or 1 because an exit status keeps only its low
            // eight bits: 256 failures would read as success.
            return runBatch(request, options, env.convert, console) > 0 ? 1 : 0;
        }
        // The conversion replaces the output when it succeeds: it must not be the input.
        if (auto inId = files::regularFileId(cl.in); inId && inId == files::regularFileId(cl.out))
            throw Error(sameFileMessage(cl.out));
        env.convert(cl.in, cl.out, options);
        if (cl.verbose) console.out("wrote " + cl.out + "\n");
        return 0;
    } catch (const std::exception& e) {
        console.error(e.what());
        return 1;
    }
}

}  // namespace tessaro::cli
