// Line numbers read back from the PDF: one beside each counted line of the body, at its
// baseline, counted by w:countBy and restarted as w:restart says; none beside the lines of
// tables or of paragraphs that suppress them, none below the last line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// Letter-sized pages with one-inch margins: the numbers stand left of x = 72.
constexpr double kMargin = 72;

std::string paraXml(const std::string& text, int halfPoints = 24, const std::string& pPr = "") {
    const std::string size = std::to_string(halfPoints);
    return "<w:p><w:pPr>" + pPr + "</w:pPr><w:r><w:rPr><w:sz w:val=\"" + size +
           "\"/></w:rPr><w:t>" + text + "</w:t></w:r></w:p>";
}

// "<prefix>1" to "<prefix>n", one 12-point line each; with `breakFirst` the first starts a page.
std::string lines(const std::string& prefix, int n, bool breakFirst = false) {
    std::string out;
    for (int i = 1; i <= n; ++i) {
        out += paraXml(prefix + std::to_string(i), 24,
                    i == 1 && breakFirst ? "<w:pageBreakBefore/>" : "");
    }
    return out;
}

std::string sectPr(const std::string& lnNumType, const std::string& type = "") {
    return "<w:sectPr>" + type + lnNumType +
           R"(<w:pgSz w:w="12240" w:h="15840"/>)"
           R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>)";
}

// A section break in a paragraph of its own that shows nothing and numbers nothing.
std::string sectionBreak(const std::string& lnNumType) {
    return "<w:p><w:pPr><w:suppressLineNumbers/>" + sectPr(lnNumType) + "</w:pPr></w:p>";
}

// The numbers left of the margin on `page`, top to bottom.
std::vector<test::PdfWord> numbersOn(const test::PdfReader& pdf, int page) {
    std::vector<test::PdfWord> out;
    for (const auto& w : pdf.words(page)) {
        if (w.Box.X < kMargin && !w.Text.empty() &&
            std::isdigit(static_cast<unsigned char>(w.Text[0]))) {
            out.push_back(w);
        }
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.Box.Y < b.Box.Y; });
    return out;
}

std::vector<int> valuesOn(const test::PdfReader& pdf, int page) {
    std::vector<int> out;
    for (const auto& w : numbersOn(pdf, page)) out.push_back(std::stoi(w.Text));
    return out;
}

// The body word reading `text` on `page`.
const test::PdfWord* bodyWord(const std::vector<test::PdfWord>& words, const std::string& text) {
    for (const auto& w : words) {
        if (w.Box.X >= kMargin && w.Text == text) return &w;
    }
    return nullptr;
}

// Whether the number stands on the line of `word`: its box within the line's box from top to
// bottom, as a 9-point number sharing the baseline of larger text does.
bool besideLine(const test::PdfWord& number, const test::PdfWord& word) {
    return number.Box.Y >= word.Box.Y - 0.5 &&
           number.Box.Y + number.Box.H <= word.Box.Y + word.Box.H + 0.5;
}

// A 24-point line then thirty 12-point lines: 31 numbers, each beside its line; none beside
// the blank space below the last.
TEST(LineNumbers, EachBesideItsLine) {
    const std::string body = paraXml("Big", 48) + lines("Line", 30) +
                             sectPr(R"(<w:lnNumType w:countBy="1"/>)");
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    ASSERT_EQ(pdf.pageCount(), 1);
    const auto numbers = numbersOn(pdf, 1);
    ASSERT_EQ(numbers.size(), 31u);
    const auto words = pdf.words(1);
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(numbers[i].Text, std::to_string(i + 1));
        const auto* line = bodyWord(words, i == 0 ? "Big" : "Line" + std::to_string(i));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(besideLine(numbers[i], *line))
            << numbers[i].Box.Y << " against " << line->Box.Y << "+" << line->Box.H;
        // Ending 18 pt left of the text, whatever its digits.
        EXPECT_NEAR(numbers[i].Box.X + numbers[i].Box.W, kMargin - 18, 1);
    }
}

// Lines of a table and of a paragraph that suppresses line numbers are not counted; an empty
// paragraph's line is.
TEST(LineNumbers, OnlyTheBodysOwnLinesCount) {
    const std::string table =
        R"(<w:tbl><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid><w:tr><w:tc>)"
        R"(<w:tcPr><w:tcW w:w="4000" w:type="dxa"/></w:tcPr>)" +
        paraXml("Cell") + "</w:tc></w:tr></w:tbl>";
    const std::string body = paraXml("Alpha") + table + paraXml("Quiet", 24, "<w:suppressLineNumbers/>") +
                             "<w:p/>" + paraXml("Omega") +
                             sectPr(R"(<w:lnNumType w:countBy="1"/>)");
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    const auto numbers = numbersOn(pdf, 1);
    ASSERT_EQ(valuesOn(pdf, 1), (std::vector<int>{1, 2, 3}));
    const auto words = pdf.words(1);
    const auto* alpha = bodyWord(words, "Alpha");
    const auto* omega = bodyWord(words, "Omega");
    const auto* quiet = bodyWord(words, "Quiet");
    ASSERT_TRUE(alpha && omega && quiet);
    EXPECT_TRUE(besideLine(numbers[0], *alpha));
    EXPECT_GT(numbers[1].Box.Y, quiet->Box.Y + quiet->Box.H);  // the empty line's
    EXPECT_TRUE(besideLine(numbers[2], *omega));
}

// Two pages of four lines in one section, then a page of four in a second section: which
// lines show a number, and where the count starts again.
TEST(LineNumbers, CountByStartAndRestart) {
    struct Case {
        const char* name;
        std::string lnNumType;
        std::vector<int> want[3];
    };
    const Case cases[] = {
        {"every line, again on each page", R"(<w:lnNumType w:countBy="1"/>)",
         {{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}},
        {"every second line", R"(<w:lnNumType w:countBy="2" w:restart="newPage"/>)",
         {{2, 4}, {2, 4}, {2, 4}}},
        {"on through the section", R"(<w:lnNumType w:countBy="1" w:restart="newSection"/>)",
         {{1, 2, 3, 4}, {5, 6, 7, 8}, {1, 2, 3, 4}}},
        {"on through the document from 3",
         R"(<w:lnNumType w:countBy="1" w:start="3" w:restart="continuous"/>)",
         {{3, 4, 5, 6}, {7, 8, 9, 10}, {11, 12, 13, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = lines("One", 4) + lines("Two", 4, true) +
                                 sectionBreak(c.lnNumType) + lines("Three", 4) +
                                 sectPr(c.lnNumType);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            EXPECT_EQ(valuesOn(pdf, page), c.want[page - 1]) << "page " << page;
        }
    }
    // A section without w:lnNumType numbers nothing.
    const test::PdfReader plain(
        renderPackage(test::DocxBuilder::withBody(lines("Line", 4) + sectPr(""))));
    EXPECT_TRUE(valuesOn(plain, 1).empty());
}

// The number standing left of the body word `line` on its line, or null.
const test::PdfWord* numberOf(const std::vector<test::PdfWord>& words, const test::PdfWord& line) {
    const test::PdfWord* found = nullptr;
    for (const auto& w : words) {
        const bool digits =
            !w.Text.empty() && std::all_of(w.Text.begin(), w.Text.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        // The nearest number to the line's left: another column's lies farther away.
        if (digits && w.Box.X < line.Box.X && besideLine(w, line) &&
            (!found || w.Box.X > found->Box.X)) {
            found = &w;
        }
    }
    return found;
}

// Each column's lines are numbered beside that column, the count running on from the first
// column into the second; on an even page of mirrored margins the numbers move with the body;
// an indented paragraph's numbers stand beside its column, not beside its indent.
TEST(LineNumbers, BesideTheirColumn) {
    struct Case {
        const char* name;
        std::string body;
        int page;
        std::vector<std::string> lines;  // numbered 1, 2, ... in this order
        std::vector<double> columns;     // where the page's columns start; the last line's last
    };
    const std::string numbered = R"(<w:lnNumType w:countBy="1"/><w:pgSz w:w="12240" w:h="15840"/>)";
    // Fifty lines overflow the first column of a 648 pt high body into the second.
    std::vector<std::string> fifty;
    for (int i = 1; i <= 50; ++i) fifty.push_back("Line" + std::to_string(i));
    const Case cases[] = {
        // Columns of (468 - 36) / 2 = 216 pt: the second starts at 72 + 216 + 36 = 324.
        {"two columns",
         lines("Line", 50) + "<w:sectPr>" + numbered +
             R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/>)"
             R"(<w:cols w:num="2" w:space="720"/></w:sectPr>)",
         1, fifty, {72, 324}},
        // Left margin 144 pt, right 72: the even page's body starts at 72.
        {"mirrored margins, even page",
         lines("Odd", 2) + lines("Even", 2, true) + "<w:sectPr>" + numbered +
             R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="2880"/>)"
             R"(<w:mirrorMargins/></w:sectPr>)",
         2, {"Even1", "Even2"}, {72}},
        {"indented",
         paraXml("Indented1", 24, R"(<w:ind w:left="1440"/>)") +
             paraXml("Indented2", 24, R"(<w:ind w:left="1440" w:hanging="720"/>)") +
             sectPr(R"(<w:lnNumType w:countBy="1"/>)"),
         1, {"Indented1", "Indented2"}, {72}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(c.body)));
        const auto words = pdf.words(c.page);
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            SCOPED_TRACE(c.lines[i]);
            const auto* line = bodyWord(words, c.lines[i]);
            ASSERT_NE(line, nullptr);
            // The column the line stands in: the last one starting at or left of it.
            double column = c.columns.front();
            for (const double x : c.columns) {
                if (x <= line->Box.X + 0.5) column = x;
            }
            if (i + 1 == c.lines.size()) {
                EXPECT_EQ(column, c.columns.back());
            }
            const auto* number = numberOf(words, *line);
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->Text, std::to_string(i + 1));
            // Ending 18 pt left of the column.
            EXPECT_NEAR(number->Box.X + number->Box.W, column - 18, 1);
        }
    }
}

// A section that starts in the middle of a page numbers its lines from there, and the
// count starts again at a continuous section break unless the new section's w:restart
// is "continuous".
TEST(LineNumbers, FromWhereTheSectionStarts) {
    struct Case {
        const char* name;
        std::string first, second;  // the two sections' w:lnNumType
        std::vector<std::string> want;  // beside A1-A3 then B1-B3; "" for none
    };
    const std::string perPage = R"(<w:lnNumType w:countBy="1"/>)";
    const std::string perSection = R"(<w:lnNumType w:countBy="1" w:restart="newSection"/>)";
    const std::string onwards = R"(<w:lnNumType w:countBy="1" w:restart="continuous"/>)";
    const Case cases[] = {
        {"numbering starts mid-page", "", perPage, {"", "", "", "1", "2", "3"}},
        {"numbering ends mid-page", perPage, "", {"1", "2", "3", "", "", ""}},
        {"newSection restarts", perSection, perSection, {"1", "2", "3", "1", "2", "3"}},
        {"newPage restarts at the section", perPage, perPage, {"1", "2", "3", "1", "2", "3"}},
        {"continuous runs on", onwards, onwards, {"1", "2", "3", "4", "5", "6"}},
    };
    const std::string continuous = R"(<w:type w:val="continuous"/>)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = lines("A", 3) + sectionBreak(c.first) + lines("B", 3) +
                                 sectPr(c.second, continuous);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
        ASSERT_EQ(pdf.pageCount(), 1);
        const auto words = pdf.words(1);
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const std::string name = (i < 3 ? "A" : "B") + std::to_string(i % 3 + 1);
            SCOPED_TRACE(name);
            const auto* line = bodyWord(words, name);
            ASSERT_NE(line, nullptr);
            const auto* number = numberOf(words, *line);
            EXPECT_EQ(number ? number->Text : "", c.want[i]);
        }
    }
}

}  // namespace
}  // namespace tessaro::render
