// Encrypted packages end to end: through the library with a password they convert like any
// package; the command line, which has no password to give, refuses them; docx_dump takes
// one.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <sstream>

#include "convert/convert.h"
#include "support/corpus.h"
#include "docx/docx.h"
#include "model/document.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "render/render.h"
#include "support/docx_builder.h"
#include "support/offcrypto_writer.h"
#include "support/pdf_reader.h"
#include "support/scratch_dir.h"

namespace tessaro {
namespace {

namespace fs = std::filesystem;

// Shared by both tests as the bare text. The conversion entry points and the command line put
// "parse docx: " in front of it, while docx_dump prints it without that prefix.
const std::string kPasswordMessage =
    "docx is password-protected (MS-OFFCRYPTO container); it opens only with its password";

// What one child process left behind; status is its exit code, or -1 when it did not exit
// normally, as when a signal ended it.
struct Exec {
    int status;
    std::string out, err;
};

// Makes one shell word of any argument. Nothing is special inside single quotes except the quote
// itself, so that one closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class Encrypted : public test::ScratchDirTest {
protected:
    // Goes through the shell, so the program and each argument are quoted to keep spaces, as in
    // "open sesame", within one argument. Both output files are overwritten by the next run, so
    // they are read back before returning.
    Exec run(const std::string& exe, const std::vector<std::string>& args) {
        std::string cmd = quote(exe);
        for (const auto& a : args) cmd += " " + quote(a);
        cmd += " </dev/null >" + quote(path("stdout.txt")) + " 2>" + quote(path("stderr.txt"));
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read(path("stdout.txt")),
                read(path("stderr.txt"))};
    }
};

// The text of every page of a PDF.
std::string pdfText(const std::string& pdf) {
    test::PdfReader reader(pdf);
    std::string text;
    for (int p = 1; p <= reader.pageCount(); ++p) text += reader.text(p) + "\n";
    return text;
}

TEST_F(Encrypted, CorpusSamplesConvertWithTheirPasswordsAndNotFromTheCommandLine) {
    const fs::path dir = test::corpusDir();
    TESSARO_SKIP_WITHOUT_CORPUS(dir);
    int converted = 0;
    for (const auto& row : test::readCorpusIndex(dir / "INDEX.tsv")) {
        if (row.encrypted != "yes") continue;
        SCOPED_TRACE(row.file);
        const std::string file = (dir / row.file).string();
        try {
            auto doc = docx::OpenWithPassword(file, row.password);
            std::ostringstream out;
            render::RenderWriter(*doc, out, render::Options{});
            std::string text = pdfText(out.str());
            // pdfText ends each page with a newline, so blank pages still give a non-empty string;
            // only a character other than space or newline shows that something was drawn.
            EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos);
            ++converted;
        } catch (const Error& e) {
            // Records the failure and goes on, so one bad sample does not hide the results of the
            // others.
            ADD_FAILURE() << e.what();
        }

        // The conversion entry points pass no password.
        FileSource src(file);
        std::ostringstream sink;
        try {
            convert::ConvertReader(src, static_cast<std::int64_t>(src.size()), sink, {});
            ADD_FAILURE() << "converted without a password";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "parse docx: " + kPasswordMessage);
        }
        Exec cli = run(TESSARO_EXE, {"-in", file, "-out", path("out.pdf")});
        EXPECT_EQ(cli.status, 1);
        EXPECT_EQ(cli.err, "error: parse docx: " + kPasswordMessage + "\n");
        // The output path is the same for every sample, so a file left by one would also fail
        // those after it.
        EXPECT_FALSE(fs::exists(path("out.pdf")));
    }
    // Keeps the test from passing when the index marks few or no rows as encrypted.
    EXPECT_GE(converted, 5);
}

TEST_F(Encrypted, DocxDumpDecryptsWithThePasswordFlag) {
    const std::string dump = std::string(TESSARO_BINARY_DIR) + "/tests/tools/docx_dump";
    test::AgileOptions agile;
    // The key derivation repeats its hash this many times, so a low count keeps each attempt
    // short.
    agile.spinCount = 100;
    const std::string file = write(
        "secret.docx",
        test::encryptedContainer(test::encryptAgile(
            test::DocxBuilder::withBody("<w:p><w:r><w:t>dumped text</w:t></w:r></w:p>").bytes(),
            "open sesame", agile)));

    Exec ok = run(dump, {"-password", "open sesame", file});
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_NE(ok.out.find("dumped text"), std::string::npos);

    Exec wrong = run(dump, {"-password", "open sesame!", file});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "error: decrypt docx: offcrypto: wrong password\n");
    // Both the right and the wrong password contain "sesame", so neither may be echoed in the
    // error.
    EXPECT_EQ(wrong.err.find("sesame"), std::string::npos);

    Exec none = run(dump, {file});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "error: " + kPasswordMessage + "\n");

    // Here the flag takes the file name as its value and no input remains; bad usage exits with 2,
    // a file that cannot be opened with 1.
    EXPECT_EQ(run(dump, {"-password", file}).status, 2);
    EXPECT_EQ(run(dump, {"-pass", "x", file}).status, 2);
}

}  // namespace
}  // namespace tessaro
