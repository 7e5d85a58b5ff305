// Stream mode, and the refusal of an output that is the input itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "fixture.h"

namespace tessaro::cli::test {
namespace {

// A descriptor closed when the test ends.
struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

class StreamMode : public CliTest {};

TEST_F(StreamMode, FromAndToFilesAndStandardStreams) {
    write("a.docx", "DOC");
    struct Case {
        bool stdinIn, stdoutOut;
    };
    for (Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(std::to_string(c.stdinIn) + std::to_string(c.stdoutOut));
        std::string stdoutPath = path("stdout.bin");
        Fd in(::open(path("a.docx").c_str(), O_RDONLY));
        Fd out(::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
        std::string outPath = path("out.pdf");
        fs::remove(outPath);
        RunResult r = run({"-in", c.stdinIn ? "-" : path("a.docx"), "-out",
                           c.stdoutOut ? "-" : outPath, "-v"},
                          in.fd, out.fd);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");  // nothing else on standard output, also with -v
        EXPECT_EQ(read(c.stdoutOut ? stdoutPath : outPath), "pdf:DOC");
        EXPECT_EQ(fake.lastOptions().PdfToStdout, c.stdoutOut);
    }
}

TEST_F(StreamMode, Failures) {
    write("a.docx", "DOC");
    write("empty.docx", "");
    write("bad.docx", "bad");
    write("old.pdf", "old");
    Fd full(::open("/dev/full", O_WRONLY));
    if (full.fd < 0) GTEST_SKIP() << "no /dev/full";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdinPath;  // what standard input reads
        int stdoutFd;
        std::string err;
    };
    const Case cases[] = {
        // The PDF is buffered, so the full device refuses it only when the output is closed:
        // that is still the conversion's failure.
        {"write fails at close", {"-in", "-", "-out", "/dev/full"}, path("a.docx"), 1,
         "error: write /dev/full: No space left on device\n"},
        {"write to stdout fails", {"-in", path("a.docx"), "-out", "-"}, path("a.docx"), full.fd,
         "error: write stdout: No space left on device\n"},
        {"cannot create", {"-in", "-", "-out", path("no/dir/x.pdf")}, path("a.docx"), 1,
         "error: create " + path("no/dir/x.pdf") + ": No such file or directory\n"},
        {"cannot open", {"-in", path("missing.docx"), "-out", "-"}, path("a.docx"), 1,
         "error: open " + path("missing.docx") + ": No such file or directory\n"},
        {"a directory is no package", {"-in", dir_.string(), "-out", "-"}, path("a.docx"), 1,
         "error: open " + dir_.string() + ": not a regular file\n"},
        {"conversion fails", {"-in", "-", "-out", path("old.pdf")}, path("bad.docx"), 1,
         "error: parse docx: open zip: not a zip archive\n"},
        {"empty standard input", {"-in", "-", "-out", path("old.pdf")}, path("empty.docx"), 1,
         "error: read stdin: standard input is empty\n"},
        {"empty standard input to stdout", {"-in", "-", "-out", "-"}, path("empty.docx"), 1,
         "error: read stdin: standard input is empty\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fd in(::open(c.stdinPath.c_str(), O_RDONLY));
        RunResult r = run(c.args, in.fd, c.stdoutFd);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
    // A failed conversion leaves an existing output file as it was, and no temporary file.
    EXPECT_EQ(read(path("old.pdf")), "old");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

// Standard input is read within the package cap and, under a memory limit, within a quarter of
// it: a stream without an end stops with a clear error, before any output is touched.
TEST_F(StreamMode, StandardInputStopsWithinTheMemoryLimit) {
    write("old.pdf", "old");
    Fd zeros(::open("/dev/zero", O_RDONLY));
    ASSERT_GE(zeros.fd, 0);
    memoryLimit = (8 << 20) + 12345;
    RunResult r = run({"-in", "-", "-out", path("old.pdf")}, zeros.fd, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "error: read stdin: more than 2 MiB (1/4 of the memory limit)\n");
    EXPECT_EQ(read(path("old.pdf")), "old");
    EXPECT_TRUE(fake.calls().empty());

    // Within the share a package is read whole (the fake conversion copies it).
    write("a.docx", std::string(3 << 20, 'd'));
    Fd in(::open(path("a.docx").c_str(), O_RDONLY));
    memoryLimit = 16 << 20;
    r = run({"-in", "-", "-out", path("out.pdf")}, in.fd, 1);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(path("out.pdf")), "pdf:" + std::string(3 << 20, 'd'));
}

// However -in and -out spell one file, the input is refused as output and left untouched.
TEST_F(CliTest, RefusesToWriteOverTheInput) {
    const std::string doc = write("dir/a.docx", "ORIGINAL");
    fs::create_symlink(doc, path("link.docx"));
    fs::create_hard_link(doc, path("hard.docx"));
    Fd stdinDoc(::open(doc.c_str(), O_RDONLY));
    Fd stdoutDoc(::open(doc.c_str(), O_WRONLY | O_APPEND));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int stdinFd, stdoutFd;
        std::string named;
    };
    const Case cases[] = {
        {"same path", {"-in", doc, "-out", doc}, 0, 1, doc},
        {"dot spelling", {"-in", doc, "-out", path("dir/./a.docx")}, 0, 1, path("dir/./a.docx")},
        {"dot-dot spelling", {"-in", doc, "-out", path("dir/../dir/a.docx")}, 0, 1,
         path("dir/../dir/a.docx")},
        {"symbolic link", {"-in", path("link.docx"), "-out", doc}, 0, 1, doc},
        {"hard link", {"-in", doc, "-out", path("hard.docx")}, 0, 1, path("hard.docx")},
        {"stdin is the output", {"-in", "-", "-out", doc}, stdinDoc.fd, 1, doc},
        {"stdout is the input", {"-in", doc, "-out", "-"}, 0, stdoutDoc.fd, doc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.args, c.stdinFd, c.stdoutFd);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "error: -in and -out are the same file (" + c.named +
                             "); refusing to overwrite the input\n");
        EXPECT_EQ(read(doc), "ORIGINAL");
    }
    EXPECT_TRUE(fake.calls().empty());

    // A different existing file is an ordinary output.
    write("other.pdf", "old");
    RunResult r = run({"-in", doc, "-out", path("other.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(path("other.pdf")), "pdf:a.docx");
}

}  // namespace
}  // namespace tessaro::cli::test
