// Where words break, read back from the PDF: a long compound cut again and again until every
// piece fits its column, soft hyphens (invisible, or a hyphen where a line ends at one), and
// letter-spaced capitals that keep the spaces between their words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using test::PdfReader;
using test::PdfWord;

// A section whose text column is `width` points wide, 36 points from the page's left edge.
std::string narrowSection(double width) {
    const int pageTwips = static_cast<int>((width + 72) * 20);
    return R"(<w:sectPr><w:pgSz w:w=")" + std::to_string(pageTwips) +
           R"(" w:h="6000"/><w:pgMar w:top="720" w:right="720" w:bottom="720" w:left="720"/>)"
           "</w:sectPr>";
}

test::DocxBuilder withHyphenation(test::DocxBuilder b, bool on) {
    return b
        .part("word/settings.xml", std::string("<w:settings ") + test::DocxBuilder::kNamespaces +
                                       ">" + (on ? "<w:autoHyphenation/>" : "") +
                                       "</w:settings>")
        .rel("rS", test::relType("settings"), "settings.xml");
}

// Every word of every page, top to bottom and left to right on each page.
std::vector<PdfWord> wordsInOrder(const PdfReader& pdf) {
    std::vector<PdfWord> out;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        auto ws = pdf.words(page);
        std::sort(ws.begin(), ws.end(), [](const PdfWord& a, const PdfWord& b) {
            return std::abs(a.Box.Y - b.Box.Y) > 1 ? a.Box.Y < b.Box.Y : a.Box.X < b.Box.X;
        });
        out.insert(out.end(), ws.begin(), ws.end());
    }
    return out;
}

// A word longer than its column is cut until every piece fits: at its hyphenation points while
// one fits, else where the letters stop fitting. Read back line by line, without the hyphens
// at the cuts, the pieces spell the word whole, and none reaches past the column.
TEST(WordBreaks, LongCompoundSpellsWholeInsideANarrowColumn) {
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitänsmützenträger";
    const struct {
        const char* name;
        bool hyphenate;
        std::string text;  // as written in the document
    } cases[] = {
        {"hyphenated", true, word},
        {"cut by letters", false, word},
        {"soft hyphens", false,
         "Donau\u00ADdampf\u00ADschiff\u00ADfahrts\u00ADgesellschafts\u00ADkapitäns\u00ADmützen"
         "\u00ADträger"},
    };
    constexpr double kColumn = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfReader pdf(renderPackage(withHyphenation(
            test::DocxBuilder::withBody(R"(<w:p><w:r><w:rPr><w:lang w:val="de-DE"/></w:rPr><w:t>)" +
                                        c.text + "</w:t></w:r></w:p>" +
                                        narrowSection(kColumn)),
            c.hyphenate)));
        const auto words = wordsInOrder(pdf);
        ASSERT_GE(words.size(), 4u);
        std::string spelled;
        int hyphens = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            std::string piece = words[i].Text;
            EXPECT_LE(words[i].Box.X + words[i].Box.W, 36 + kColumn + 0.01) << piece;
            EXPECT_EQ(piece.find("\u00AD"), std::string::npos);
            if (i + 1 < words.size() && piece.ends_with("-")) {
                piece.pop_back();
                ++hyphens;
            }
            spelled += piece;
        }
        EXPECT_EQ(spelled, word);
        if (c.hyphenate || c.name == std::string("soft hyphens")) {
            EXPECT_GE(hyphens, 3);  // the cuts fall where hyphens may stand
        } else {
            EXPECT_EQ(hyphens, 0);
        }
    }
}

// A soft hyphen is not drawn and is not in the page's text while its word stays on one line;
// a line that ends at it ends with a hyphen. Written as the character or as w:softHyphen.
TEST(WordBreaks, SoftHyphenShowsOnlyWhereTheLineBreaks) {
    const std::string asCharacter =
        "<w:r><w:t xml:space=\"preserve\">aaaa aaaa opti\u00ADmization</w:t></w:r>";
    const std::string asElement =
        "<w:r><w:t xml:space=\"preserve\">aaaa aaaa opti</w:t><w:softHyphen/>"
        "<w:t>mization</w:t></w:r>";
    const struct {
        const char* name;
        std::string runs;
        double column;
        std::vector<std::string> lines;
    } cases[] = {
        {"character, one line", asCharacter, 400, {"aaaa aaaa optimization"}},
        {"element, one line", asElement, 400, {"aaaa aaaa optimization"}},
        {"character, broken", asCharacter, 90, {"aaaa aaaa opti-", "mization"}},
        {"element, broken", asElement, 90, {"aaaa aaaa opti-", "mization"}},
        {"no part fits: the word wraps whole", asCharacter, 70,
         {"aaaa aaaa", "optimization"}},
        {"wider than the line", asCharacter, 55, {"aaaa aaaa", "opti-", "mization"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            "<w:p>" + c.runs + "</w:p>" + narrowSection(c.column))));
        std::vector<std::string> lines;
        double lastY = -100;
        for (const auto& w : wordsInOrder(pdf)) {
            if (std::abs(w.Box.Y - lastY) > 1) {
                lines.emplace_back();
            } else {
                lines.back() += " ";
            }
            lines.back() += w.Text;
            lastY = w.Box.Y;
            EXPECT_LE(w.Box.X + w.Box.W, 36 + c.column + 0.01) << w.Text;
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(pdf.text(1).find("\u00AD"), std::string::npos);
    }
}

// Letter-spaced capitals measure as they are drawn (each character followed by the spacing),
// so the words of a spaced heading keep the space between them instead of running together.
TEST(WordBreaks, SpacedCapitalsKeepTheirSpaces) {
    const struct {
        const char* rPr;
        const char* text;
    } cases[] = {
        {R"(<w:caps/><w:spacing w:val="30"/>)", "EXTREME PROGRAMMING"},
        {R"(<w:smallCaps/><w:spacing w:val="20"/>)", "EXTREME PROGRAMMING"},
        {R"(<w:spacing w:val="30"/>)", "Extreme programming"},
        {R"(<w:caps/><w:spacing w:val="-10"/>)", "EXTREME PROGRAMMING"},
        {R"(<w:w w:val="110"/>)", "Extreme programming"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rPr);
        const PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            std::string("<w:p><w:r><w:rPr>") + c.rPr +
            R"(<w:sz w:val="48"/></w:rPr><w:t>Extreme programming</w:t></w:r></w:p>)")));
        const auto words = wordsInOrder(pdf);
        ASSERT_EQ(words.size(), 2u) << pdf.text(1);
        EXPECT_EQ(words[0].Text + " " + words[1].Text, c.text);
        // The words stand apart by about a space (6.7 points at 24 pt, less where condensed).
        EXPECT_GT(words[1].Box.X - (words[0].Box.X + words[0].Box.W), 5);
    }
}

}  // namespace
}  // namespace tessaro::render
