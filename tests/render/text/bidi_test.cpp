// Right-to-left words in display order with Arabic contextual forms, and Hebrew and Arabic
// sentences read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "platform/base/utf8.h"
#include "render/package_fixture.h"
#include "render/text/bidi.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

std::string utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) text::appendUtf8(out, c);
    return out;
}

std::u32string codes(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto [c, len] = text::decodeUtf8At(s, i);
        out.push_back(c);
        i += len;
    }
    return out;
}

// A word as the text layout prepares it: display order, then contextual forms.
TEST(Bidi, WordsInDisplayOrderWithTheirForms) {
    struct Case {
        const char* name;
        std::u32string word;
        bool rtl;
        std::u32string want;
    };
    const Case cases[] = {
        {"hebrew word, left-to-right paragraph", U"\u05E9\u05DC\u05D5\u05DD", false,
         U"\u05DD\u05D5\u05DC\u05E9"},
        // Read right to left, the number comes after the letters: to their left.
        {"arabic letters then digits, right-to-left paragraph", U"\u0643\u062A\u0628123", true,
         U"123\uFE90\uFE98\uFEDB"},
        // Brackets read right to left face the other way, so they still enclose.
        {"arabic word in parentheses", U"(\u0623)", true, U"(\uFE83)"},
        {"number in parentheses, right-to-left paragraph", U"(12)", true, U"(12)"},
        {"arabic word in guillemets", U"\u00AB\u0628\u0643\u0645\u00BB", true,
         U"\u00AB\uFEE2\uFEDC\uFE91\u00BB"},
        {"hebrew letter after an opening bracket", U"[\u05D0", true, U"\u05D0]"},
        {"arabic-indic digit then a hyphen", U"\u0667-", true, U"-\u0667"},
        {"brackets of a left-to-right word stay", U"a(\u05D0)", false, U"a(\u05D0)"},
        {"latin word with a bracket, right-to-left paragraph", U"(Cell", true, U"(Cell"},
        {"latin word is left alone", U"plain", false, U"plain"},
        {"latin word in a right-to-left paragraph keeps its order", U"plain", true, U"plain"},
        {"kaf teh alef beh", U"\u0643\u062A\u0627\u0628", false, U"\uFE8F\uFE8E\uFE98\uFEDB"},
        {"seen lam alef meem", U"\u0633\u0644\u0627\u0645", false, U"\uFEE1\uFEFC\uFEB3"},
        {"lam alef alone", U"\u0644\u0627", false, U"\uFEFB"},
        {"lam alef after dal", U"\u062F\u0644\u0627", false, U"\uFEFB\uFEA9"},
        {"lam with hamza alef", U"\u0644\u0623", false, U"\uFEF7"},
        {"sheen yeh hamza", U"\u0634\u064A\u0621", false, U"\uFE80\uFEF2\uFEB7"},
        {"a mark does not break the joining", U"\u0628\u064E\u0628", false,
         U"\uFE90\u064E\uFE91"},
        {"tatweel joins both ways", U"\u0628\u0640\u0628", false, U"\uFE90\u0640\uFE91"},
        {"single letter", U"\u0628", false, U"\uFE8F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string got = displayWord(utf8(c.word), c.rtl);
        EXPECT_EQ(codes(got), c.want) << got;
    }
}

TEST(Bidi, UnchangedTextAndMalformedBytes) {
    EXPECT_EQ(reorderBidi("", true), "");
    EXPECT_EQ(shapeArabic(""), "");
    // Malformed bytes travel as they are through both steps.
    const std::string broken = "\xD7\x90\xFF\xD7\x91";  // alef, a stray byte, bet
    EXPECT_EQ(reorderBidi(broken, false), "\xD7\x91\xFF\xD7\x90");
    const std::string arabic = "\xD8\xA8\xFF";  // beh, a stray byte (display order)
    EXPECT_EQ(codes(shapeArabic(arabic)), (std::u32string{0xFE8F, 0xFFFD}));
    EXPECT_EQ(shapeArabic(arabic).substr(3), "\xFF");
}

std::unique_ptr<model::Document> parse(const std::string& body) {
    const std::string bytes = test::DocxBuilder::withBody(body).bytes();
    MemorySource src(bytes.data(), bytes.size());
    return docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
}

// The characters of page 1 from left to right, with the gaps between words as spaces.
std::u32string visualLine(const test::PdfReader& pdf) {
    struct Glyph {
        double x;
        char32_t c;
    };
    std::vector<Glyph> glyphs;
    for (const auto& w : pdf.words(1)) {
        const std::u32string cs = codes(w.Text);
        if (cs.size() != w.Glyphs.size()) continue;
        for (std::size_t i = 0; i < cs.size(); ++i) glyphs.push_back({w.Glyphs[i].X, cs[i]});
        glyphs.push_back({w.Box.X + w.Box.W + 0.01, U' '});
    }
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    std::u32string out;
    for (const auto& g : glyphs) out.push_back(g.c);
    while (!out.empty() && out.back() == U' ') out.pop_back();
    return out;
}

// A right-to-left paragraph (w:bidi) is drawn right-aligned with its words in reverse order
// and the letters of every word reversed, so the page holds the sentence in visual order;
// Arabic letters are drawn in their joined forms. A Latin phrase in it keeps its words in
// reading order.
TEST(Bidi, SentencesInVisualOrderFromAPackage) {
    struct Case {
        const char* name;
        std::string runs;  // logical order
        std::u32string visual;
    };
    const auto rtlRun = [](const char* text) {
        return std::string("<w:r><w:rPr><w:rtl/></w:rPr><w:t xml:space=\"preserve\">") + text +
               "</w:t></w:r>";
    };
    const Case cases[] = {
        {"hebrew", rtlRun("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD"),  // shalom olam
         U"\u05DD\u05DC\u05D5\u05E2 \u05DD\u05D5\u05DC\u05E9"},
        {"arabic", rtlRun("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645"),  // marhaban bikum
         U"\uFEE2\uFEDC\uFE91 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"latin phrase", "<w:r><w:t>Cell for prevention</w:t></w:r>", U"Cell for prevention"},
        {"latin phrase with a number after an arabic word",
         rtlRun("\u0645\u0631\u062D\u0628\u0627 ") + "<w:r><w:t>Unit 4 of VAW</w:t></w:r>",
         U"Unit 4 of VAW \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        {"arabic word in parentheses",
         rtlRun("(\u0645\u0631\u062D\u0628\u0627) \u0628\u0643\u0645"),
         U"\uFEE2\uFEDC\uFE91 (\uFE8E\uFE92\uFEA3\uFEAE\uFEE3)"},
        {"latin phrase in parentheses after an arabic word",
         rtlRun("\u0645\u0631\u062D\u0628\u0627 ") + "<w:r><w:t>(World Health)</w:t></w:r>",
         U"(World Health) \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    };
    Options opts = testOptions();
    opts.FontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Arabic glyphs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = parse("<w:p><w:pPr><w:bidi/></w:pPr>" + c.runs + "</w:p>");
        test::PdfReader pdf(renderBytes(*doc, opts));
        EXPECT_EQ(utf8(visualLine(pdf)), utf8(c.visual));
        // Right-aligned: the line ends at the right margin.
        const auto words = pdf.words(1);
        ASSERT_FALSE(words.empty());
        double right = 0;
        for (const auto& w : words) right = std::max(right, w.Box.X + w.Box.W);
        EXPECT_NEAR(right, 595.3 - 72, 0.5);
    }
}

// The label of a list paragraph read right to left, as its words are: brackets face the other
// way and a number's full stop comes after it, to its left.
TEST(Bidi, ListLabelsOfARightToLeftParagraph) {
    const auto level = [](int id, const char* text) {
        return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) +
               "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
               "<w:lvlText w:val=\"" + text + "\"/><w:pPr><w:ind w:left=\"720\" "
               "w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>";
    };
    const auto item = [](int num) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" +
               std::to_string(num) +
               "\"/></w:numPr><w:bidi/></w:pPr><w:r><w:rPr><w:rtl/></w:rPr>"
               "<w:t>\u0628\u0643\u0645</w:t></w:r></w:p>";
    };
    auto b = test::DocxBuilder::withBody(item(1) + item(1) + item(2));
    b.part("word/numbering.xml",
           numberingPart(level(0, "(%1)") + level(1, "%1.") +
                         "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
                         "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"));
    Options opts = testOptions();
    opts.FontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Arabic glyphs
    test::PdfReader pdf(renderPackage(b, opts));
    std::vector<std::string> labels;
    for (const auto& w : pdf.words(1)) {
        if (codes(w.Text).size() <= 3 && w.Text != "\uFEE2\uFEDC\uFE91") labels.push_back(w.Text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"(1)", "(2)", ".1"}));
}

// A list paragraph's marker stands at its start side, the text beside it: at the left of a
// left-to-right paragraph, at the right of a right-to-left one, whose indents measure from the
// right edge (523.3). A marker with no column pushes the first line's text away from it. The
// one line of a justified right-to-left paragraph, not stretched, stands at the right.
TEST(Bidi, ListMarkerAtTheStartSide) {
    struct Case {
        const char* name;
        bool rtl;
        const char* suffix;  // of the level
        const char* pPr;     // the paragraph's own indents or alignment
        double markerEdge;   // the marker's left edge, its right edge when rtl
        double textEdge;     // the text's left edge, its right edge when rtl
    };
    const Case cases[] = {
        {"left to right", false, "", "", 72 + 18, 72 + 36},
        {"right to left", true, "", "", 523.3 - 18, 523.3 - 36},
        {"right to left, own indents", true, "", "<w:ind w:left=\"1440\" w:right=\"360\"/>",
         523.3 - 54, 523.3 - 72},
        {"right to left, justified", true, "", "<w:jc w:val=\"both\"/>", 523.3 - 18,
         523.3 - 36},
        {"right to left, no column", true, "<w:suff w:val=\"nothing\"/>", "", 523.3 - 36, 0},
    };
    Options opts = testOptions();
    opts.FontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Arabic glyphs
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.rtl ? "\u0628\u0643\u0645" : "Item";
        auto b = test::DocxBuilder::withBody(
            std::string("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/>"
                        "</w:numPr>") +
            (c.rtl ? "<w:bidi/>" : "") + c.pPr + "</w:pPr><w:r>" +
            (c.rtl ? "<w:rPr><w:rtl/></w:rPr>" : "") + "<w:t>" + text + "</w:t></w:r></w:p>");
        b.part("word/numbering.xml",
               numberingPart(std::string("<w:abstractNum w:abstractNumId=\"0\"><w:lvl "
                                         "w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt "
                                         "w:val=\"decimal\"/>") +
                             c.suffix +
                             "<w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind "
                             "w:left=\"720\" w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"
                             "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"));
        test::PdfReader pdf(renderPackage(b, opts));
        const auto words = pdf.words(1);
        ASSERT_EQ(words.size(), 2u);
        const auto label = std::find_if(words.begin(), words.end(), [](const auto& w) {
            return w.Text == "1." || w.Text == ".1";
        });
        ASSERT_NE(label, words.end());
        const auto& marker = label->Box;
        const auto& body = (label == words.begin() ? words[1] : words[0]).Box;
        if (!c.rtl) {
            EXPECT_NEAR(marker.X, c.markerEdge, 0.5);
            EXPECT_NEAR(body.X, c.textEdge, 0.5);
            continue;
        }
        EXPECT_NEAR(marker.X + marker.W, c.markerEdge, 0.5);
        if (c.textEdge > 0) {
            EXPECT_NEAR(body.X + body.W, c.textEdge, 0.5);
        }
        EXPECT_LE(body.X + body.W, marker.X + 0.5);  // the text left of the marker
    }
}

// In a right-to-left paragraph, right-to-left words and words without letters (numbers) take
// the complex-script size, Latin words their own size unless the run is marked complex script.
TEST(Bidi, LatinWordsOfARightToLeftParagraphKeepTheirSize) {
    const std::string sizes = "<w:sz w:val=\"20\"/><w:szCs w:val=\"30\"/>";
    const auto run = [&sizes](const char* extra, const char* text) {
        return std::string("<w:r><w:rPr>") + extra + sizes +
               "</w:rPr><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
    };
    const auto doc = parse("<w:p><w:pPr><w:bidi/></w:pPr>" + run("", "Latin ") +
                           run("<w:rtl/>", "\u0645\u0631\u062D\u0628\u0627 ") + run("", "1995 ") +
                           run("<w:cs/>", "Marked") + "</w:p>");
    Options opts = testOptions();
    opts.FontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Arabic glyphs
    test::PdfReader pdf(renderBytes(*doc, opts));
    std::map<std::string, double> height;
    for (const auto& w : pdf.words(1)) height[w.Text] = w.Box.H;
    ASSERT_EQ(height.size(), 4u);
    const double arabic = height.at("\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    EXPECT_NEAR(height.at("Latin") / arabic, 10.0 / 15.0, 0.01);
    EXPECT_NEAR(height.at("1995") / arabic, 1.0, 0.01);
    EXPECT_NEAR(height.at("Marked") / arabic, 1.0, 0.01);
}

}  // namespace
}  // namespace tessaro::render
