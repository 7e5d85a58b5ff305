// The real executable: exit statuses and messages that reach the shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/docx_builder.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

struct Exec {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tessaro-e2e-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string path(const std::string& rel) const { return (dir_ / rel).string(); }
    std::string write(const std::string& rel, const std::string& content) const {
        fs::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel, std::ios::binary) << content;
        return path(rel);
    }

    // Runs the program with `args`, standard input from `stdinPath` (or nothing).
    Exec exec(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null") {
        std::string cmd = quote(TESSARO_EXE);
        for (const auto& a : args) cmd += " " + quote(a);
        cmd += " <" + quote(stdinPath) + " >" + quote(path("stdout.txt")) + " 2>" +
               quote(path("stderr.txt"));
        int raw = std::system(cmd.c_str());
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return {status, slurp(path("stdout.txt")), slurp(path("stderr.txt"))};
    }

    fs::path dir_;
};

TEST_F(Executable, CommandLineStatuses) {
    Exec help = exec({"-h"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err.rfind(std::string("Usage of ") + TESSARO_EXE + ":\n", 0), 0u) << help.err;
    EXPECT_NE(help.err.find("  -workers int\n"), std::string::npos);
    EXPECT_EQ(help.out, "");

    Exec missing = exec({"-in", path("a.docx")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, help.err);

    Exec unknown = exec({"-in", path("a.docx"), "-out", path("a.pdf"), "-nope"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "flag provided but not defined: -nope\n" + help.err);
}

// Input that is no ZIP archive fails in the package reader, in every mode, with one line.
TEST_F(Executable, NotAPackage) {
    const std::string bad = write("in/bad.docx", "this is not a zip archive\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdinPath;
        std::string prefix;  // how the one line on standard error starts
    };
    const Case cases[] = {
        {"single file", {"-in", bad, "-out", path("bad.pdf")}, "/dev/null", "error: parse docx: "},
        {"file to stdout", {"-in", bad, "-out", "-"}, "/dev/null", "error: parse docx: "},
        {"stdin to stdout", {"-in", "-", "-out", "-", "-v"}, bad, "error: parse docx: "},
        {"batch", {"-in", path("in"), "-out", path("out"), "-v"}, "/dev/null",
         "error: " + bad + ": parse docx: "},
        {"a directory in stream mode", {"-in", path("in"), "-out", "-"}, "/dev/null",
         "error: open " + path("in") + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec r = exec(c.args, c.stdinPath);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.prefix, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // A failed path-to-path conversion leaves no output behind.
    EXPECT_FALSE(fs::exists(path("bad.pdf")));
    EXPECT_FALSE(fs::exists(path("out/bad.pdf")));
}

TEST_F(Executable, LeavesTheInputAloneWhenItIsAlsoTheOutput) {
    const std::string bytes = test::DocxBuilder::withBody("<w:p/>").bytes();
    const std::string doc = write("a.docx", bytes);
    Exec r = exec({"-in", doc, "-out", path("./a.docx")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("error: -in and -out are the same file", 0), 0u) << r.err;
    EXPECT_EQ(slurp(doc), bytes);

    r = exec({"-in", "-", "-out", doc}, doc);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(slurp(doc), bytes);
}

}  // namespace
}  // namespace tessaro
