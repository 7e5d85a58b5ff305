// Batch mode: which files are converted, where the outputs go, the worker pool and the rules
// for failures. Every suite here runs under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "cli/batch.h"
#include "cli/job_queue.h"
#include "cli/paths.h"
#include "convert/convert.h"
#include "fixture.h"
#include "support/docx_builder.h"

namespace tessaro::cli::test {
namespace {

// Drives whole batches through the command line in-process and checks them from four sides: exit
// status, the two captured streams, the files left on disk and the inputs the fake converter
// recorded. Each run() builds a new Env around the same fake, so recorded calls and failing names
// last until fake.reset(), and outputs until they are removed. The real-conversion test calls
// runBatch directly with convert::Convert instead, and the JobQueue test at the end needs no
// fixture.
class BatchMode : public CliTest {
protected:
    // The lines of `text`, without their line breaks.
    static std::vector<std::string> lines(const std::string& text) {
        // A final line break adds no empty element: "a\nb\n" gives {"a", "b"}, so back() is the
        // closing line. Empty text gives an empty vector, on which back() must not be called.
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The files below `root`, relative to it, sorted.
    std::vector<std::string> tree(const std::string& root) const {
        std::vector<std::string> out;
        // The directory iterator throws on a missing root, so a run that wrote nothing reads as an
        // empty tree.
        if (!fs::exists(root)) return out;
        for (auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
        // Directory iteration has no fixed order. Sorting compares bytes, so "B.pdf" comes before
        // "a.pdf" in the expected lists.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Ten inputs f00.docx .. f09.docx.
    void writeTen() {
        // The fixed-width names make name order equal number order, which the failure tests need:
        // f03 is the fourth file taken by one worker.
        for (int i = 0; i < 10; ++i) write("in/f0" + std::to_string(i) + ".docx");
    }
};

TEST_F(BatchMode, TakesDocxFilesAndMirrorsTheTree) {
    write("in/a.docx");
    write("in/B.DOCX");
    // A "~$" name is what Word gives the owner file beside an open document. It ends in .docx, yet
    // both cases expect it to be left out.
    write("in/~$a.docx");
    write("in/notes.txt");
    write("in/sub/c.docx");
    write("in/sub/deeper/d.Docx");
    // The two lists run in parallel: calls[i] is the input whose PDF is outputs[i], and the
    // per-file check below relies on that pairing.
    struct Case {
        bool recursive;
        std::vector<std::string> calls;  // in walk order: each directory's entries by name
        std::vector<std::string> outputs;
    };
    const Case cases[] = {
        {false, {"in/B.DOCX", "in/a.docx"}, {"B.pdf", "a.pdf"}},
        {true,
         {"in/B.DOCX", "in/a.docx", "in/sub/c.docx", "in/sub/deeper/d.Docx"},
         {"B.pdf", "a.pdf", "sub/c.pdf", "sub/deeper/d.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recursive ? "recursive" : "flat");
        // Removing all of "out" means each run has to create two directory levels for "out/new".
        // The reset matters as much: without it the recursive case would see six recorded calls
        // instead of its four.
        fs::remove_all(path("out"));
        fake.reset();
        std::vector<std::string> args = {"-in", path("in"), "-out", path("out/new"), "-v"};
        if (c.recursive) args.push_back("-recursive");
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> want;
        for (const auto& p : c.calls) want.push_back(path(p));
        EXPECT_EQ(fake.calls(), want);
        EXPECT_EQ(tree(path("out/new")), c.outputs);
        EXPECT_EQ(read(path("out/new/a.pdf")), "pdf:a.docx");

        // One line per file, "  rel → rel.pdf (duration)", then the closing line.
        auto out = lines(r.out);
        ASSERT_EQ(out.size(), c.outputs.size() + 1) << r.out;
        // regex_match has to cover the whole line, so stray text before or after fails. Both
        // "(12ms)" and "(1.5s)" fit, since the real duration cannot be predicted.
        const std::regex perFile(R"(  (\S+) → (\S+) \(\d+(\.\d+)?(ms|s)\))");
        // The bound leaves out the closing line. One worker reports in the order it converts, so
        // line i belongs to want[i].
        for (std::size_t i = 0; i + 1 < out.size(); ++i) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(out[i], m, perFile)) << out[i];
            EXPECT_EQ(path("in/" + m[1].str()), want[i]);
            EXPECT_EQ(m[2].str(), c.outputs[i]);
        }
        EXPECT_EQ(out.back(), "done: " + std::to_string(c.outputs.size()) +
                                  " ok, 0 failed (workers=1)");
    }
}

TEST_F(BatchMode, NothingToConvert) {
    write("in/notes.txt");
    write("in/sub/c.docx");  // not taken without -recursive
    RunResult r = run({"-in", path("in"), "-out", path("out"), "-v"});
    EXPECT_EQ(r.status, 0);
    // Finding nothing is no failure: the notice goes to standard error, the status stays 0, and
    // even with -v no "done" line is printed. The output directory is created all the same.
    EXPECT_EQ(r.err, "no .docx files found under " + path("in") + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_directory(path("out")));
}

TEST_F(BatchMode, WorkerCountIsClampedAndReported) {
    // hardware_concurrency() may return 0 when the count is unknown, so it is raised to 1 and the
    // cap is at least 2. With 8 hardware threads the cap is 16, and a request for 1000000 reports
    // workers=16 although there are just ten files.
    const int cap = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    writeTen();
    const std::pair<const char*, int> cases[] = {
        {"0", 1}, {"-4", 1}, {"1", 1}, {"2", std::min(2, cap)}, {"1000000", cap},
    };
    for (auto [workers, want] : cases) {
        SCOPED_TRACE(workers);
        RunResult r = run({"-in", path("in"), "-out", path("out"), "-v", "-workers", workers});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(lines(r.out).back(),
                  "done: 10 ok, 0 failed (workers=" + std::to_string(want) + ")");
    }
}

TEST_F(BatchMode, FirstFailureStopsTheBatch) {
    writeTen();
    fake.failing = {"f03.docx"};
    RunResult r = run({"-in", path("in"), "-out", path("out"), "-v"});
    EXPECT_EQ(r.status, 1);
    // The three numbers add up to the ten inputs: f00 to f02 converted, f03 failed, f04 to f09
    // skipped.
    EXPECT_EQ(r.err, "error: " + path("in/f03.docx") + ": render pdf: boom\n"
                     "stopped after a failure: 3 converted, 1 failed, 6 skipped\n");
    EXPECT_EQ(fake.calls().size(), 4u);  // f04 .. f09 are dropped unconverted
    EXPECT_EQ(tree(path("out")), (std::vector<std::string>{"f00.pdf", "f01.pdf", "f02.pdf"}));
    EXPECT_EQ(lines(r.out).back(), "done: 3 ok, 1 failed (workers=1)");

    // With several workers the jobs already taken finish; nothing else is started.
    fs::remove_all(path("out"));
    fake.reset();
    // Set after reset(), which clears the failing names along with the calls.
    fake.failing = {"f00.docx"};
    r = run({"-in", path("in"), "-out", path("out"), "-v", "-workers", "4"});
    EXPECT_EQ(r.status, 1);
    // How many files the other workers finish depends on scheduling, so the count is read from
    // disk and the messages are built from it. The fake throws before it opens the output, so f00
    // leaves no file and the count is at most 9. With 3 converted, the summary must say 6 skipped.
    std::size_t converted = tree(path("out")).size();
    EXPECT_LT(converted, 10u);
    EXPECT_EQ(r.err, "error: " + path("in/f00.docx") + ": render pdf: boom\n"
                     "stopped after a failure: " + std::to_string(converted) + " converted, 1 "
                     "failed, " + std::to_string(9 - converted) + " skipped\n");
    // workerCount(4) rather than 4, because the cap is 2 on a machine with one hardware thread.
    EXPECT_EQ(lines(r.out).back(),
              "done: " + std::to_string(converted) + " ok, 1 failed (workers=" +
                  std::to_string(workerCount(4)) + ")");
}

TEST_F(BatchMode, KeepGoingConvertsTheRest) {
    writeTen();
    for (const char* workers : {"1", "4"}) {
        SCOPED_TRACE(workers);
        fs::remove_all(path("out"));
        fake.reset();
        fake.failing = {"f03.docx", "f07.docx"};
        RunResult r = run({"-in", path("in"), "-out", path("out"), "-keep-going", "-v",
                           "-workers", workers});
        EXPECT_EQ(r.status, 1);
        auto err = lines(r.err);
        // With four workers the two errors may arrive in either order. Comparing the whole sorted
        // list also shows that no "stopped after a failure" line appears with -keep-going.
        std::sort(err.begin(), err.end());
        EXPECT_EQ(err, (std::vector<std::string>{
                           "error: " + path("in/f03.docx") + ": render pdf: boom",
                           "error: " + path("in/f07.docx") + ": render pdf: boom"}));
        EXPECT_EQ(tree(path("out")).size(), 8u);
        EXPECT_EQ(lines(r.out).back(), "done: 8 ok, 2 failed (workers=" +
                                           std::to_string(workerCount(std::stoi(workers))) +
                                           ")");
    }
}

TEST_F(BatchMode, DirectoryFailures) {
    write("in/a.docx");
    write("in/sub/c.docx");
    write("blocked");        // a file where the output directory should be
    write("out/sub");        // a file where an output subdirectory should be
    RunResult r = run({"-in", path("in"), "-out", path("blocked/pdfs")});
    EXPECT_EQ(r.status, 1);
    // The message names the path component that could not be a directory, "blocked", not the
    // requested "blocked/pdfs".
    EXPECT_EQ(r.err, "error: create outdir: create directory " + path("blocked") +
                         ": Not a directory\n");

    r = run({"-in", path("in"), "-out", path("out"), "-recursive", "-keep-going"});
    EXPECT_EQ(r.status, 1);
    // A subdirectory that cannot be created counts as a failure of the file that needed it, so
    // -keep-going still lets a.docx convert.
    EXPECT_EQ(r.err, "error: " + path("in/sub/c.docx") + ": create directory " + path("out/sub") +
                         ": Not a directory\n");
    EXPECT_EQ(read(path("out/a.pdf")), "pdf:a.docx");
}

// -in may be a symbolic link to a directory: the root is followed, links below it are not.
TEST_F(BatchMode, FollowsALinkedRootOnly) {
    write("real/a.docx");
    write("real/sub/c.docx");
    write("elsewhere/e.docx");
    fs::create_directory_symlink(path("real"), path("link"));
    fs::create_directory_symlink(path("elsewhere"), path("real/linked"));
    RunResult r = run({"-in", path("link"), "-out", path("out"), "-recursive", "-v"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Inputs keep the spelling given on the command line, link/..., not the resolved real/.... The
    // file e.docx behind real/linked must not appear.
    EXPECT_EQ(fake.calls(),
              (std::vector<std::string>{path("link/a.docx"), path("link/sub/c.docx")}));
    EXPECT_EQ(tree(path("out")), (std::vector<std::string>{"a.pdf", "sub/c.pdf"}));
    EXPECT_EQ(lines(r.out).back(), "done: 2 ok, 0 failed (workers=1)");
}

// Several workers take the largest files first, so the slowest documents do not start last;
// one worker keeps the walk order. A link counts with its target's size, and a file whose size
// cannot be read as empty.
TEST_F(BatchMode, SeveralWorkersTakeTheLargestFilesFirst) {
    // The sizes are chosen to produce ties: b and d have 300 bytes, a and c have 10, and the
    // dangling link e counts as 0. Equal sizes must keep walk order, so four workers get b, d, a,
    // c, e.
    write("in/a.docx", std::string(10, 'a'));
    write("in/b.docx", std::string(300, 'b'));
    write("in/c.docx", std::string(10, 'c'));
    write("elsewhere/big.docx", std::string(300, 'd'));
    fs::create_symlink(path("elsewhere/big.docx"), path("in/d.docx"));
    fs::create_symlink(path("missing.docx"), path("in/e.docx"));
    const std::vector<std::string> walk = findDocx(path("in"), false);
    std::vector<std::string> names;
    for (const auto& f : walk) names.push_back(fs::path(f).filename().string());
    ASSERT_EQ(names, (std::vector<std::string>{"a.docx", "b.docx", "c.docx", "d.docx", "e.docx"}));

    const std::pair<int, std::vector<std::string>> cases[] = {
        {1, {"a.docx", "b.docx", "c.docx", "d.docx", "e.docx"}},
        {4, {"b.docx", "d.docx", "a.docx", "c.docx", "e.docx"}},
    };
    for (const auto& [workers, want] : cases) {
        SCOPED_TRACE(workers);
        std::vector<std::string> got;
        for (const auto& f : takingOrder(walk, workers))
            got.push_back(fs::path(f).filename().string());
        EXPECT_EQ(got, want);
    }
}

// Many files on many workers: every outcome is counted once.
TEST_F(BatchMode, ManyFilesOnManyWorkers) {
    std::set<std::string> failing;
    for (int i = 0; i < 120; ++i) {
        // Starting at 100 gives names f100 to f219, unique across the three directories; the fake
        // picks failures by base name alone. Every seventh file fails, i = 0, 7, ... 119, which
        // makes 18 failures and 102 PDFs.
        std::string name = "f" + std::to_string(100 + i) + ".docx";
        write("in/d" + std::to_string(i % 3) + "/" + name);
        if (i % 7 == 0) failing.insert(name);
    }
    // The workers read this set without the fake's lock, so it has to be complete before the run
    // starts.
    fake.failing = failing;
    RunResult r = run({"-in", path("in"), "-out", path("out"), "-recursive", "-keep-going",
                       "-workers", "8", "-v"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.err).size(), failing.size());
    EXPECT_EQ(tree(path("out")).size(), 120 - failing.size());
    // One line for each converted file plus the closing line, 103 in all; failures add nothing to
    // standard output.
    EXPECT_EQ(lines(r.out).size(), 120 - failing.size() + 1);
    EXPECT_EQ(lines(r.out).back(), "done: " + std::to_string(120 - failing.size()) + " ok, " +
                                       std::to_string(failing.size()) + " failed (workers=" +
                                       std::to_string(workerCount(8)) + ")");
}

// Real conversions on many workers share the process's fonts (regular, bold, italic, East
// Asian fallback, symbol) and write exactly what one worker writes. The documents carry their
// creation date, which the PDF would otherwise take from the clock.
TEST_F(BatchMode, RealConversionsOnManyWorkersWriteWhatOneWorkerWrites) {
    for (int i = 0; i < 8; ++i) {
        const std::string n = std::to_string(i);
        // The number and the growing run of x, 40 to 320 characters, make each document different,
        // so content mixed up between workers would show in the comparison.
        const std::string body =
            "<w:p><w:r><w:t xml:space=\"preserve\">Document " + n + ": plain, </w:t></w:r>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t>bold, </w:t></w:r>"
            "<w:r><w:rPr><w:i/></w:rPr><w:t>italic, </w:t></w:r>"
            "<w:r><w:t>\u6587\u5B57 \u2611 " + std::string(40 * (i + 1), 'x') + "</w:t></w:r></w:p>";
        const std::string core =
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
            "metadata/core-properties\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
            "<dcterms:created>2024-05-06T07:08:09Z</dcterms:created></cp:coreProperties>";
        write("in/d" + n + ".docx",
              tessaro::test::DocxBuilder::withBody(body).part("docProps/core.xml", core).bytes());
    }
    std::ostringstream out, err;
    Console console(out, err);
    const cli::ConvertFn convert = convert::Convert;
    // The two runs differ in the output directory and in the last field, the worker count.
    EXPECT_EQ(runBatch({path("in"), path("one"), false, false, 1}, {}, convert, console), 0);
    EXPECT_EQ(runBatch({path("in"), path("many"), false, false, 8}, {}, convert, console), 0);
    EXPECT_EQ(err.str(), "");
    for (int i = 0; i < 8; ++i) {
        const std::string name = "/d" + std::to_string(i) + ".pdf";
        const std::string one = read(path("one") + name);
        // Checks for the PDF header at position 0, since two equally empty outputs would pass the
        // comparison below.
        EXPECT_EQ(one.rfind("%PDF-", 0), 0u) << name;
        EXPECT_EQ(read(path("many") + name), one) << name;
    }
}

TEST(BatchQueue, DeliversEachJobOnceAndStops) {
    JobQueue<int> q;
    std::mutex mu;
    std::vector<int> got;
    std::vector<std::thread> workers;
    // The workers start before any job is pushed, so pop() has to wait on an open, empty queue. If
    // it returned nothing at once, the threads would quit early and jobs would be missing.
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            while (auto j = q.pop()) {
                std::lock_guard lock(mu);
                got.push_back(*j);
            }
        });
    for (int from = 0; from < 1000; from += 10) {
        std::vector<int> jobs;
        for (int i = from; i < from + 10; ++i) jobs.push_back(i);
        q.pushAll(std::move(jobs));
    }
    // Closing has to come before the joins, because it is what ends the pop() loops. Jobs still
    // queued at that point must be delivered.
    q.close();
    for (auto& t : workers) t.join();
    std::sort(got.begin(), got.end());
    // An ASSERT, since the loop below indexes up to 999. A thousand sorted entries with got[i] ==
    // i rule out both lost and repeated jobs.
    ASSERT_EQ(got.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], i);

    JobQueue<int> s;
    s.pushAll({1, 2});
    EXPECT_EQ(s.pop(), 1);
    // stop() returns the number of jobs it discards, here the 2 still waiting. Afterwards pop()
    // must return at once instead of blocking.
    EXPECT_EQ(s.stop(), 1u);
    s.pushAll({3});  // dropped
    EXPECT_EQ(s.pop(), std::nullopt);
}

}  // namespace
}  // namespace tessaro::cli::test
