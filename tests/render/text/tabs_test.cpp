// Tab stops, leaders, bar tabs and drop caps: the stop a tab reaches, leaders drawn by hand,
// and right, decimal and leader tabs and drop caps in documents read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/text/tabs.h"
#include "support/render_harness.h"
#include "support/docx_builder.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// A stop as the package reader reads its "val" and "leader" names.
model::TabStop stop(double pos, const std::string& val, const std::string& leader = "") {
    return {pos, model::fromXmlGiven(val, model::TabKind::Left),
            model::fromXmlGiven(leader, model::TabLeader::None)};
}

TEST(Tabs, NextStop) {
    struct Case {
        const char* name;
        std::vector<model::TabStop> stops;
        int defaultTwips;
        double offset;
        bool found;
        double position;
        const char* alignment;
    };
    const Case cases[] = {
        {"0.5 beyond is reached already", {stop(100.5, "left")}, 720, 100, true, 108, ""},
        {"0.6 beyond is taken", {stop(100.6, "right", "dot")}, 720, 100, true, 100.6, "right"},
        {"bar stops are skipped", {stop(50, "bar"), stop(80, "center")}, 0, 10, true, 80, "center"},
        {"default at 0", {}, 720, 0, true, 36, ""},
        {"default at 35.9", {}, 720, 35.9, true, 36, ""},
        {"default at 36", {}, 720, 36, true, 72, ""},
        {"document interval", {}, 1440, 10, true, 72, ""},
        {"no setting: half an inch", {}, 0, 40, true, 72, ""},
        {"default beyond the content width", {}, 720, 470, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Document doc;
        doc.Settings.DefaultTabStopTwips = c.defaultTwips;
        Harness h(doc);
        h.r->para.activeTabs = c.stops;
        const tabStopHit hit = nextTabAfterWithAlign(*h.r, c.offset, {});
        EXPECT_EQ(hit.found, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position, c.position, 1e-9);
            EXPECT_EQ(model::xmlName(hit.alignment), c.alignment);
        }
    }
}

TEST(Tabs, LeaderCharactersFillWholeWidths) {
    struct Case {
        const char* leader;
        double x1, x2;
        std::string drawn;  // the text cell written, empty for none
    };
    Harness probe;
    applyFontFamily(*probe.r, {}, {});
    const double dot = probe.writer.textWidth(".");
    const auto dots = static_cast<std::size_t>(std::floor(100 / dot));
    const Case cases[] = {
        {"dot", 0, 100, std::string(dots, '.')},
        {"hyphen", 0, 3.9, ""},  // a gap under 4 points gets none
        {"none", 0, 100, ""},
        {"underscore", 10, 10 + 4 * probe.writer.textWidth("_") + 0.01, "____"},
        {"middleDot", 0, 3 * probe.writer.textWidth("\u00B7") + 0.01, "\u00B7\u00B7\u00B7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leader);
        Harness h;
        drawTabLeader(*h.r, model::fromXml(c.leader, model::TabLeader::None), c.x1, c.x2, 100, 11,
                      {});
        test::PdfReader pdf(h.bytes());
        const auto words = pdf.words(1);
        if (c.drawn.empty()) {
            EXPECT_TRUE(words.empty());
            continue;
        }
        ASSERT_EQ(words.size(), 1u);
        EXPECT_EQ(words[0].Text, c.drawn);
        EXPECT_NEAR(words[0].Box.X, c.x1, 0.05);
    }
}

TEST(Tabs, HeavyLeaderIsARuleAndBarTabsFollowTheLine) {
    Harness h;
    drawTabLeader(*h.r, model::TabLeader::Heavy, 10, 50, 100, 11, {});
    h.r->para.activeTabs = {stop(30, "bar"), stop(60, "left")};
    drawBarTabsForLine(*h.r, 200, 300, 14);
    const auto all = strokes(test::PdfReader(h.bytes()).pageContent(1));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_DOUBLE_EQ(all[0].width, 1.5);
    EXPECT_NEAR(all[0].x1, 10, 1e-9);
    EXPECT_NEAR(all[0].x2, 50, 1e-9);
    EXPECT_DOUBLE_EQ(all[1].width, 0.5);
    EXPECT_NEAR(all[1].x1, 230, 1e-9);
    EXPECT_NEAR(all[1].y1, 300, 1e-9);
    EXPECT_NEAR(all[1].y2, 314, 1e-9);
}

std::unique_ptr<model::Document> parse(const std::string& body) {
    const std::string bytes = test::DocxBuilder::withBody(body).bytes();
    MemorySource src(bytes.data(), bytes.size());
    return docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
}

const test::PdfWord* find(const std::vector<test::PdfWord>& words, const std::string& text) {
    for (const auto& w : words) {
        if (w.Text == text) return &w;
    }
    return nullptr;
}

// A table-of-contents line: a right stop with a dot leader at the right margin (9360 twips =
// 468 pt past the left margin at 72) puts the page number flush right after the dots.
TEST(Tabs, RightStopWithDotLeaderPutsTheNumberFlushRight) {
    const auto doc = parse(R"(
        <w:p><w:pPr><w:tabs><w:tab w:val="right" w:leader="dot" w:pos="9360"/></w:tabs></w:pPr>
            <w:r><w:t>Introduction</w:t></w:r><w:r><w:tab/><w:t>17</w:t></w:r></w:p>
        <w:p><w:pPr><w:tabs><w:tab w:val="right" w:pos="9360"/></w:tabs></w:pPr>
            <w:r><w:t>Summary</w:t></w:r><w:r><w:tab/><w:t>23</w:t></w:r></w:p>)");
    test::PdfReader pdf(renderBytes(*doc));
    const auto words = pdf.words(1);
    // Title, dots and number run together into one extracted word.
    const auto* toc = words.empty() ? nullptr : &words.front();
    ASSERT_NE(toc, nullptr);
    const std::string& line = toc->Text;
    ASSERT_TRUE(line.starts_with("Introduction..........")) << line;
    ASSERT_TRUE(line.ends_with(".17")) << line;
    const auto& glyphs = toc->Glyphs;
    ASSERT_EQ(glyphs.size(), line.size());
    // The file places glyphs in whole thousandths of an em, so the 130 dots before the number
    // leave it a little short of the stop; without a leader it ends on the stop exactly.
    EXPECT_NEAR(glyphs.back().X + glyphs.back().W, 72 + 468, 1.5);
    const auto& lastDot = glyphs[glyphs.size() - 3];
    EXPECT_LE(lastDot.X + 3, glyphs[glyphs.size() - 2].X);
    const auto* plain = find(words, "23");
    ASSERT_NE(plain, nullptr) << pdf.text(1);
    EXPECT_NEAR(plain->Box.X + plain->Box.W, 72 + 468, 0.05);
}

// A decimal stop at 2 inches lines up the decimal points of 1.5 and 123.25.
TEST(Tabs, DecimalStopAlignsThePoints) {
    const auto doc = parse(R"(
        <w:p><w:pPr><w:tabs><w:tab w:val="decimal" w:pos="2880"/></w:tabs></w:pPr>
            <w:r><w:tab/><w:t>1.5</w:t></w:r></w:p>
        <w:p><w:pPr><w:tabs><w:tab w:val="decimal" w:pos="2880"/></w:tabs></w:pPr>
            <w:r><w:tab/><w:t>123.25</w:t></w:r></w:p>
        <w:p><w:pPr><w:tabs><w:tab w:val="decimal" w:pos="2880"/></w:tabs></w:pPr>
            <w:r><w:tab/><w:t>42</w:t></w:r></w:p>)");
    test::PdfReader pdf(renderBytes(*doc));
    const auto words = pdf.words(1);
    double points[2];
    int k = 0;
    for (const char* text : {"1.5", "123.25"}) {
        const auto* w = find(words, text);
        ASSERT_NE(w, nullptr) << pdf.text(1);
        const std::size_t dot = std::string(text).find('.');
        ASSERT_GT(w->Glyphs.size(), dot);
        points[k++] = w->Glyphs[dot].X;
    }
    EXPECT_NEAR(points[0], points[1], 0.05);
    EXPECT_NEAR(points[0], 72 + 144, 0.05);
    // A number without a point ends at the stop, like a right tab.
    const auto* whole = find(words, "42");
    ASSERT_NE(whole, nullptr);
    EXPECT_NEAR(whole->Box.X + whole->Box.W, 72 + 144, 0.1);
}

// A right-to-left paragraph measures its tab stops from the right margin: the text before the
// tab stands at the right edge, the text after it ends at the stop. A left-to-right one
// measures from the left margin.
TEST(Tabs, RightToLeftParagraphsMeasureStopsFromTheRight) {
    constexpr double kLeftEdge = 72, kRightEdge = 595.3 - 72;
    const struct {
        const char* name;
        const char* pPr;
        bool rtl;
        double stop;  // the stop's distance from the margin the paragraph starts at
    } cases[] = {
        {"left to right", R"(<w:tabs><w:tab w:val="left" w:pos="2880"/></w:tabs>)", false, 144},
        {"right to left", R"(<w:bidi/><w:tabs><w:tab w:val="left" w:pos="2880"/></w:tabs>)",
         true, 144},
        {"right to left, default stops", "<w:bidi/>", true, 36},
        {"right to left, leader",
         R"(<w:bidi/><w:tabs><w:tab w:val="left" w:leader="dot" w:pos="2880"/></w:tabs>)", true,
         144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = parse(std::string("<w:p><w:pPr>") + c.pPr +
                               "</w:pPr><w:r><w:t>alpha</w:t><w:tab/><w:t>beta</w:t></w:r></w:p>");
        test::PdfReader pdf(renderBytes(*doc));
        const auto words = pdf.words(1);
        const test::PdfWord* alpha = nullptr;
        const test::PdfWord* beta = nullptr;
        for (const auto& w : words) {
            if (w.Text.find("alpha") != std::string::npos) alpha = &w;
            if (w.Text.find("beta") != std::string::npos) beta = &w;
        }
        ASSERT_NE(alpha, nullptr) << pdf.text(1);
        ASSERT_NE(beta, nullptr) << pdf.text(1);
        if (c.rtl) {
            EXPECT_NEAR(alpha->Box.X + alpha->Box.W, kRightEdge, 0.5);
            // The word after the tab ends at the stop: its last glyph (a leader may join the
            // two words into one extracted word).
            const std::size_t at = beta->Text.find("beta") + 3;
            ASSERT_LT(at, beta->Glyphs.size());
            const auto& last = beta->Glyphs[at];
            EXPECT_NEAR(last.X + last.W, kRightEdge - c.stop, 0.5);
        } else {
            EXPECT_NEAR(alpha->Box.X, kLeftEdge, 0.5);
            EXPECT_NEAR(beta->Box.X, kLeftEdge + c.stop, 0.5);
        }
    }
}

TEST(Tabs, CentreStopCentresTheText) {
    const auto doc = parse(R"(<w:p><w:pPr><w:tabs><w:tab w:val="center" w:pos="4680"/></w:tabs></w:pPr>
        <w:r><w:tab/><w:t>middle</w:t></w:r></w:p>)");
    test::PdfReader pdf(renderBytes(*doc));
    const auto words = pdf.words(1);
    const auto* w = find(words, "middle");
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(w->Box.X + w->Box.W / 2, 72 + 234, 0.1);
}

TEST(Tabs, DropCapRun) {
    struct Case {
        const char* name;
        int lines;
        double size;  // the run's own size, 0 for none
        bool keepSetSize;
        double want;
    };
    const Case cases[] = {
        {"three lines", 3, 10, false, 27},
        {"lines 0", 0, 10, false, 27},
        {"lines 1", 1, 10, false, 27},
        {"two lines", 2, 10, false, 18},
        {"no size", 3, 0, false, 29.7},
        {"framed letter keeps its size", 3, 59, true, 59},
        {"framed letter without a size", 3, 0, true, 29.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        std::vector<model::Run> runs(3);
        runs[0].editExtra().Bookmark = "start";
        runs[1].Text = "\u00C9t\u00E9";  // a two-byte first letter
        runs[1].Props.FontSize = c.size;
        runs[2].Text = " later";
        const auto out = applyDropCap(*h.r, runs, c.lines, c.keepSetSize);
        ASSERT_EQ(out.size(), 4u);
        EXPECT_EQ(out[0].extra().Bookmark, "start");
        EXPECT_EQ(out[1].Text, "\u00C9");
        EXPECT_TRUE(out[1].Props.Bold);
        EXPECT_NEAR(out[1].Props.FontSize, c.want, 1e-9);
        EXPECT_EQ(out[2].Text, "t\u00E9");
        EXPECT_FALSE(out[2].Props.Bold);
        EXPECT_EQ(out[3].Text, " later");
        EXPECT_EQ(runs[1].Text, "\u00C9t\u00E9");  // the input is untouched
    }
    Harness h;
    std::vector<model::Run> one(1);
    one[0].Text = "A";
    const auto split = applyDropCap(*h.r, one, 3);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[1].Text, "");
    EXPECT_TRUE(applyDropCap(*h.r, std::vector<model::Run>(2), 3).size() == 2);
}

// A drop cap of three lines: the letter is 0.9 x 3 x 11 pt and its line takes the letter's
// height, about three lines of body text, before the next line starts. The authoring
// applications' form (the letter alone in a framed paragraph, sized already) keeps
// the letter's size instead of multiplying it again.
TEST(Tabs, DropCapSpansThreeLines) {
    const auto doc = parse(R"(
        <w:p><w:pPr><w:framePr w:dropCap="drop" w:lines="3"/></w:pPr>
            <w:r><w:t xml:space="preserve">Once upon a time</w:t></w:r><w:r><w:br/><w:t>next</w:t></w:r></w:p>
        <w:p><w:pPr><w:framePr w:dropCap="drop" w:lines="3" w:wrap="around" w:vAnchor="text" w:hAnchor="text"/></w:pPr>
            <w:r><w:rPr><w:sz w:val="118"/></w:rPr><w:t>T</w:t></w:r></w:p>
        <w:p><w:r><w:t>here after</w:t></w:r></w:p>)");
    test::PdfReader pdf(renderBytes(*doc));
    const auto words = pdf.words(1);
    const auto* letter = find(words, "O");
    const auto* once = find(words, "nce");
    const auto* next = find(words, "next");
    ASSERT_TRUE(letter && once && next) << pdf.text(1);
    const double size = 0.9 * 3 * 11;
    // A glyph box is 1.116 x the font size in this font.
    EXPECT_NEAR(letter->Box.H / size, 1.116, 0.01);
    // The rest of the word follows the letter on the same line; the line below starts under
    // the letter's line, 1.2 x its size down.
    EXPECT_NEAR(once->Box.X, letter->Box.X + letter->Box.W, 0.5);
    EXPECT_GT(next->Box.Y, 72 + 1.2 * size);
    EXPECT_LT(next->Box.Y, 72 + 1.2 * size + 13.2);

    const auto* framed = find(words, "T");
    ASSERT_NE(framed, nullptr) << pdf.text(1);
    EXPECT_NEAR(framed->Box.H / 59, 1.116, 0.01);
}

}  // namespace
}  // namespace tessaro::render
