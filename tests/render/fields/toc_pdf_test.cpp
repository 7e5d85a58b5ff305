// Tables of contents in rendered packages: titles, leaders, pages and indents read back from
// the PDF, tables stored over many paragraphs, the heading rule the outline shares, the
// outline-level switch, links to the headings, and pages that the table itself moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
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

// The first word that reads `text`, or `text` run together with the leader after it.
const test::PdfWord* findWord(const std::vector<test::PdfWord>& words, const std::string& text) {
    for (const auto& w : words) {
        if (w.Text == text || w.Text.starts_with(text + ".")) return &w;
    }
    return nullptr;
}

// The words on the line of the first word reading `text`, left to right; empty when there is
// no such word.
std::vector<test::PdfWord> lineOf(const test::PdfReader& pdf, int page, const std::string& text) {
    const auto words = pdf.words(page);
    const test::PdfWord* title = findWord(words, text);
    std::vector<test::PdfWord> line;
    if (title == nullptr) return line;
    for (const auto& w : words) {
        if (std::abs(w.Box.Y - title->Box.Y) < 2) line.push_back(w);
    }
    std::sort(line.begin(), line.end(),
              [](const auto& a, const auto& b) { return a.Box.X < b.Box.X; });
    return line;
}

// The line of `text` joined without spaces (the leader's dots and the page number included).
std::string lineText(const test::PdfReader& pdf, int page, const std::string& text) {
    std::string out;
    for (const auto& w : lineOf(pdf, page, text)) out += w.Text;
    return out;
}

// The page number that ends the line of `text`: what follows the text and the leader dots;
// empty when the line is not found or shows no number.
std::string pageShownFor(const test::PdfReader& pdf, int page, const std::string& text) {
    std::string line = lineText(pdf, page, text);
    if (!line.starts_with(text)) return {};
    line.erase(0, text.size());
    line.erase(0, line.find_first_not_of('.'));
    return line;
}

// Where the line of `text` ends: the right edge of its last word.
double lineEnd(const test::PdfReader& pdf, int page, const std::string& text) {
    const auto line = lineOf(pdf, page, text);
    return line.empty() ? 0 : line.back().Box.X + line.back().Box.W;
}

// Each entry of the three headings: its page right-aligned at the right margin after dots, each
// level indented below the one above.
void expectThreeEntries(const test::PdfReader& pdf) {
    const double right = pdf.pageBox(1).W - 72;
    const std::pair<const char*, const char*> entries[] = {
        {"Introduction", "2"}, {"Scope", "3"}, {"Details", "4"}};
    for (const auto& [title, page] : entries) {
        SCOPED_TRACE(title);
        EXPECT_EQ(pageShownFor(pdf, 1, title), page);
        EXPECT_NEAR(lineEnd(pdf, 1, title), right, 1.5);  // the glyph box inside its advance
        EXPECT_NE(lineText(pdf, 1, title).find(std::string(title) + "...."), std::string::npos)
            << lineText(pdf, 1, title);
    }
    const auto words = pdf.words(1);
    const auto* intro = findWord(words, "Introduction");
    const auto* scope = findWord(words, "Scope");
    const auto* details = findWord(words, "Details");
    ASSERT_TRUE(intro && scope && details);
    EXPECT_NEAR(scope->Box.X, intro->Box.X + 11, 0.5);
    EXPECT_NEAR(details->Box.X, scope->Box.X + 11, 0.5);
    EXPECT_GT(scope->Box.Y, intro->Box.Y);
    EXPECT_GT(details->Box.Y, scope->Box.Y);
}

TEST(TocInPdf, TitlesLeadersPagesAndIndents) {
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-3")") + kThreeHeadings)));
    ASSERT_EQ(pdf.pageCount(), 4);
    EXPECT_EQ(pdf.text(1).find("Right-click"), std::string::npos) << pdf.text(1);
    expectThreeEntries(pdf);
}

// A stored entry: its text, a tab and a PAGEREF to its heading, in a TOC paragraph of its own.
std::string storedEntry(const std::string& text, const std::string& bookmark) {
    return run(text) + R"(<w:r><w:tab/></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
           R"(<w:r><w:instrText xml:space="preserve"> PAGEREF )" +
           bookmark + R"( \h </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           run("7") + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// A table of contents as word processors store it, one paragraph per stored entry, its end in a
// later paragraph: the stored entries (stale: one heading since renamed, one missing) give way
// to the document's three headings. What follows the end in its paragraph stays below them.
TEST(TocInPdf, ResultOverManyParagraphsIsRegenerated) {
    const std::string begin =
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> TOC \o "1-3" \h \z \u </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)";
    const std::string end = R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    const std::string first = "<w:p>" + begin + storedEntry("Old title", "_Toc1") + "</w:p>";
    const std::string second = storedEntry("Scope", "_Toc2");
    const struct {
        const char* name;
        std::string toc;
        const char* after;  // text that follows the table on its page, if any
    } cases[] = {
        {"end in a paragraph of its own", first + "<w:p>" + second + "</w:p><w:p>" + end + "</w:p>",
         nullptr},
        {"end in the last entry", first + "<w:p>" + second + end + "</w:p>", nullptr},
        {"text after the end", first + "<w:p>" + second + end + run("Afterwards") + "</w:p>",
         "Afterwards"},
        {"one paragraph", "<w:p>" + begin + storedEntry("Old title", "_Toc1") + end + "</w:p>",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PdfReader pdf(
            renderPackage(test::DocxBuilder::withBody(c.toc + kThreeHeadings)));
        ASSERT_EQ(pdf.pageCount(), 4);
        const std::string page = pdf.text(1);
        EXPECT_EQ(page.find("Old title"), std::string::npos) << page;
        EXPECT_EQ(page.find('7'), std::string::npos) << page;
        expectThreeEntries(pdf);
        std::size_t entryLines = 0;
        for (const char* title : {"Introduction", "Scope", "Details"}) {
            entryLines += lineOf(pdf, 1, title).empty() ? 0 : 1;
        }
        EXPECT_EQ(entryLines, 3u);
        if (c.after != nullptr) {
            const auto words = pdf.words(1);
            const auto* after = findWord(words, c.after);
            const auto* details = findWord(words, "Details");
            ASSERT_TRUE(after && details) << page;
            EXPECT_GT(after->Box.Y, details->Box.Y);
        }
    }
}

// Headings numbered "1." to "3." through their style, listed by a table stored over three
// paragraphs: each entry reads number, title, leader and page, the title at the stop the
// stored entries hold (22 pt), else at the style's hanging indent, else at the next default
// stop after the number; the page ends at the right margin and nothing stands past it.
TEST(TocInPdf, NumberedHeadingsKeepTheirTitleStop) {
    const std::string numbering = numberingPart(
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/>)"
        R"(<w:numFmt w:val="decimal"/><w:lvlText w:val="%1."/></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
    const std::string rightStop = R"(<w:tab w:val="right" w:leader="dot" w:pos="9350"/>)";
    const auto styles = [&](const std::string& tocIndent) {
        return std::string("<w:styles ") + test::DocxBuilder::kNamespaces + ">" +
               R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
               R"(<w:pPr><w:numPr><w:numId w:val="1"/></w:numPr><w:outlineLvl w:val="0"/>)"
               R"(</w:pPr></w:style>)"
               R"(<w:style w:type="paragraph" w:styleId="TOC1"><w:name w:val="toc 1"/>)"
               "<w:pPr><w:tabs>" + rightStop + "</w:tabs>" + tocIndent +
               "</w:pPr></w:style></w:styles>";
    };
    const std::string titles[] = {"Introduction", "Scope", "Details"};
    const auto stored = [&](const std::string& tabs) {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            const std::string field =
                i > 0 ? ""
                      : R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText )"
                        R"(xml:space="preserve"> TOC \o "1-3" \h \z \u </w:instrText></w:r>)"
                        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)";
            out += R"(<w:p><w:pPr><w:pStyle w:val="TOC1"/>)" + tabs + "</w:pPr>" + field +
                   run(n + ".") + "<w:r><w:tab/></w:r>" + storedEntry(titles[i], "_Toc" + n) +
                   (i == 2 ? R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)" : "") + "</w:p>";
        }
        return out;
    };
    const struct {
        const char* name;
        std::string storedTabs;
        std::string tocIndent;
        double titleAt;  // from the left margin
    } cases[] = {
        {"stop of the stored entries",
         R"(<w:tabs><w:tab w:val="left" w:pos="440"/>)" + rightStop + "</w:tabs>", "", 22},
        {"hanging indent of the style", "", R"(<w:ind w:left="440" w:hanging="440"/>)", 22},
        {"next default stop", "", "", 36},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = stored(c.storedTabs) +
                                 heading("Heading1", titles[0], "_Toc1", 1) +
                                 heading("Heading1", titles[1], "_Toc2", 2) +
                                 heading("Heading1", titles[2], "_Toc3", 3);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)
                                                    .part("word/styles.xml", styles(c.tocIndent))
                                                    .part("word/numbering.xml", numbering)));
        ASSERT_EQ(pdf.pageCount(), 4);
        const double right = pdf.pageBox(1).W - 72;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(titles[i]);
            const auto line = lineOf(pdf, 1, titles[i]);
            ASSERT_GE(line.size(), 2u) << pdf.text(1);
            EXPECT_EQ(line.front().Text, std::to_string(i + 1) + ".");
            EXPECT_NEAR(line.front().Box.X, 72, 1);
            const auto* title = findWord(line, titles[i]);
            ASSERT_NE(title, nullptr);
            EXPECT_NEAR(title->Box.X, 72 + c.titleAt, 1);
            const std::string text = lineText(pdf, 1, titles[i]);
            EXPECT_TRUE(text.starts_with(line.front().Text + titles[i] + "....")) << text;
            EXPECT_TRUE(text.ends_with("." + std::to_string(i + 2))) << text;
            EXPECT_NEAR(lineEnd(pdf, 1, titles[i]), right, 1.5);
        }
    }
}

// One rule decides what a heading is and its level, for the PDF outline as for a table of
// contents: the outline level a paragraph or its style gives, else a built-in heading style by
// its id or its name, the paragraph's own or the one its style is based on.
TEST(TocInPdf, OutlineAndTableListTheSameHeadings) {
    const std::string styles = std::string("<w:styles ") + test::DocxBuilder::kNamespaces + ">" +
        R"(<w:style w:type="paragraph" w:styleId="Chapter"><w:name w:val="Chapter"/>)"
        R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Titre2"><w:name w:val="heading 2"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Sub"><w:name w:val="Sub"/>)"
        R"(<w:basedOn w:val="Titre2"/></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Title"><w:name w:val="Title"/></w:style>)"
        "</w:styles>";
    auto para = [](const std::string& pPr, const std::string& text) {
        return "<w:p><w:pPr>" + pPr + "</w:pPr>" + run(text) + "</w:p>";
    };
    const std::string body =
        tocField(R"(TOC \o "1-9")") + para(R"(<w:pStyle w:val="Title"/>)", "Document title") +
        para(R"(<w:pStyle w:val="Chapter"/>)", "Beginning") +
        para(R"(<w:pStyle w:val="Titre2"/>)", "Localised") +
        para(R"(<w:outlineLvl w:val="2"/>)", "Direct") +
        para(R"(<w:pStyle w:val="Sub"/>)", "Derived") +
        para(R"(<w:pStyle w:val="Heading1"/><w:outlineLvl w:val="9"/>)", "Body text") +
        para(R"(<w:pStyle w:val="Heading1"/>)", "Ending");
    const test::PdfReader pdf(
        renderPackage(test::DocxBuilder::withBody(body).part("word/styles.xml", styles)));

    // The outline as (title, depth), in order.
    std::vector<std::pair<std::string, int>> outline;
    std::function<void(const std::vector<test::PdfOutlineItem>&, int)> walk =
        [&](const std::vector<test::PdfOutlineItem>& items, int depth) {
            for (const auto& item : items) {
                outline.emplace_back(item.Title, depth);
                walk(item.Children, depth + 1);
            }
        };
    walk(pdf.outline(), 1);
    const std::vector<std::pair<std::string, int>> want = {
        {"Beginning", 1}, {"Localised", 2}, {"Direct", 3}, {"Derived", 2}, {"Ending", 1}};
    EXPECT_EQ(outline, want);

    // The table: the same titles in the same order, each level 11 points further in.
    const auto words = pdf.words(1);
    const auto* top = findWord(words, "Beginning");
    ASSERT_NE(top, nullptr) << pdf.text(1);
    double lastY = 0;
    for (const auto& [title, level] : want) {
        SCOPED_TRACE(title);
        const auto* w = findWord(words, title);
        ASSERT_NE(w, nullptr);
        EXPECT_NEAR(w->Box.X, top->Box.X + 11 * (level - 1), 0.5);
        EXPECT_GT(w->Box.Y, lastY);
        lastY = w->Box.Y;
    }
    // Neither lists the title or the paragraph whose outline level is body text, which stand
    // below the table.
    for (const char* left : {"Document", "Body"}) {
        const auto* w = findWord(words, left);
        ASSERT_NE(w, nullptr);
        EXPECT_GT(w->Box.Y, lastY);
    }
}

TEST(TocInPdf, OutlineRangeLeavesDeeperLevelsOut) {
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(tocField(R"(TOC \o "1-2" \h \z \u)") + kThreeHeadings)));
    EXPECT_EQ(pageShownFor(pdf, 1, "Introduction"), "2");
    EXPECT_EQ(pageShownFor(pdf, 1, "Scope"), "3");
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
        EXPECT_EQ(pageShownFor(pdf, tocPage, title), std::to_string(i + 2));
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
    EXPECT_EQ(pageShownFor(pdf, 1, "Preface"), "ii");
    EXPECT_EQ(pageShownFor(pdf, 1, "Introduction"), "1");
    EXPECT_NE(pdf.text(3).find("1 and ii"), std::string::npos) << pdf.text(3);
}

}  // namespace
}  // namespace tessaro::render
