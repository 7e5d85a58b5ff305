/*
 * Runs the render entry points on small documents and checks what a caller can observe: page size,
 * document information, progress calls, log lines, errors and files on disk. Most tests build a
 * model, render it to bytes in memory and read the result back with PdfReader. Others exercise
 * lenient mode through RenderWriter, the choice of log stream through effectiveLogger, and file
 * replacement through Render. The last one starts from package bytes, so the reader is covered
 * too.
 */
#include "render/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "docx/docx.h"
#include "platform/base/error.h"
#include "platform/base/source.h"
#include "render/renderer.h"
#include "render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using test::PdfReader;

// Matches a whole word exactly, not a substring, and returns a copy of the first match in the
// reader's order. Pages count from 1; an empty result means the word is not on that page.
std::optional<test::PdfWord> findWord(const PdfReader& pdf, int page, const std::string& text) {
    for (auto& w : pdf.words(page)) {
        if (w.Text == text) return w;
    }
    return std::nullopt;
}

// The section sets no page size of its own here, and the expected box is A4 in points, 595.3 by
// 841.9.
TEST(RenderEntry, MinimalDocumentIsAValidA4PdfWithItsText) {
    auto doc = document({section("", {para("Hello tessaro")})});
    const std::string bytes = renderBytes(doc);
    EXPECT_EQ(test::qpdfCheck(bytes), "");
    PdfReader pdf(bytes);
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pageBox(1).W, 595.3, 0.01);
    EXPECT_NEAR(pdf.pageBox(1).H, 841.9, 0.01);
    EXPECT_NE(pdf.text(1).find("Hello tessaro"), std::string::npos);
}

TEST(RenderEntry, DocumentInformation) {
    struct Case {
        const char* name;
        std::string title, author, subject, keywords, application, optAuthor;
        std::string wantAuthor, wantSubject, wantCreator;
    };
    // Three fallbacks are covered. The author option replaces the document's author, so "Bob" wins
    // over "Ann". Keywords stand in for an empty subject, giving "k1, k2". The creator is
    // "tessaro" unless the document has an Application property.
    const Case cases[] = {
        {"core properties", "Report", "Ann", "Sales", "", "", "", "Ann", "Sales", "tessaro"},
        {"option author wins", "Report", "Ann", "", "k1, k2", "", "Bob", "Bob", "k1, k2",
         "tessaro"},
        {"application property", "", "", "", "", "Writer 7", "", "", "", "Writer 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = document({section("", {para("x")})});
        doc.Properties.Title = c.title;
        doc.Properties.Author = c.author;
        doc.Properties.Subject = c.subject;
        doc.Properties.Keywords = c.keywords;
        // Set only when the row has a value, so the other rows test a missing property rather than
        // an empty one.
        if (!c.application.empty()) doc.CustomProperties["Application"] = c.application;
        auto opts = testOptions();
        opts.Author = c.optAuthor;
        PdfReader pdf(renderBytes(doc, opts));
        auto info = pdf.info();
        EXPECT_EQ(info["Title"], c.title);
        EXPECT_EQ(info["Author"], c.wantAuthor);
        EXPECT_EQ(info["Subject"], c.wantSubject);
        EXPECT_EQ(info["Creator"], c.wantCreator);
        EXPECT_NE(info["Producer"].find("tessaro"), std::string::npos);
        // No creation date is given in these documents, yet the PDF must still carry one.
        EXPECT_FALSE(info["CreationDate"].empty());
    }
}

TEST(RenderEntry, CreationDateComesFromTheCoreProperties) {
    auto doc = document({section("", {para("x")})});
    doc.Properties.CreateDate = "2021-03-04T05:06:07Z";
    PdfReader pdf(renderBytes(doc));
    // Sixteen characters cover "D:" and the fourteen digits down to the seconds; any zone suffix
    // after them is left out of the comparison.
    EXPECT_EQ(pdf.info()["CreationDate"].substr(0, 16), "D:20210304050607");
}

TEST(RenderEntry, DocumentWithoutSectionsGetsA4WithInchMargins) {
    model::Document doc;
    doc.Body.push_back(para("Body"));
    // Clearing the document-level size and margins leaves neither a section nor the document to
    // supply them, so the renderer's own defaults must apply.
    doc.PageSize = {};
    doc.Margins = {};
    PdfReader pdf(renderBytes(doc));
    ASSERT_EQ(pdf.pageCount(), 1);
    EXPECT_NEAR(pdf.pageBox(1).W, 595.3, 0.01);
    const auto w = findWord(pdf, 1, "Body");
    ASSERT_TRUE(w);
    // One inch is 72 points, so the first word starts there from both the left and the top edge.
    EXPECT_NEAR(w->Box.X, 72, 1.5);
    EXPECT_NEAR(w->Box.Y, 72, 4);  // the glyph box starts at the font's ascender
}

TEST(RenderEntry, DefaultFontSizeZeroMeansEleven) {
    auto doc = document({section("", {para("Sized")})});
    // Gives the width of the rendered word at a default size, or -1 when the word is missing,
    // which the check for a positive width then catches. Text width scales with font size, so 22
    // must measure twice 11, while 0 must measure the same as 11.
    auto widthAt = [&](double size) {
        auto opts = testOptions();
        opts.DefaultFontSize = size;
        PdfReader pdf(renderBytes(doc, opts));
        const auto w = findWord(pdf, 1, "Sized");
        return w ? w->Box.W : -1.0;
    };
    const double eleven = widthAt(11);
    EXPECT_GT(eleven, 0);
    EXPECT_NEAR(widthAt(0), eleven, 0.01);
    EXPECT_NEAR(widthAt(22), 2 * eleven, 0.1);
}

TEST(RenderEntry, ProgressReportsEachSectionThenDone) {
    auto doc = document({section("", {para("a")}), section("", {para("b")}),
                         section("", {para("c")})});
    std::vector<std::pair<double, std::string>> calls;
    auto opts = testOptions();
    opts.OnProgress = [&](double f, const std::string& what) { calls.emplace_back(f, what); };
    renderBytes(doc, opts);
    // Each section is reported before it is rendered, at the fraction already finished: with three
    // sections that is 0, 1/3 and 2/3. A final call reports 1.0, making four in all.
    const std::vector<std::pair<double, std::string>> want = {
        {0.0, "section 1/3"}, {1.0 / 3, "section 2/3"}, {2.0 / 3, "section 3/3"}, {1.0, "done"}};
    // Fatal on a mismatch, because the loop indexes both lists by the length of the expected one.
    ASSERT_EQ(calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(calls[i].first, want[i].first, 1e-9);
        EXPECT_EQ(calls[i].second, want[i].second);
    }
}

TEST(RenderEntry, LenientModeSkipsFailingTopLevelBlocks) {
    model::RunProps broken;
    broken.FontSize = std::numeric_limits<double>::quiet_NaN();  // the writer refuses the size
    struct Case {
        const char* name;
        std::shared_ptr<model::Block> bad;
        const char* logged;
    };
    // Both rows fail on the same paragraph, but in the second it sits inside a table. The log must
    // then name the table: the unit skipped is the top-level block, not the paragraph within it.
    const Case cases[] = {
        {"paragraph", para("Broken", broken), "lenient: skip paragraph: invalid font size"},
        {"table", table(para("Broken", broken)), "lenient: skip table: invalid font size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failing block stands between two good ones, so finding "After" shows that rendering
        // went on past it. The same document is rendered strictly first, then leniently.
        auto doc = document({section("", {para("Before"), c.bad, para("After")})});
        auto strict = testOptions();
        try {
            renderBytes(doc, strict);
            ADD_FAILURE() << "a failing block must fail the conversion";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "invalid font size");
        }
        std::vector<std::string> log;
        auto lenient = testOptions();
        lenient.Lenient = true;
        lenient.Logger = [&](const std::string& line) { log.push_back(line); };
        std::ostringstream out;
        EXPECT_EQ(RenderWriter(doc, out, lenient), 1u);  // the skipped block counts as dropped
        PdfReader pdf(out.str());
        EXPECT_EQ(log, std::vector<std::string>{c.logged});
        std::string text;
        // Joins the text of all pages, so the checks do not depend on which page the later
        // paragraph lands on.
        for (int page = 1; page <= pdf.pageCount(); ++page) text += pdf.text(page);
        EXPECT_NE(text.find("Before"), std::string::npos);
        EXPECT_NE(text.find("After"), std::string::npos);
    }
}

TEST(RenderEntry, CancelledBeforeASectionFailsWithTheReason) {
    auto doc = document({section("", {para("a")})});
    auto opts = testOptions();
    // A non-empty string from ctx cancels the conversion and becomes the error's message.
    opts.ctx = [] { return std::string("conversion timed out"); };
    EXPECT_THROW(
        {
            try {
                renderBytes(doc, opts);
            } catch (const Error& e) {
                EXPECT_STREQ(e.what(), "conversion timed out");
                // Rethrown once the message is checked, since EXPECT_THROW has to see the Error
                // itself.
                throw;
            }
        },
        Error);
}

TEST(RenderEntry, VerboseLinesAvoidStandardOutputWhileThePdfGoesThere) {
    for (const bool toStdout : {false, true}) {
        SCOPED_TRACE(toStdout);
        Options o;
        o.Verbose = true;
        o.PdfToStdout = toStdout;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both streams are already being captured when the logger is obtained and called. The line
        // must appear on exactly one of them, with a newline added.
        effectiveLogger(o)("font: skip doc-b");
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(toStdout ? err : out, "font: skip doc-b\n");
        EXPECT_EQ(toStdout ? out : err, "");
    }
}

// Render writes beside the target and renames: a failure leaves the directory as it was.
TEST(RenderEntry, RenderReplacesTheOutputOnlyOnSuccess) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tessaro-render-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto target = (dir / "out.pdf").string();
    { std::ofstream(target) << "previous"; }
    // Lists every name in the directory, so a leftover temporary file would show up as an extra
    // entry beside out.pdf.
    auto listing = [&] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    };
    auto doc = document({section("", {para("x")})});

    auto bad = testOptions();
    // A font that cannot be loaded makes Render fail, with the earlier output still in place.
    bad.FontRegular = "/nonexistent/font.ttf";
    try {
        Render(doc, target, bad);
        ADD_FAILURE() << "expected a font error";
    } catch (const Error& e) {
        // rfind with position 0 tests for a prefix: the message must start with the font's path,
        // and the reason after it is left open.
        EXPECT_EQ(std::string(e.what()).rfind("load font /nonexistent/font.ttf: ", 0), 0u)
            << e.what();
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"out.pdf"});
    // The old content must survive the failed call, not just the file name.
    std::ifstream old(target);
    std::string kept;
    std::getline(old, kept);
    EXPECT_EQ(kept, "previous");

    // The same target again, now with working options: the PDF replaces the old text and nothing
    // else remains beside it.
    Render(doc, target, testOptions());
    EXPECT_EQ(listing(), std::vector<std::string>{"out.pdf"});
    std::ifstream in(target, std::ios::binary);
    std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(test::qpdfCheck(pdf), "");

    // The parent directory does not exist and Render must not create it; the error carries the
    // path requested by the caller and the system's reason.
    const std::string missing = (dir / "missing" / "out.pdf").string();
    try {
        Render(doc, missing, testOptions());
        ADD_FAILURE() << "expected a create error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "create pdf: " + missing + ": No such file or directory");
    }
    std::filesystem::remove_all(dir);
}

// The same conversion from package bytes, once the body decoders fill the model.
TEST(RenderEntry, PackageRoundTrip) {
    const std::string bytes =
        test::DocxBuilder::withBody(R"(<w:p><w:r><w:t>Round trip</w:t></w:r></w:p>)").bytes();
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    // Separates an empty parse from a rendering fault before the text is looked for in the PDF.
    ASSERT_FALSE(doc->Body.empty());
    PdfReader pdf(renderBytes(*doc));
    EXPECT_NE(pdf.text(1).find("Round trip"), std::string::npos);
}

}  // namespace
}  // namespace tessaro::render
