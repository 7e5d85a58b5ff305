// List numbering: level texts, counters, restarts, overrides, legal numbering, bullets and
// the marker's place, read back from rendered packages.
#include "render/text/lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

model::NumLevel level(const std::string& format, const std::string& text) {
    model::NumLevel l;
    l.Format = format;
    l.Text = text;
    return l;
}

TEST(Lists, LevelTexts) {
    const std::map<int, model::NumLevel> levels = {{0, level("upperRoman", "%1.")},
                                                   {1, level("decimal", "%1.%2.")}};
    const std::map<int, std::int64_t> counters = {{0, 3}, {1, 2}};
    struct Case {
        const char* name;
        model::NumLevel def;
        const char* want;
    };
    model::NumLevel legal = level("decimal", "%1.%2.");
    legal.IsLgl = true;
    model::NumLevel hidden = level("decimal", "%1.%2.");
    hidden.HideParent = true;
    const Case cases[] = {
        {"parent in its own format", level("decimal", "%1.%2."), "III.2."},
        {"legal numbering", legal, "3.2."},
        {"hidden parent", hidden, ".2."},
        {"bullet text as written", level("bullet", "%1."), "%1."},
        {"empty bullet", level("bullet", ""), "•"},
        {"empty pattern", level("lowerLetter", ""), "III."},  // "%1." names level 0
        {"none without text", level("none", ""), ""},
        {"uncounted level", level("decimal", "%3-%1"), "1-III"},
        {"percent signs kept", level("decimal", "%%2%0"), "%2%0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatLevelTextAt(levels, counters, 1, c.def), c.want);
    }
    // A pattern of many placeholders is cut at the label cap.
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "%1";
    EXPECT_LE(formatLevelTextAt(levels, counters, 1, level("decimal", many)).size(), 4096u);
}


std::string item(int num, int ilvl, const std::string& text) {
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"" + std::to_string(ilvl) +
           "\"/><w:numId w:val=\"" + std::to_string(num) + "\"/></w:numPr></w:pPr><w:r><w:t>" +
           text + "</w:t></w:r></w:p>";
}

std::string lvl(int ilvl, const std::string& fmt, const std::string& text, int left,
                const std::string& extra = "") {
    return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) +
           "\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" + fmt + "\"/><w:lvlText w:val=\"" + text +
           "\"/>" + extra + "<w:pPr><w:ind w:left=\"" + std::to_string(left) +
           "\" w:hanging=\"360\"/></w:pPr></w:lvl>";
}

const std::string kNumbering = numberingPart(
    "<w:abstractNum w:abstractNumId=\"0\">" + lvl(0, "decimal", "%1.", 720) +
    lvl(1, "lowerLetter", "%2)", 1440) + "</w:abstractNum>" +
    "<w:abstractNum w:abstractNumId=\"1\">" +
    lvl(0, "bullet", "\xEF\x82\xB7", 720,
        "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/></w:rPr>") +
    "</w:abstractNum>" + "<w:abstractNum w:abstractNumId=\"3\">" +
    lvl(0, "bullet", "\xC2\xA7", 720,
        "<w:rPr><w:rFonts w:ascii=\"Wingdings\" w:hAnsi=\"Wingdings\"/></w:rPr>") +
    "</w:abstractNum>" + "<w:abstractNum w:abstractNumId=\"2\">" +
    lvl(0, "upperRoman", "%1.", 720) + lvl(1, "decimal", "%1.%2.", 1440, "<w:isLgl/>") +
    lvl(2, "decimal", "%1.%2.%3", 2160, "<w:isLgl/>") + "</w:abstractNum>" +
    R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)"
    R"(<w:num w:numId="2"><w:abstractNumId w:val="0"/>)"
    R"(<w:lvlOverride w:ilvl="0"><w:startOverride w:val="4"/></w:lvlOverride></w:num>)"
    R"(<w:num w:numId="3"><w:abstractNumId w:val="1"/></w:num>)"
    R"(<w:num w:numId="4"><w:abstractNumId w:val="2"/></w:num>)"
    R"(<w:num w:numId="5"><w:abstractNumId w:val="3"/></w:num>)");

TEST(Lists, NumberedBulletedAndLegalListsFromAPackage) {
    const std::string body = item(1, 0, "Alpha") + item(1, 1, "SubOne") + item(1, 1, "SubTwo") +
                             item(1, 0, "Beta") + item(3, 0, "Dot") + item(5, 0, "Square") +
                             item(1, 0, "Gamma") + item(1, 1, "SubAgain") +
                             item(2, 0, "Restarted") + item(2, 0, "Next") + item(4, 0, "Chapter") +
                             item(4, 1, "Section") + item(4, 1, "Section") + item(4, 2, "Clause") +
                             item(4, 2, "Clause") + item(4, 2, "Clause");
    const test::PdfReader pdf(
        renderPackage(test::DocxBuilder::withBody(body).part("word/numbering.xml", kNumbering)));
    const std::vector<std::string> want = {
        "1. Alpha",     "a) SubOne",    "b) SubTwo",    "2. Beta",
        "• Dot",        "▪ Square",     "3. Gamma",
        "a) SubAgain",              // a higher-level item restarted the level
        "4. Restarted", "5. Next",  // a start override counts in its own instance
        "I. Chapter",   "1.1. Section", "1.2. Section", "1.2.1 Clause",
        "1.2.2 Clause", "1.2.3 Clause"};
    EXPECT_EQ(pdf.lines(1), want);
}

TEST(Lists, MarkerSitsInTheHangingIndent) {
    const test::PdfReader pdf(
        renderPackage(test::DocxBuilder::withBody(item(1, 0, "Alpha") + item(1, 1, "Nested"))
                          .part("word/numbering.xml", kNumbering)));
    const auto ws = pdf.words(1);
    auto find = [&](const std::string& t) {
        return *std::find_if(ws.begin(), ws.end(), [&](const auto& w) { return w.Text == t; });
    };
    // Text at the level's left indent (720 and 1440 twips past the 72-point margin), the marker
    // the hanging width (18 points) before it.
    EXPECT_NEAR(find("Alpha").Box.X, 72 + 36, 0.5);
    EXPECT_NEAR(find("1.").Box.X, 72 + 36 - 18, 0.5);
    EXPECT_NEAR(find("Nested").Box.X, 72 + 72, 0.5);
    EXPECT_NEAR(find("a)").Box.X, 72 + 72 - 18, 0.5);
}

// A numbered paragraph takes each indent from its own w:ind, else its level's, else its
// style's: the levels of a list in "List Paragraph" keep their indents, and indents given
// partly are resolved one by one.
TEST(Lists, IndentsFromTheParagraphThenTheLevelThenTheStyle) {
    const std::string styles =
        std::string("<w:styles ") + test::DocxBuilder::kNamespaces + ">" +
        R"(<w:style w:type="paragraph" w:styleId="ListParagraph"><w:name w:val="List Paragraph"/>)"
        R"(<w:pPr><w:ind w:left="720"/></w:pPr></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Hanging"><w:pPr>)"
        R"(<w:ind w:left="2880" w:hanging="720"/></w:pPr></w:style>)"
        R"(<w:style w:type="paragraph" w:styleId="Numbered"><w:pPr><w:numPr><w:numId w:val="1"/>)"
        R"(</w:numPr><w:ind w:left="2880" w:hanging="360"/></w:pPr></w:style>)"
        "</w:styles>";
    // Three levels 720 twips apart with hanging indents of 360; a fourth gives no hanging.
    const std::string numbering = numberingPart(
        R"(<w:abstractNum w:abstractNumId="0">)" + lvl(0, "decimal", "%1.", 720) +
        lvl(1, "lowerLetter", "%2.", 1440) + lvl(2, "lowerRoman", "%3.", 2160) +
        R"(<w:lvl w:ilvl="3"><w:numFmt w:val="decimal"/><w:lvlText w:val="%4."/>)"
        R"(<w:pPr><w:ind w:left="1440"/></w:pPr></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
    const auto styled = [](const std::string& style, int ilvl, const std::string& text,
                           const std::string& ind = "") {
        return R"(<w:p><w:pPr><w:pStyle w:val=")" + style + R"("/><w:numPr><w:ilvl w:val=")" +
               std::to_string(ilvl) + R"("/><w:numId w:val="1"/></w:numPr>)" + ind +
               "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
    };
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::pair<std::string, double>> want;  // word, left edge past the margin
    } cases[] = {
        {"levels in List Paragraph stand 36 pt apart",
         styled("ListParagraph", 0, "One") + styled("ListParagraph", 1, "Two") +
             styled("ListParagraph", 2, "Three"),
         {{"1.", 18}, {"One", 36}, {"a.", 54}, {"Two", 72}, {"i.", 90}, {"Three", 108}}},
        {"the paragraph's own left indent beats the level's",
         styled("ListParagraph", 0, "Own", R"(<w:ind w:left="2880"/>)"),
         {{"1.", 126}, {"Own", 144}}},
        {"its own hanging indent widens the marker column at the level's left indent",
         styled("ListParagraph", 0, "Wide", R"(<w:ind w:hanging="720"/>)"),
         {{"1.", 0}, {"Wide", 36}}},
        {"a style that numbers gives way to its level",
         R"(<w:p><w:pPr><w:pStyle w:val="Numbered"/></w:pPr><w:r><w:t>Styled</w:t></w:r></w:p>)",
         {{"1.", 18}, {"Styled", 36}}},
        {"a level without a hanging indent takes the style's",
         styled("Hanging", 3, "Mixed"), {{"1.", 36}, {"Mixed", 72}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(c.body)
                                                    .part("word/styles.xml", styles)
                                                    .part("word/numbering.xml", numbering)));
        const auto ws = pdf.words(1);
        for (const auto& [text, x] : c.want) {
            const auto found = std::find_if(ws.begin(), ws.end(),
                                            [&](const auto& w) { return w.Text == text; });
            ASSERT_NE(found, ws.end()) << text;
            EXPECT_NEAR(found->Box.X, 72 + x, 0.5) << text;
        }
    }
}

// An empty list item shows its number (or bullet) on a line of its own, so the list does not
// seem to start at its second item.
TEST(Lists, EmptyItemsShowTheirMarkers) {
    auto empty = [](int num) {
        return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" +
               std::to_string(num) + "\"/></w:numPr></w:pPr></w:p>";
    };
    const struct {
        std::string body;
        std::vector<std::string> want;
    } cases[] = {
        {empty(1) + item(1, 0, "Second"), {"1.", "2. Second"}},
        {item(1, 0, "First") + empty(1) + item(1, 0, "Third"), {"1. First", "2.", "3. Third"}},
        {empty(3) + item(3, 0, "Dot"), {"•", "• Dot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const test::PdfReader pdf(renderPackage(
            test::DocxBuilder::withBody(c.body).part("word/numbering.xml", kNumbering)));
        EXPECT_EQ(pdf.lines(1), c.want);
        // The empty item takes one line, as the others: the markers stand one line apart.
        std::vector<double> tops;
        for (const auto& w : pdf.words(1)) {
            if (w.Text.size() <= 3 && w.Text != "Dot") tops.push_back(w.Box.Y);
        }
        ASSERT_EQ(tops.size(), c.want.size());
        for (std::size_t i = 1; i < tops.size(); ++i) {
            EXPECT_NEAR(tops[i] - tops[i - 1], 1.2 * 11, 1) << i;
        }
    }
}

// A marker without a column (suffix "nothing") or wider than its column pushes the first
// line's text right instead of being drawn over it.
TEST(Lists, WideMarkersPushTheText) {
    const std::string numbering = numberingPart(
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:numFmt w:val="decimal"/>)"
        R"(<w:lvlText w:val="Article %1:"/><w:suff w:val="nothing"/>)"
        R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>)");
    const test::PdfReader pdf(renderPackage(
        test::DocxBuilder::withBody(item(1, 0, "Scope")).part("word/numbering.xml", numbering)));
    // No space after the marker (suffix "nothing"), and no glyph drawn over another.
    EXPECT_EQ(pdf.lines(1), std::vector<std::string>{"Article 1:Scope"});
    const auto ws = pdf.words(1);
    ASSERT_FALSE(ws.empty());
    EXPECT_NEAR(ws.front().Box.X, 72 + 36, 0.5);  // no column: the marker starts at the indent
    std::vector<test::PdfBox> glyphs;
    for (const auto& w : ws) glyphs.insert(glyphs.end(), w.Glyphs.begin(), w.Glyphs.end());
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
        EXPECT_GE(glyphs[i].X + 0.5, glyphs[i - 1].X + glyphs[i - 1].W) << i;
    }
}

// Start values from the document reach the int limit; counting on from there neither
// overflows nor asks a label generator for a gigantic label.
TEST(Lists, CountersPastTheIntLimit) {
    model::Document doc = document({section("", {})});
    model::AbstractNum abs;
    abs.Levels[0] = level("decimal", "%1.");
    abs.Levels[0].Start = INT_MAX;
    abs.Levels[1] = level("lowerRoman", "%2.");
    abs.Levels[1].Start = INT_MAX;
    doc.Numbering.Abstract[0] = abs;
    doc.Numbering.NumToAbs[1] = 0;
    for (const auto& [ilvl, text] : {std::pair{0, "A"}, {0, "B"}, {1, "C"}}) {
        auto block = para(text);
        std::get<model::Paragraph>(*block).List = model::ListInfo{1, ilvl};
        doc.Sections.front().Blocks.push_back(block);
    }
    doc.Body = doc.Sections.front().Blocks;
    const test::PdfReader pdf(renderBytes(doc));
    const std::vector<std::string> want = {"2147483647. A", "2147483648. B", "2147483647. C"};
    EXPECT_EQ(pdf.lines(1), want);
}

}  // namespace
}  // namespace tessaro::render
