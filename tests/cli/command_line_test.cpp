// The command line end to end in-process: exit statuses, messages, the usage listing and the
// settings handed to the conversion.
#include <gtest/gtest.h>

#include "fixture.h"

namespace tessaro::cli::test {
namespace {

// Runs complete command lines against fake conversions and compares exit status, standard error
// and standard output in full. A table of cases covers success and help (status 0), failed
// conversions or inputs (1) and usage errors (2); a second test reads back the Options the fake
// recorded last. The listing below is compared byte for byte, tabs included, so a changed flag,
// default or description has to be changed here too.
constexpr const char* kUsage = R"(Usage of tessaro:
  -author string
    	override AUTHOR field / PDF Info Author
  -font string
    	path to regular TTF font; when empty, a common system font is auto-detected
  -font-bold string
    	path to bold TTF font (optional)
  -font-fallback string
    	path to fallback TTF used for CJK glyphs (optional)
  -font-heading string
    	path to TTF used for theme-major (heading) runs; e.g. Cambria (optional)
  -font-italic string
    	path to italic TTF font (optional)
  -font-symbol string
    	path to TTF that covers ballot-box / arrow / dingbat blocks — NotoSansSymbols2 is the canonical choice (optional)
  -in string
    	input .docx path OR directory OR '-' for stdin (required)
  -keep-going
    	in batch mode, continue past per-file errors (exit non-zero if any failed)
  -lenient
    	skip broken paragraphs/tables and log instead of failing
  -out string
    	output .pdf path OR directory OR '-' for stdout (required)
  -page-numbers
    	draw 'X / N' page numbers at the bottom of every page
  -recursive
    	in batch mode, descend into subdirectories
  -show-revisions
    	render tracked changes (ins underlined, del struck-through, per-author colors) instead of silently accepting them
  -size float
    	default font size in points (default 11)
  -v	verbose logging
  -workers int
    	in batch mode, parallel worker count (default 1)
)";

// A row that leaves out the last value still checks standard output: it must be empty.
struct Case {
    const char* name;
    std::vector<std::string> args;  // "@" at the start of an argument stands for the scratch dir
    int status;
    std::string err;  // the whole of standard error; "<usage>" stands for the listing
    std::string out = "";
};

TEST_F(CliTest, StatusesAndMessages) {
    // A std::string, so that the rows can join a message and the listing with +; two character
    // literals could not be added.
    const std::string usage = kUsage;
    // In the two "parsing stops" rows the -out that follows is never read, so they end like a
    // missing -out: the listing alone, with no message of its own. The out-of-range row uses
    // twenty nines, more than 64 bits can hold.
    const Case cases[] = {
        {"no flags", {}, 2, usage},
        {"no -out", {"-in", "@/a.docx"}, 2, usage},
        {"no -in", {"-out", "@/a.pdf"}, 2, usage},
        {"empty -in", {"-in", "", "-out", "@/a.pdf"}, 2, usage},
        {"empty -out", {"-in=@/a.docx", "-out="}, 2, usage},
        {"help", {"-h"}, 0, usage},
        {"long help", {"--help", "-in", "@/a.docx"}, 0, usage},
        {"unknown flag", {"-in", "@/a.docx", "-bogus"}, 2,
         "flag provided but not defined: -bogus\n" + usage},
        {"float that does not parse", {"-size", "abc"}, 2,
         "invalid value \"abc\" for flag -size: parse error\n" + usage},
        {"integer that does not parse", {"-workers=1.5"}, 2,
         "invalid value \"1.5\" for flag -workers: parse error\n" + usage},
        {"integer out of range", {"-workers", "99999999999999999999"}, 2,
         "invalid value \"99999999999999999999\" for flag -workers: value out of range\n" + usage},
        {"boolean that does not parse", {"-v=maybe"}, 2,
         "invalid boolean value \"maybe\" for -v: parse error\n" + usage},
        {"missing value", {"-out", "@/a.pdf", "-in"}, 2, "flag needs an argument: -in\n" + usage},
        {"three dashes", {"---in=x"}, 2, "bad flag syntax: ---in=x\n" + usage},
        {"parsing stops at a non-flag", {"-in", "@/a.docx", "stray", "-out", "@/a.pdf"}, 2, usage},
        {"parsing stops after --", {"-in", "@/a.docx", "--", "-out", "@/a.pdf"}, 2, usage},
        {"missing input", {"-in", "@/missing.docx", "-out", "@/a.pdf"}, 1,
         "error: open @/missing.docx: No such file or directory\n"},
        {"single file", {"-in", "@/a.docx", "-out", "@/a.pdf"}, 0, ""},
        {"single file verbose", {"--in=@/a.docx", "--out", "@/a.pdf", "-v"}, 0, "",
         "wrote @/a.pdf\n"},
        {"single file fails", {"-in", "@/bad.docx", "-out", "@/a.pdf", "-v"}, 1,
         "error: render pdf: boom\n"},
        {"stream mode fails", {"-in", "@/empty.docx", "-out", "-"}, 1,
         "error: parse docx: open zip: empty\n"},
    };
    write("a.docx");
    write("bad.docx");
    // Zero bytes make the fake reader conversion throw its "open zip" error. That conversion is
    // the one used when -out is "-".
    write("empty.docx", "");
    fake.failing = {"bad.docx"};
    // Replaces each "@" and not just a leading one, because expected messages carry paths in
    // mid-text. With the scratch directory /tmp/s, "open @/missing.docx" becomes "open
    // /tmp/s/missing.docx".
    auto expand = [&](std::string s) {
        for (auto at = s.find('@'); at != std::string::npos; at = s.find('@', at + 1))
            s.replace(at, 1, dir_.string());
        return s;
    };
    // The rows share one scratch directory and one fake, and nothing is cleared between them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args;
        for (const auto& a : c.args) args.push_back(expand(a));
        RunResult r = run(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, expand(c.err));
        EXPECT_EQ(r.out, expand(c.out));
    }
    // The row that fails on bad.docx comes later and names the same a.pdf, so this also shows that
    // a failed conversion leaves the earlier output as it was.
    EXPECT_EQ(read(path("a.pdf")), "pdf:a.docx");
}

// The flags reach the conversion's settings, and nothing else is set.
TEST_F(CliTest, FlagsBecomeOptions) {
    write("a.docx");
    RunResult r = run({"-in", path("a.docx"), "-out", path("a.pdf")});
    // An ASSERT, because without a successful conversion lastOptions() would return a
    // default-constructed Options and the checks below would prove nothing.
    ASSERT_EQ(r.status, 0) << r.err;
    render::Options o = fake.lastOptions();
    // The default that the usage listing states for -size.
    EXPECT_EQ(o.DefaultFontSize, 11);
    EXPECT_TRUE(o.SourceFilename.empty());
    EXPECT_TRUE(o.FontRegular.empty());
    EXPECT_FALSE(o.Verbose || o.Lenient || o.PageNumbers || o.ShowRevisions || o.PdfToStdout);
    EXPECT_FALSE(o.Logger || o.OnProgress || o.ctx);

    // Mixes the accepted spellings: a separate value, "=value", a bare boolean and
    // "-lenient=true". The batch flags -workers, -recursive and -keep-going are accepted with a
    // single file too.
    r = run({"-in", path("a.docx"), "-out", path("a.pdf"), "-font", "r.ttf", "-font-bold=b.ttf",
             "-font-italic", "i.ttf", "-font-heading", "h.ttf", "-font-fallback", "f.ttf",
             "-font-symbol", "s.ttf", "-size", "9.5", "-page-numbers", "-lenient=true",
             "-author", "Ann", "-show-revisions", "-v", "-workers", "3", "-recursive",
             "-keep-going"});
    ASSERT_EQ(r.status, 0) << r.err;
    o = fake.lastOptions();
    EXPECT_EQ(o.FontRegular, "r.ttf");
    EXPECT_EQ(o.FontBold, "b.ttf");
    EXPECT_EQ(o.FontItalic, "i.ttf");
    EXPECT_EQ(o.FontHeading, "h.ttf");
    EXPECT_EQ(o.FontFallback, "f.ttf");
    EXPECT_EQ(o.FontSymbol, "s.ttf");
    // 9.5 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ(o.DefaultFontSize, 9.5);
    EXPECT_TRUE(o.PageNumbers && o.Lenient && o.ShowRevisions && o.Verbose);
    EXPECT_EQ(o.Author, "Ann");
    // Fields for which the usage listing has no flag must keep their empty defaults even when the
    // other flags are given.
    EXPECT_TRUE(o.SourceFilename.empty() && o.MergeData.empty() && o.PDFUserPassword.empty());
    EXPECT_FALSE(o.AutoHyphenation);
}

}  // namespace
}  // namespace tessaro::cli::test
