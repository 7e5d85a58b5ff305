// Tables of contents in rendered packages: titles, leaders, pages and indents read back from
// the PDF, the outline-level switch, links to the headings, and pages that the table itself
// moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

const char* const kPageBreak = "<w:pageBreakBefore/>";

std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

// A heading paragraph of `style` carrying the bookmark `bookmark`, on a new page.
std::string heading(const std::string& style, const std::string& text,
                    const std::string& bookmark, int id) {
    return R"(<w:p><w:pPr><w:pStyle w:val=")" + style + R"("/>)" + kPageBreak + "</w:pPr>" +
           R"(<w:bookmarkStart w:id=")" + std::to_string(id) + R"(" w:name=")" + bookmark +
           R"("/>)" + run(text) + R"(<w:bookmarkEnd w:id=")" + std::to_string(id) + R"("/></w:p>)";
}

// A paragraph holding a TOC field whose stored result is one line.
std::string tocField(const std::string& instr) {
    return R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
           R"(<w:r><w:instrText xml:space="preserve"> )" +
           instr +
           R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           run("Right-click to update the table.") +
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
}

const std::string kThreeHeadings = heading("Heading1", "Introduction", "_Toc1", 1) +
                                   heading("Heading2", "Scope", "_Toc2", 2) +
                                   heading("Heading3", "Details", "_Toc3", 3);

// The first word on `page` that reads `text`.
const test::PdfWord* findWord(const std::vector<test::PdfWord>& words, const std::string& text) {
    for (const auto& w : words) {
        if (w.Text == text) return &w;
    }
    return nullptr;
}

// The page number that ends the line of `text` (the words after `text` on its line: a leader
// and the number); 0 when the line is not found or shows no number.
int pageShownFor(const test::PdfReader& pdf, int page, const std::string& text) {
    const auto words = pdf.words(page);
    const test::PdfWord* title = findWord(words, text);
    if (title == nullptr) return 0;
    const test::PdfWord* last = nullptr;
    for (const auto& w : words) {
        if (std::abs(w.Box.Y - title->Box.Y) < 2 && w.Box.X > title->Box.X) last = &w;
    }
    if (last == nullptr) return 0;
    std::string digits = last->Text;
    while (!digits.empty() && digits.front() == '.') digits.erase(0, 1);
    return digits.empty() ? 0 : std::atoi(digits.c_str());
}

TEST(TocInPdf, TitlesLeadersPagesAndIndents) {
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-3")") + kThreeHeadings)));
    ASSERT_EQ(pdf.pageCount(), 4);
    const std::string toc = pdf.text(1);
    EXPECT_EQ(toc.find("Right-click"), std::string::npos) << toc;
    EXPECT_NE(toc.find("Introduction " + std::string(45, '.') + " 2"), std::string::npos) << toc;
    EXPECT_NE(toc.find("Scope " + std::string(50, '.') + " 3"), std::string::npos) << toc;
    EXPECT_NE(toc.find("Details " + std::string(46, '.') + " 4"), std::string::npos) << toc;

    const auto words = pdf.words(1);
    const auto* intro = findWord(words, "Introduction");
    const auto* scope = findWord(words, "Scope");
    const auto* details = findWord(words, "Details");
    ASSERT_TRUE(intro && scope && details);
    // Each level is indented by two spaces more than the one above, on lines one below another.
    EXPECT_GT(scope->Box.X, intro->Box.X + 3);
    EXPECT_GT(details->Box.X, scope->Box.X + 3);
    EXPECT_GT(scope->Box.Y, intro->Box.Y);
    EXPECT_GT(details->Box.Y, scope->Box.Y);
}

TEST(TocInPdf, OutlineRangeLeavesDeeperLevelsOut) {
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-2" \h \z \u)") + kThreeHeadings)));
    EXPECT_EQ(pageShownFor(pdf, 1, "Introduction"), 2);
    EXPECT_EQ(pageShownFor(pdf, 1, "Scope"), 3);
    EXPECT_EQ(findWord(pdf.words(1), "Details"), nullptr) << pdf.text(1);
}

TEST(TocInPdf, EntriesLinkToTheirHeadings) {
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-3" \h)") + kThreeHeadings)));
    std::map<std::string, int> destPages;
    for (const auto& link : pdf.links()) {
        if (link.Page == 1) destPages[link.Dest] = link.DestPage;
    }
    EXPECT_EQ(destPages, (std::map<std::string, int>{{"_Toc1", 2}, {"_Toc2", 3}, {"_Toc3", 4}}));

    // Without "\h" the entries are plain text.
    const test::PdfReader plain(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-3")") + kThreeHeadings)));
    EXPECT_TRUE(plain.links().empty());
}

// Sixty entries fill more than the first page, so every heading lands one page later than the
// stored one-line result would have put it; the pages come from the first layout pass.
TEST(TocInPdf, PagesMovedByTheTableItself) {
    std::string headings;
    for (int i = 1; i <= 60; ++i) {
        headings += heading("Heading1", "Topic" + std::to_string(i), "_Toc" + std::to_string(i), i);
    }
    const test::PdfReader pdf(
        renderPackage(test::DocxBuilder::withBody(tocField(R"(TOC \o "1-1")") + headings)));
    ASSERT_EQ(pdf.pageCount(), 62);
    ASSERT_NE(findWord(pdf.words(2), "Topic60"), nullptr) << "the table spans two pages";
    for (int i = 1; i <= 60; ++i) {
        const std::string title = "Topic" + std::to_string(i);
        SCOPED_TRACE(title);
        const int tocPage = findWord(pdf.words(1), title) != nullptr ? 1 : 2;
        EXPECT_EQ(pageShownFor(pdf, tocPage, title), i + 2);
        const auto onPage = pdf.words(i + 2);
        ASSERT_FALSE(onPage.empty());
        EXPECT_EQ(onPage.front().Text, title);
    }
}

// Front matter numbered in roman numerals, then a section that restarts at 1: the table and
// the page references print the numbers the pages show, not their places in the file.
TEST(TocInPdf, PagesAsTheirSectionsNumberThem) {
    const std::string frontEnd =
        R"(<w:p><w:pPr><w:pStyle w:val="Heading1"/><w:pageBreakBefore/><w:sectPr>)"
        R"(<w:pgNumType w:fmt="lowerRoman"/></w:sectPr></w:pPr>)"
        R"(<w:bookmarkStart w:id="1" w:name="_Toc1"/>)" +
        run("Preface") + R"(<w:bookmarkEnd w:id="1"/></w:p>)";
    const std::string body =
        heading("Heading1", "Introduction", "_Toc2", 2) +
        R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText xml:space="preserve"> PAGEREF _Toc2 \h </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
        run("99") + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)" + run(" and ") +
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText xml:space="preserve"> PAGEREF _Toc1 </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
        run("99") + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)" +
        R"(<w:sectPr><w:pgNumType w:start="1"/></w:sectPr>)";
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-1")") + frontEnd + body)));
    ASSERT_EQ(pdf.pageCount(), 3);
    const std::string toc = pdf.text(1);
    EXPECT_NE(toc.find("Preface " + std::string(49, '.') + " ii"), std::string::npos) << toc;
    EXPECT_NE(toc.find("Introduction " + std::string(45, '.') + " 1"), std::string::npos) << toc;
    EXPECT_NE(pdf.text(3).find("1 and ii"), std::string::npos) << pdf.text(3);
}

}  // namespace
}  // namespace tessaro::render
