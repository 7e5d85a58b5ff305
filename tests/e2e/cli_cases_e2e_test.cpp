// The executable used carelessly: outputs that are not plain files, conversions that fail or
// are interrupted over an existing PDF, values the layout cannot use, files that are no
// package. Each case gives what the shell sees (status or signal, the first line on standard
// error) and what is left on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "support/cfb_writer.h"
#include "support/docx_builder.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace tessaro {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Hidden temporary files (".NAME.XXXXXXXX.tmp") anywhere below `dir`.
std::vector<std::string> temporaryFiles(const fs::path& dir) {
    std::vector<std::string> found;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(".") && name.ends_with(".tmp")) found.push_back(it->path().string());
    }
    return found;
}

struct Outcome {
    int status = -1;  // the exit status, or -1 when a signal ended the process
    int signal = 0;   // the signal that ended it
    std::string err;
};

class CommandLineCases : public test::ScratchDirTest {
protected:
    // Runs the program with `args` and standard input from `stdinPath`. With `signal`, sends
    // it as soon as a temporary output file shows under `watch`; with `repeat`, again and
    // again until the program has ended, so that signals come while the first is handled.
    Outcome run(const std::vector<std::string>& args, const std::string& stdinPath, int signal,
                const std::string& watch, bool repeat = false) {
        std::vector<std::string> argv{TESSARO_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, stdinPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        const std::string errPath = path("stderr.txt");
        posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A shell may start background jobs with SIGINT ignored; the program keeps a signal
        // it finds ignored, so the child gets the default actions.
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, raw[0], &files, &attr, raw.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attr);
        EXPECT_EQ(spawned, 0);
        if (spawned != 0) return {};
        if (signal != 0) {
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (temporaryFiles(watch).empty() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(1ms);
            EXPECT_FALSE(temporaryFiles(watch).empty()) << "no conversion was seen in progress";
            ::kill(pid, signal);
        }
        int raw_status = 0;
        if (signal != 0 && repeat) {
            while (::waitpid(pid, &raw_status, WNOHANG) == 0) ::kill(pid, signal);
        } else {
            ::waitpid(pid, &raw_status, 0);
        }
        Outcome o;
        if (WIFEXITED(raw_status)) o.status = WEXITSTATUS(raw_status);
        if (WIFSIGNALED(raw_status)) o.signal = WTERMSIG(raw_status);
        o.err = read(errPath);
        return o;
    }
};

TEST_F(CommandLineCases, OutcomesAndMessages) {
    const std::string good = write("good.docx", test::DocxBuilder::withBody(
                                                    "<w:p><w:r><w:t>hello</w:t></w:r></w:p>")
                                                    .bytes());
    const std::string bad = write("bad.docx", "this is not a zip archive\n");
    const std::string doc =
        write("renamed.docx", test::writeCfb({{"WordDocument", std::string(600, 'w')},
                                              {"1Table", std::string(100, 't')}}));
    // Documents that each take a while, so a signal finds a conversion in progress.
    std::string long_body;
    for (int i = 0; i < 3000; ++i)
        long_body += "<w:p><w:r><w:t>a paragraph of some words to lay out</w:t></w:r></w:p>";
    const std::string long_docx = test::DocxBuilder::withBody(long_body).bytes();
    for (int i = 0; i < 40; ++i) write("batch/doc" + std::to_string(i) + ".docx", long_docx);
    write("mixed/a.docx", read(good));
    write("mixed/b.docx", read(bad));
    write("mixed/c.docx", read(good));
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0644), 0);
    fs::create_symlink(path("target.pdf"), path("link.pdf"));

    const std::string kOld = "an older PDF";
    auto isPdf = [](const std::string& bytes) { return bytes.rfind("%PDF-", 0) == 0; };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdinPath;
        int status;               // expected exit status (ignored when `signal` is set)
        int signal;               // sent once a temporary output file shows in `watch`
        std::string err;          // the expected start of standard error
        std::function<void()> check;  // what must be true of the files afterwards
        std::string watch = "";
        bool repeat = false;  // the signal is sent again and again until the program ends
        int runs = 1;         // how often the case is run
    };
    const Case cases[] = {
        {"stdin that fails over an existing PDF",
         {"-in", "-", "-out", path("old.pdf")}, bad, 1, 0,
         "error: parse docx: open zip: not a zip archive\n",
         [&] { EXPECT_EQ(read(path("old.pdf")), kOld); }},
        {"empty stdin over an existing PDF",
         {"-in", "-", "-out", path("old.pdf")}, "/dev/null", 1, 0,
         "error: read stdin: standard input is empty\n",
         [&] { EXPECT_EQ(read(path("old.pdf")), kOld); }},
        {"stdin over an existing PDF", {"-in", "-", "-out", path("old.pdf")}, good, 0, 0, "",
         [&] { EXPECT_TRUE(isPdf(read(path("old.pdf")))); }},
        {"-out a FIFO", {"-in", good, "-out", path("fifo")}, "/dev/null", 0, 0, "",
         [&] {
             struct stat st {};
             ASSERT_EQ(::lstat(path("fifo").c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"-out a symbolic link", {"-in", good, "-out", path("link.pdf")}, "/dev/null", 0, 0, "",
         [&] {
             EXPECT_TRUE(fs::is_symlink(path("link.pdf")));
             EXPECT_TRUE(isPdf(read(path("target.pdf"))));
         }},
        {"-out a symbolic link, conversion fails", {"-in", bad, "-out", path("link.pdf")},
         "/dev/null", 1, 0, "error: parse docx: open zip: not a zip archive\n",
         [&] {
             EXPECT_TRUE(fs::is_symlink(path("link.pdf")));
             EXPECT_TRUE(isPdf(read(path("target.pdf"))));
         }},
        {"SIGTERM during a batch", {"-in", path("batch"), "-out", path("out1"), "-workers", "2"},
         "/dev/null", 0, SIGTERM, "", [] {}, path("out1")},
        {"SIGINT during a batch", {"-in", path("batch"), "-out", path("out2")}, "/dev/null", 0,
         SIGINT, "", [] {}, path("out2")},
        // As `timeout` sends one signal to the program and one to its process group: later
        // ones come while the first is being handled, on other threads.
        {"SIGTERM again and again during a batch",
         {"-in", path("batch"), "-out", path("out4"), "-workers", "2"}, "/dev/null", 0, SIGTERM,
         "", [] {}, path("out4"), true, 20},
        {"a batch that stops at a bad file", {"-in", path("mixed"), "-out", path("out3")},
         "/dev/null", 1, 0,
         "error: " + path("mixed/b.docx") + ": parse docx: open zip: not a zip archive\n"
         "stopped after a failure: 1 converted, 1 failed, 1 skipped\n",
         [&] {
             EXPECT_TRUE(fs::exists(path("out3/a.pdf")));
             EXPECT_FALSE(fs::exists(path("out3/c.pdf")));
         }},
        {"-size -1", {"-in", good, "-out", path("size.pdf"), "-size", "-1"}, "/dev/null", 2, 0,
         "invalid value \"-1\" for flag -size: out of range (above 0 and at most 1638)\nUsage",
         [&] { EXPECT_FALSE(fs::exists(path("size.pdf"))); }},
        {"-size nan", {"-in", good, "-out", path("size.pdf"), "-size=nan"}, "/dev/null", 2, 0,
         "invalid value \"nan\" for flag -size: out of range", [] {}},
        {"-size 1e9", {"-in", good, "-out", path("size.pdf"), "-size", "1e9"}, "/dev/null", 2, 0,
         "invalid value \"1e9\" for flag -size: out of range", [] {}},
        {"a renamed .doc", {"-in", doc, "-out", path("doc.pdf")}, "/dev/null", 1, 0,
         "error: parse docx: not a docx: a Word 97-2003 document (.doc), which is not read\n",
         [&] { EXPECT_FALSE(fs::exists(path("doc.pdf"))); }},
        {"-out in a missing folder", {"-in", good, "-out", path("none/x.pdf")}, "/dev/null", 1,
         0, "error: render pdf: create pdf: " + path("none/x.pdf") + ": No such file or directory\n",
         [] {}},
    };
    for (const Case& c : cases) {
        for (int n = 1; n <= c.runs; ++n) {
            SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(n));
            write("old.pdf", kOld);
            // The FIFO is read as the program writes it; nothing else opens it.
            std::future<std::string> fifo;
            if (c.args[3] == path("fifo"))
                fifo = std::async(std::launch::async, [&] { return read(path("fifo")); });
            const Outcome o = run(c.args, c.stdinPath, c.signal, c.watch, c.repeat);
            if (c.signal != 0) {
                EXPECT_EQ(o.signal, c.signal);
            } else {
                EXPECT_EQ(o.status, c.status);
                EXPECT_EQ(o.signal, 0);
            }
            if (c.err.empty()) {
                EXPECT_EQ(o.err, "");
            } else {
                EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << o.err;
            }
            if (fifo.valid()) {
                EXPECT_TRUE(isPdf(fifo.get()));
            }
            c.check();
            EXPECT_EQ(temporaryFiles(dir_), std::vector<std::string>{});
        }
    }
}

// Standard input without an end, under a memory limit: the read stops at a quarter of the
// limit with one clear line rather than running out of memory. The time bound only catches a
// read that never stops: on a loaded machine reading 256 MiB takes seconds.
TEST_F(CommandLineCases, EndlessStandardInputUnderAMemoryLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    const std::string command = "ulimit -v 1048576 && exec '" + std::string(TESSARO_EXE) +
                                "' -in - -out '" + path("out.pdf") + "' </dev/zero 2>'" +
                                path("stderr.txt") + "'";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read(path("stderr.txt")),
              "error: read stdin: more than 256 MiB (1/4 of the memory limit)\n");
    EXPECT_FALSE(fs::exists(path("out.pdf")));
    EXPECT_EQ(temporaryFiles(dir_), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessaro
