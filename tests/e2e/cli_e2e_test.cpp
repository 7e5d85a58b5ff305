// The real executable: exit statuses and messages that reach the shell.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "support/docx_builder.h"
#include "support/offcrypto_writer.h"
#include "support/scratch_dir.h"
#include "support/time_budget.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Runs the built program through a shell and compares its exit status, standard output and
// standard error with what is expected. A test first writes its input into the scratch directory,
// then passes arguments to exec(), which quotes them, sends both output streams to files there and
// reads them back into this struct. The tests then look at the PDFs on disk as well. Runs within a
// test share those stream files, so they go one after another, and each result holds its own copy
// of the text.
struct Exec {
    // -1 when the command did not exit normally. Real exit statuses are 0 to 255, so -1 matches no
    // expected value.
    int status;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Nothing is special to the shell inside single quotes except
// the closing quote, so each quote in the text ends the word, adds an escaped quote and starts
// again: it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Executable : public test::ScratchDirTest {
protected:
    // Runs the program with `args`, standard input from `stdinPath` (or nothing).
    Exec exec(const std::vector<std::string>& args, const std::string& stdinPath = "/dev/null") {
        std::string cmd = quote(TESSARO_EXE);
        for (const auto& a : args) cmd += " " + quote(a);
        // The shell truncates both files at each run, so no text from an earlier run is left in
        // them. The default /dev/null gives the program an immediate end of input instead of the
        // test runner's own.
        cmd += " <" + quote(stdinPath) + " >" + quote(path("stdout.txt")) + " 2>" +
               quote(path("stderr.txt"));
        int raw = std::system(cmd.c_str());
        // std::system returns a wait status, not an exit code, and WEXITSTATUS has a meaning only
        // after WIFEXITED holds.
        int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return {status, read(path("stdout.txt")), read(path("stderr.txt"))};
    }

};

TEST_F(Executable, CommandLineStatuses) {
    Exec help = exec({"-h"});
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so this is a prefix test. The usage text
    // names the program by the path it was started with, which is why TESSARO_EXE appears in it.
    EXPECT_EQ(help.err.rfind(std::string("Usage of ") + TESSARO_EXE + ":\n", 0), 0u) << help.err;
    EXPECT_NE(help.err.find("  -workers int\n"), std::string::npos);
    EXPECT_EQ(help.out, "");

    // a.docx is not created here: a command line without -out ends with status 2 and the usage
    // text, where a failed conversion gives 1.
    Exec missing = exec({"-in", path("a.docx")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, help.err);

    Exec unknown = exec({"-in", path("a.docx"), "-out", path("a.pdf"), "-nope"});
    EXPECT_EQ(unknown.status, 2);
    // The whole text is compared: one line naming the flag, then exactly the usage that -h printed
    // in the first run.
    EXPECT_EQ(unknown.err, "flag provided but not defined: -nope\n" + help.err);
}

// Input that is no ZIP archive fails in the package reader, in every mode, with one line (and
// in a batch the line that ends it).
TEST_F(Executable, NotAPackage) {
    // Placed in a folder of its own, so that the same file serves as single input, as standard
    // input and as the only member of the batch.
    const std::string bad = write("in/bad.docx", "this is not a zip archive\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdinPath;
        std::string prefix;  // how the one line on standard error starts
        int lines = 1;       // lines on standard error
    };
    const Case cases[] = {
        {"single file", {"-in", bad, "-out", path("bad.pdf")}, "/dev/null", "error: parse docx: "},
        {"file to stdout", {"-in", bad, "-out", "-"}, "/dev/null", "error: parse docx: "},
        {"stdin to stdout", {"-in", "-", "-out", "-", "-v"}, bad, "error: parse docx: "},
        // The batch adds what became of its files: "stopped after a failure: ...".
        {"batch", {"-in", path("in"), "-out", path("out"), "-v"}, "/dev/null",
         "error: " + bad + ": parse docx: ", 2},
        {"a directory in stream mode", {"-in", path("in"), "-out", "-"}, "/dev/null",
         "error: open " + path("in") + ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec r = exec(c.args, c.stdinPath);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.prefix, 0), 0u) << r.err;
        // The prefix alone would let further lines pass. Counting line ends also shows that -v
        // adds nothing to standard error on these failures.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.lines) << r.err;
    }
    // A failed path-to-path conversion leaves no output behind.
    EXPECT_FALSE(fs::exists(path("bad.pdf")));
    // A batch names its output after the input, so in/bad.docx would have become out/bad.pdf.
    EXPECT_FALSE(fs::exists(path("out/bad.pdf")));
}

TEST_F(Executable, LeavesTheInputAloneWhenItIsAlsoTheOutput) {
    const std::string bytes = test::DocxBuilder::withBody("<w:p/>").bytes();
    const std::string doc = write("a.docx", bytes);
    // The "./" spells the same file in a second way, so comparing the two argument strings would
    // not find the clash.
    Exec r = exec({"-in", doc, "-out", path("./a.docx")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("error: -in and -out are the same file", 0), 0u) << r.err;
    EXPECT_EQ(read(doc), bytes);

    // Here the document arrives by redirection and -in is only "-", so there is no input path to
    // compare with -out. Status and untouched bytes are checked, not the wording.
    r = exec({"-in", "-", "-out", doc}, doc);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(read(doc), bytes);
}

// What the reader reports through the executable: the verbose parse summary of packages that
// convert, and the one error line of packages that do not.
TEST_F(Executable, ParseSummaryAndPackageErrors) {
    using test::DocxBuilder;
    using test::relType;
    // One opaque pixel: 1 x 1 x 4 bytes of RGBA.
    image::Picture black;
    black.Width = black.Height = 1;
    black.Rgba = {0, 0, 0, 255};
    const std::string png = image::encodePng(black);
    const std::string para = "<w:p><w:r><w:t>text</w:t></w:r></w:p>";
    const std::string table = "<w:tbl><w:tr><w:tc>" + para + "</w:tc></w:tr></w:tbl>";
    // Section properties inside a paragraph end a section there, and the paragraph still counts as
    // a block. With one paragraph before it and one after, the summary says 3 blocks, and the page
    // size is that of the last section.
    const std::string landscape =
        "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>"
        "</w:sectPr></w:pPr></w:p>";
    // 8.5 x 11 inches at 1440 twips to the inch. As a direct child of the body it describes the
    // last section and adds no block.
    const std::string letter = "<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>";
    // The mismatch is reported at offset 12: two opening tags of 5 characters take 0 to 9, "</"
    // takes 10 and 11, and the wrong name starts at 12. Changing this string changes the number
    // expected in the settings case.
    const std::string broken = "<w:x><w:y></w:x>";
    std::string zipWithoutMain = DocxBuilder::withBody("").remove("word/document.xml").bytes();
    // 8 + 504 = 512 bytes, the size of a compound file header with nothing behind it, so there is
    // no encrypted package to find.
    std::string cfb = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');
    // A real encrypted package: the command line has no password to give.
    test::AgileOptions agile;
    // The number of hash rounds in the key derivation; a low count keeps building the package
    // quick.
    agile.spinCount = 10;
    std::string encrypted =
        test::encryptedContainer(test::encryptAgile(DocxBuilder::withBody(para).bytes(), "", agile));

    struct Case {
        const char* name;
        std::string bytes;
        // Expected standard output before the "wrote" line ("{in}" stands for the input path);
        // empty: failure.
        std::string out;
        // This field alone picks the branch in the loop below; a failing case leaves `out` empty
        // because nothing may reach standard output.
        std::string err;  // the start of the one error line; empty: success
    };
    // In the picture case two relationships give one image: the letter case of the folder matters
    // (Media/ is not counted), that of the extension does not (a.PNG is).
    const Case cases[] = {
        {"empty body", DocxBuilder::withBody("").bytes(),
         "parsed: 0 blocks, 0 images, page 11906x16838 twips\n", ""},
        {"two paragraphs and a table", DocxBuilder::withBody(para + para + table).bytes(),
         "parsed: 3 blocks, 0 images, page 11906x16838 twips\n", ""},
        {"two sections, the last one Letter",
         DocxBuilder::withBody(para + landscape + para + letter).bytes(),
         "parsed: 3 blocks, 0 images, page 12240x15840 twips\n", ""},
        {"pictures under media/ only",
         DocxBuilder::withBody(para)
             .rel("rId1", relType("image"), "media/a.PNG")
             .rel("rId2", relType("image"), "Media/b.png")
             .part("word/media/a.PNG", png)
             .part("word/Media/b.png", png)
             .bytes(),
         "parsed: 1 blocks, 1 images, page 11906x16838 twips\n", ""},
        {"malformed settings are dropped, and the drop is logged",
         DocxBuilder::withBody(para).part("word/settings.xml", broken).bytes(),
         "parsed: 1 blocks, 0 images, page 11906x16838 twips\n"
         "parse docx: dropped word/settings.xml: xml: start-end tags mismatch at offset 12\n"
         "{in}: converted with 1 drop\n",
         ""},
        {"not a zip", "this is not a zip archive", "", "error: parse docx: open zip: "},
        {"seven bytes", "PK\x03\x04xyz", "", "error: parse docx: open zip: "},
        {"compound file without an encrypted package", cfb, "",
         "error: parse docx: not a docx: a compound file of an older Office format, which is "
         "not read\n"},
        {"encrypted package", encrypted, "",
         "error: parse docx: docx is password-protected (MS-OFFCRYPTO container); it opens "
         "only with its password\n"},
        {"no main part", zipWithoutMain, "",
         "error: parse docx: not a docx: missing word/document.xml\n"},
        {"malformed relationships",
         DocxBuilder::withBody(para).part("word/_rels/document.xml.rels", broken).bytes(), "",
         "error: parse docx: rels: "},
        {"malformed main part", DocxBuilder::withBody(broken).bytes(), "",
         "error: parse docx: document.xml: "},
        {"malformed styles", DocxBuilder::withBody(para).part("word/styles.xml", broken).bytes(),
         "", "error: parse docx: styles.xml: "},
        {"malformed numbering",
         DocxBuilder::withBody(para).part("word/numbering.xml", broken).bytes(), "",
         "error: parse docx: numbering.xml: "},
        {"malformed footnotes",
         DocxBuilder::withBody(para).part("word/footnotes.xml", broken).bytes(), "",
         "error: parse docx: footnotes.xml: "},
        {"malformed comments",
         DocxBuilder::withBody(para).part("word/comments.xml", broken).bytes(), "",
         "error: parse docx: comments.xml: "},
        {"malformed header",
         DocxBuilder::withBody(para)
             .rel("rId9", relType("header"), "header1.xml")
             .part("word/header1.xml", broken)
             .bytes(),
         "", "error: parse docx: word/header1.xml: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = write("in.docx", c.bytes);
        const std::string out = path("out.pdf");
        // All cases share out.pdf. Without the removal, a PDF from an earlier success would break
        // the check that a failure leaves none, or hide a success that wrote nothing.
        fs::remove(out);
        Exec r = exec({"-v", "-in", in, "-out", out});
        if (c.err.empty()) {
            std::string want = c.out;
            // The input path is known only at run time; 4 is the length of "{in}", and only its
            // first occurrence is replaced.
            if (const auto at = want.find("{in}"); at != std::string::npos) want.replace(at, 4, in);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, want + "wrote " + out + "\n");
            EXPECT_EQ(read(out).rfind("%PDF-", 0), 0u);
        } else {
            EXPECT_EQ(r.status, 1);
            // Even with -v, a package that fails prints no summary first.
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

// Equations nested as deep as a part may nest convert, and so does a 10,000-deep fraction,
// fast, without a crash: what lies past the element nesting limit of a part becomes its text.
// Other content nested that deep ends in one clear line.
TEST_F(Executable, DeeplyNestedEquations) {
    // Each level opens two elements, m:f and m:num, so element depth grows twice as fast as
    // `levels`. The second loop closes the numerators from the inside out and gives each fraction
    // its denominator.
    auto nested = [](int levels) {
        std::string xml = "<w:p><m:oMath>";
        for (int i = 0; i < levels; ++i) xml += "<m:f><m:num>";
        xml += "<m:r><m:t>x</m:t></m:r>";
        for (int i = 0; i < levels; ++i) xml += "</m:num><m:den><m:r><m:t>y</m:t></m:r></m:den></m:f>";
        return xml + "</m:oMath></w:p>";
    };
    // 120 levels make 240 elements; with document, body, paragraph and oMath around them and the
    // run and its text inside, the depth is 246, just under the limit of 256.
    const std::string shallow = write("shallow.docx", test::DocxBuilder::withBody(nested(120)).bytes());
    Exec ok = exec({"-in", shallow, "-out", path("shallow.pdf")});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_TRUE(fs::exists(path("shallow.pdf")));

    // About 20,000 elements deep, far beyond the limit, yet still expected to convert. The clock
    // starts after the file is written, so only the program's run is timed.
    const std::string deep = write("deep.docx", test::DocxBuilder::withBody(nested(10'000)).bytes());
    auto start = std::chrono::steady_clock::now();
    Exec deepOk = exec({"-in", deep, "-out", path("deep.pdf")});
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(10));
    EXPECT_EQ(deepOk.status, 0) << deepOk.err;
    EXPECT_TRUE(fs::exists(path("deep.pdf")));

    // These wrappers are not equation content, so the fallback to text does not apply and the
    // limit ends the conversion.
    std::string wrappers;
    for (int i = 0; i < 10'000; ++i) wrappers += "<w:customXml w:element=\"e\">";
    wrappers += "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    for (int i = 0; i < 10'000; ++i) wrappers += "</w:customXml>";
    const std::string other = write("other.docx", test::DocxBuilder::withBody(wrappers).bytes());
    start = std::chrono::steady_clock::now();
    Exec bad = exec({"-in", other, "-out", path("other.pdf")});
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(10));
    EXPECT_EQ(bad.status, 1);
    // Compared in full, so any further output, such as a crash message from the shell, fails the
    // test.
    EXPECT_EQ(bad.err, "error: parse docx: document.xml: xml: elements nested deeper than 256 levels\n");
    EXPECT_FALSE(fs::exists(path("other.pdf")));
}

}  // namespace
}  // namespace tessaro
