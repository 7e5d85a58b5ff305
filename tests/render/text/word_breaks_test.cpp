// Where words break, read back from the PDF: a long compound cut again and again until every
// piece fits its column, soft hyphens (invisible, or a hyphen where a line ends at one),
// letter-spaced capitals that keep the spaces between their words, and words written as several
// runs, which lines never break where the runs meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/drawing_fixture.h"
#include "render/package_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/wml_text.h"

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

// The lines of every page, top to bottom, each its words left to right. Words that touch are
// one word: the pieces of a word written as runs of different sizes (which the PDF reader may
// read as words of their own) and a note reference after its word. The tallest words set out
// the lines; a smaller word (a raised reference, a smaller piece) joins the line its middle
// falls in.
std::vector<std::vector<PdfWord>> wordLines(const PdfReader& pdf) {
    struct line {
        double top, bottom;
        std::vector<PdfWord> words;
    };
    std::vector<std::vector<PdfWord>> out;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        auto ws = pdf.words(page);
        std::stable_sort(ws.begin(), ws.end(),
                         [](const PdfWord& a, const PdfWord& b) { return a.Box.H > b.Box.H; });
        std::vector<line> lines;
        for (auto& w : ws) {
            const double middle = w.Box.Y + w.Box.H / 2;
            const auto in = std::find_if(lines.begin(), lines.end(), [middle](const line& l) {
                return l.top <= middle && middle <= l.bottom;
            });
            if (in != lines.end()) {
                in->words.push_back(std::move(w));
            } else {
                lines.push_back({w.Box.Y, w.Box.Y + w.Box.H, {std::move(w)}});
            }
        }
        std::sort(lines.begin(), lines.end(),
                  [](const line& a, const line& b) { return a.top < b.top; });
        for (auto& l : lines) {
            std::sort(l.words.begin(), l.words.end(),
                      [](const PdfWord& a, const PdfWord& b) { return a.Box.X < b.Box.X; });
            std::vector<PdfWord> merged;
            for (auto& w : l.words) {
                if (!merged.empty() && w.Box.X - (merged.back().Box.X + merged.back().Box.W) < 1) {
                    PdfWord& m = merged.back();
                    m.Text += w.Text;
                    m.Glyphs.insert(m.Glyphs.end(), w.Glyphs.begin(), w.Glyphs.end());
                    const double right = std::max(m.Box.X + m.Box.W, w.Box.X + w.Box.W);
                    const double low = std::max(m.Box.Y + m.Box.H, w.Box.Y + w.Box.H);
                    m.Box.Y = std::min(m.Box.Y, w.Box.Y);
                    m.Box.W = right - m.Box.X;
                    m.Box.H = low - m.Box.Y;
                } else {
                    merged.push_back(std::move(w));
                }
            }
            out.push_back(std::move(merged));
        }
    }
    return out;
}

// Each line's words joined by single spaces.
std::vector<std::string> lineTexts(const std::vector<std::vector<PdfWord>>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string text;
        for (const auto& w : line) text += (text.empty() ? "" : " ") + w.Text;
        out.push_back(text);
    }
    return out;
}

// A paragraph of `runs` in a column `column` points wide, and its lines as read back.
struct LinesCase {
    const char* name;
    std::string runs;
    double column;
    std::vector<std::string> lines;
};

// A word longer than its column is cut until every piece fits: at its hyphenation points while
// one fits, else where the letters stop fitting. Read back line by line, without the hyphens
// at the cuts, the pieces spell the word whole, and none reaches past the column.
TEST(WordBreaks, LongCompoundSpellsWholeInsideANarrowColumn) {
    const std::string word = "Donaudampfschifffahrtsgesellschaftskapitänsmützenträger";
    const struct {
        const char* name;
        bool hyphenate;
        std::string text;  // as written in the document
        std::size_t cut;   // where a second run (in bold) begins; 0 for one run
    } cases[] = {
        {"hyphenated", true, word, 0},
        {"cut by letters", false, word, 0},
        {"soft hyphens", false,
         "Donau\u00ADdampf\u00ADschiff\u00ADfahrts\u00ADgesellschafts\u00ADkapitäns\u00ADmützen"
         "\u00ADträger",
         0},
        // Written as two runs, the word is still cut as one: at the hyphenation points of the
        // whole word, or where the letters stop fitting, never where the runs meet.
        {"two runs, hyphenated", true, word, 13},
        {"two runs, cut by letters", false, word, 13},
    };
    constexpr double kColumn = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string rPr = R"(<w:rPr><w:lang w:val="de-DE"/></w:rPr>)";
        std::string runs = "<w:r>" + rPr + "<w:t>" + c.text + "</w:t></w:r>";
        if (c.cut > 0) {
            runs = "<w:r>" + rPr + "<w:t>" + c.text.substr(0, c.cut) +
                   R"(</w:t></w:r><w:r><w:rPr><w:b/><w:lang w:val="de-DE"/></w:rPr><w:t>)" +
                   c.text.substr(c.cut) + "</w:t></w:r>";
        }
        const PdfReader pdf(renderPackage(withHyphenation(
            test::DocxBuilder::withBody("<w:p>" + runs + "</w:p>" + narrowSection(kColumn)),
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
            // Cut by letters, every line but the last is full: within a letter of the end.
            for (std::size_t i = 0; i + 1 < words.size(); ++i) {
                EXPECT_GT(words[i].Box.X + words[i].Box.W, 36 + kColumn - 12) << words[i].Text;
            }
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
    const LinesCase cases[] = {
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

// Word cuts words into runs for its own bookkeeping (a spelling check, a revision, a template
// tag typed in pieces): a paragraph of 120 words, each written as two runs, wraps over many
// lines and reads back as the same 120 whole words, none past the column. Justified, its lines
// reach the column's end; formatted differently, each piece keeps its own size and colour.
TEST(WordBreaks, WordsWrittenAsTwoRunsReadBackWhole) {
    const char* const stems[] = {"arrangements", "international", "bookkeeping", "{{last_name}}",
                                 "typesetting",  "measurements",  "conversion",  "paragraphs",
                                 "documentation", "hyphenated",   "wonderfully", "characters"};
    std::vector<std::string> expected;
    std::vector<std::size_t> cuts;
    for (int i = 0; i < 120; ++i) {
        const std::string w = stems[(i * 7) % 12];
        expected.push_back(w);
        cuts.push_back(1 + static_cast<std::size_t>(i * 5) % (w.size() - 1));
    }
    const struct {
        const char* name;
        std::string pPr;
        std::string firstRPr, secondRPr;  // the properties of each word's two pieces
    } cases[] = {
        {"plain", "", "", ""},
        {"justified", R"(<w:jc w:val="both"/>)", "", ""},
        {"each piece its own formatting", "",
         R"(<w:b/><w:color w:val="C00000"/><w:sz w:val="28"/>)",
         R"(<w:i/><w:color w:val="0000C0"/><w:sz w:val="18"/>)"},
    };
    constexpr double kColumn = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string runs;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            runs += test::wml::run(expected[i].substr(0, cuts[i]), c.firstRPr) +
                    test::wml::run(expected[i].substr(cuts[i]) + " ", c.secondRPr);
        }
        const PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            test::wml::para(runs, c.pPr) + narrowSection(kColumn))));
        const auto lines = wordLines(pdf);
        ASSERT_GT(lines.size(), 20u);
        std::vector<std::string> got;
        for (const auto& line : lines) {
            for (const auto& w : line) {
                got.push_back(w.Text);
                EXPECT_LE(w.Box.X + w.Box.W, 36 + kColumn + 0.01) << w.Text;
            }
        }
        EXPECT_EQ(got, expected);
        if (c.pPr.empty()) {
            // Lines break only where they must: the next word, after a space as wide as those
            // of the line, would not have fitted.
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                const auto& line = lines[i];
                ASSERT_GE(line.size(), 2u);
                const double space = line[1].Box.X - (line[0].Box.X + line[0].Box.W);
                EXPECT_GT(line.back().Box.X + line.back().Box.W + space + lines[i + 1][0].Box.W,
                          36 + kColumn - 0.5)
                    << lines[i + 1][0].Text;
            }
        } else {
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                EXPECT_NEAR(lines[i].back().Box.X + lines[i].back().Box.W, 36 + kColumn, 1.5)
                    << lines[i].back().Text;
            }
        }
        if (c.firstRPr.empty()) continue;
        // The first piece is drawn at 14 points in red, the second at 9 points in blue.
        const test::PdfRaster raster = pdf.render(1, 144);
        const PdfWord& first = lines.front().front();
        const std::size_t cut = cuts.front();
        ASSERT_EQ(first.Glyphs.size(), expected.front().size());
        for (std::size_t g = 0; g < first.Glyphs.size(); ++g) {
            const auto& box = first.Glyphs[g];
            EXPECT_GT(box.H, g < cut ? 13 : 8) << g;
            EXPECT_LT(box.H, g < cut ? 18 : 12) << g;
            // The darkest pixel of the glyph (at 144 dpi) is of the piece's colour.
            unsigned darkest = 0xFFFFFF;
            const auto lightness = [](unsigned px) {
                return (px >> 16) + ((px >> 8) & 0xFF) + (px & 0xFF);
            };
            const int x0 = static_cast<int>(box.X * 2), x1 = static_cast<int>((box.X + box.W) * 2);
            const int y0 = static_cast<int>(box.Y * 2), y1 = static_cast<int>((box.Y + box.H) * 2);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    if (lightness(raster.at(x, y)) < lightness(darkest)) darkest = raster.at(x, y);
                }
            }
            const int red = static_cast<int>(darkest >> 16);
            const int blue = static_cast<int>(darkest & 0xFF);
            if (g < cut) {
                EXPECT_GT(red, blue + 80) << g;
            } else {
                EXPECT_GT(blue, red + 80) << g;
            }
        }
    }
}

// Where the text itself may break, runs meeting there change nothing: after a hyphen or a soft
// hyphen ending a run, between East Asian characters, around a tab and around an inline
// picture a line may still end. A field's result and a note reference that touch a word are
// part of it, as the words of any run are.
TEST(WordBreaks, BreaksStayWhereTheTextHasThem) {
    using test::wml::run;
    // A 20 by 10 point box.
    const std::string shape = drawtest::inlineDrawing(
        drawtest::shapeGraphic(
            R"(<a:prstGeom prst="rect"/><a:solidFill><a:srgbClr val="4080C0"/></a:solidFill>)"),
        254000, 127000);
    // A field no one computes, showing its cached result.
    const std::string field =
        R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText> XYZZY </w:instrText></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>national</w:t></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    const std::string footnote =
        R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>)"
        R"(<w:footnoteReference w:id="1"/></w:r>)";
    const std::string ideographs = "漢字仮名交文章組版禁則処理";
    const LinesCase cases[] = {
        {"two runs of one word wrap together", run("aaaa inter") + run("national"), 80,
         {"aaaa", "international"}},
        {"a run ending with a hyphen", run("aaaa well-") + run("known"), 70,
         {"aaaa well-", "known"}},
        {"a run ending with a soft hyphen", run("aaaa aaaa opti\u00AD") + run("mization"), 90,
         {"aaaa aaaa opti-", "mization"}},
        {"a soft hyphen in the second run", run("aaaa aaaa op") + run("ti\u00ADmization"), 90,
         {"aaaa aaaa opti-", "mization"}},
        {"a tab between runs", run("aaaa bbbb") + run("\tcccc"), 60, {"aaaa bbbb", "cccc"}},
        {"an inline picture between runs", run("aaaa bbbb") + shape + run("cccc"), 75,
         {"aaaa bbbb", "cccc"}},
        {"a field's result", run("aaaa inter") + field, 80, {"aaaa", "international"}},
        {"a note reference", run("aaaa aaaa notes") + footnote, 84, {"aaaa aaaa", "notes1"}},
        {"East Asian characters", run(ideographs.substr(0, 9)) + run(ideographs.substr(9, 9)) +
                                      run(ideographs.substr(18)),
         50, {"漢字仮名", "交文章組", "版禁則処", "理"}},
    };
    const std::string notes = std::string("<w:footnotes ") + test::DocxBuilder::kNamespaces +
                              R"(><w:footnote w:id="1"><w:p><w:r><w:t>The note.</w:t></w:r>)"
                              R"(</w:p></w:footnote></w:footnotes>)";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfReader pdf(renderPackage(
            test::DocxBuilder::withBody(test::wml::para(c.runs) + narrowSection(c.column))
                .part("word/footnotes.xml", notes)
                .rel("rF", test::relType("footnotes"), "footnotes.xml")));
        auto lines = wordLines(pdf);
        // The note at the page's foot is not part of the paragraph, which takes the page's top.
        std::erase_if(lines, [](const auto& line) { return line.front().Box.Y > 150; });
        EXPECT_EQ(lineTexts(lines), c.lines);
    }
}

}  // namespace
}  // namespace tessaro::render
