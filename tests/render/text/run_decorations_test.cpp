// Run decorations drawn by hand and read back from the page: the patterned lines of the
// underline styles, strike lines, emphasis marks and text borders; and underlines through a
// whole document, spaces between underlined words included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/text/run_decorations.h"
#include "support/render_harness.h"
#include "support/docx_builder.h"

namespace tessaro::render {
namespace {

using namespace fixture;

struct Span {
    double x1, x2;
};

// The x extents of the horizontal strokes at height y (within 0.01).
std::vector<Span> spansAt(const std::vector<Stroke>& all, double y) {
    std::vector<Span> out;
    for (const auto& s : all) {
        if (std::abs(s.y1 - y) < 0.01 && std::abs(s.y2 - y) < 0.01) out.push_back({s.x1, s.x2});
    }
    return out;
}

// A word underlined in the style of the name `style` (read as the package reader reads it).
atom wordAtom(double width, const std::string& style, const std::string& text = "abc") {
    atom a;
    a.kind = atomWord;
    a.text = text;
    a.width = width;
    auto p = std::make_shared<model::RunProps>();
    p->Underline = true;
    p->UnderlineStyle = model::fromXmlGiven(style, model::UnderlineStyle::Single);
    a.props = p;
    return a;
}

TEST(RunDecorations, UnderlinePatterns) {
    struct Case {
        const char* style;
        double width;
        double y;  // below a baseline at 100
        std::vector<Span> spans;
        double lineWidth;
    };
    const Case cases[] = {
        {"", 10, 101, {{0, 10}}, 0.5},
        {"single", 10, 101, {{0, 10}}, 0.5},
        {"unknownName", 10, 101, {{0, 10}}, 0.5},
        {"words", 10, 101, {{0, 10}}, 0.5},
        {"thick", 10, 101, {{0, 10}}, 1.5},
        {"double", 10, 100.5, {{0, 10}}, 0.5},
        {"doubleHeavy", 10, 101.5, {{0, 10}}, 1},
        {"dash", 10, 101, {{0, 2.5}, {4, 6.5}, {8, 10}}, 0.5},
        {"dashedHeavy", 10, 101, {{0, 3}, {4.5, 7.5}, {9, 10}}, 1},
        {"dashLong", 10, 101, {{0, 5}, {7, 10}}, 0.5},
        {"dashLongHeavy", 10, 101, {{0, 5}, {7, 10}}, 1},
        {"dotted", 4, 101, {{0, 0.7}, {1.9, 2.6}, {3.8, 4}}, 0.5},
        {"dottedHeavy", 4, 101, {{0, 1}, {2.5, 3.5}}, 1},
        {"dashDotHeavy", 4, 101, {{0, 3}}, 1},  // the dot would start at 4.5
        {"dashDotHeavy", 12, 101, {{0, 3}, {4.5, 5}, {6.5, 9.5}, {11, 11.5}}, 1},
        {"dashDotDotHeavy", 12, 101, {{0, 3}, {4.2, 4.7}, {5.9, 6.4}, {7.6, 10.6}, {11.8, 12}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        Harness h;
        drawUnderline(*h.r, 0, 100, wordAtom(c.width, c.style));
        test::PdfReader pdf(h.bytes());
        const auto all = strokes(pdf.pageContent(1));
        const auto got = spansAt(all, c.y);
        ASSERT_EQ(got.size(), c.spans.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x1, c.spans[i].x1, 5e-3) << i;  // the file keeps 3 decimals
            EXPECT_NEAR(got[i].x2, c.spans[i].x2, 5e-3) << i;
        }
        ASSERT_FALSE(all.empty());
        EXPECT_DOUBLE_EQ(all.front().width, c.lineWidth);
    }
}

TEST(RunDecorations, DoubleUnderlinesAndWavesDrawTwoAndZigzag) {
    Harness h;
    drawUnderline(*h.r, 0, 100, wordAtom(10, "double"));
    drawUnderline(*h.r, 0, 200, wordAtom(4, "wave"));
    drawUnderline(*h.r, 0, 300, wordAtom(3, "wavyDouble"));
    test::PdfReader pdf(h.bytes());
    const auto all = strokes(pdf.pageContent(1));
    EXPECT_EQ(spansAt(all, 100.5).size(), 1u);
    EXPECT_EQ(spansAt(all, 101.5).size(), 1u);

    // A wave under 4 points: rising 0-1.5, falling 1.5-3, rising 3-4 around y 201.
    std::vector<Stroke> wave, wavy;
    for (const auto& s : all) {
        if (s.y1 > 150 && s.y1 < 250) wave.push_back(s);
        if (s.y1 > 250) wavy.push_back(s);
    }
    ASSERT_EQ(wave.size(), 3u);
    const double want[3][4] = {{0, 202.2, 1.5, 199.8}, {1.5, 199.8, 3, 202.2}, {3, 202.2, 4, 199.8}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(wave[i].x1, want[i][0], 1e-3);
        EXPECT_NEAR(wave[i].y1, want[i][1], 1e-3);
        EXPECT_NEAR(wave[i].x2, want[i][2], 1e-3);
        EXPECT_NEAR(wave[i].y2, want[i][3], 1e-3);
        EXPECT_DOUBLE_EQ(wave[i].width, 0.5);
    }
    // Two zigzags of two segments each, 1.5 apart.
    ASSERT_EQ(wavy.size(), 4u);
    EXPECT_NEAR(wavy[2].y1 - wavy[0].y1, 1.5, 1e-3);
}

TEST(RunDecorations, PatternsSkipSpansTheWriterCannotDraw) {
    Harness h;
    const double huge = 1e300;
    drawDashedHLine(*h.r, 0, huge, 10, 1, 1, 0.5);  // returns at once instead of looping
    drawWaveHLine(*h.r, -huge, 0, 10, 1, 3);
    drawDashDotHLine(*h.r, 0, std::nan(""), 10, 1);
    drawDashedHLine(*h.r, 0, 10, 10, 0, 0, 0.5);
    test::PdfReader pdf(h.bytes());
    EXPECT_TRUE(strokes(pdf.pageContent(1)).empty());
}

TEST(RunDecorations, EmphasisDotsSitOverEachCharacter) {
    Harness h;
    atom a = wordAtom(30, "");
    auto p = std::make_shared<model::RunProps>();
    p->editRare().Em = model::EmphasisMark::Dot;
    p->FontSize = 10;
    a.props = p;
    drawEmphasisMark(*h.r, 0, 100, a);
    a.text.clear();
    drawEmphasisMark(*h.r, 0, 200, a);  // nothing for empty text
    test::PdfReader pdf(h.bytes());
    const std::string content = pdf.pageContent(1);
    // Filled dots of radius 0.48 centred at x 5, 15, 25 and 8.5 above the baseline: each
    // ellipse path starts at its rightmost point.
    for (const char* start : {"5.48 91.5 m", "15.48 91.5 m", "25.48 91.5 m"}) {
        EXPECT_NE(content.find(start), std::string::npos) << start << "\n" << content;
    }
    EXPECT_EQ(content.find(" 191.5 m"), std::string::npos);
}

TEST(RunDecorations, TextBorderBox) {
    struct Case {
        const char* name;
        model::BorderStyle style;
        std::string color, art;
        double width;
        bool drawn;
        const char* stroke;  // stroke colour operator expected before the box
    };
    const Case cases[] = {
        {"single without colour or width", model::BorderStyle::Single, "", "", 0, true,
         "0.627451 0.627451 0.627451 RG"},
        {"nil", model::BorderStyle::Nil, "FF0000", "", 1, false, ""},
        {"none", model::BorderStyle::None, "", "", 0, false, ""},
        {"nothing set", model::BorderStyle::Unset, "", "", 0, false, ""},
        {"art alone", model::BorderStyle::Unset, "", "apples", 0, true,
         "0.627451 0.627451 0.627451 RG"},
        {"coloured", model::BorderStyle::Single, "FF0000", "", 2, true, "1 0 0 RG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const model::BorderEdge edge{c.style, c.width, c.color, c.art};
        drawRunTextBorder(*h.r, edge, 10, 20, 30, 12);
        const std::string content = test::PdfReader(h.bytes()).pageContent(1);
        const auto box = content.find("9 19 32 14 re S");
        EXPECT_EQ(box != std::string::npos, c.drawn) << content;
        if (c.drawn) {
            EXPECT_NE(content.find(c.stroke), std::string::npos) << content;
        }
    }
}

// Underlined and struck text from a package: the line runs through the spaces between words
// of the run except for the "words" style, and never past the last word of a line.
TEST(RunDecorations, UnderlineAndStrikeCoverSpacesBetweenWords) {
    struct Case {
        const char* name;
        const char* rPr;
        double y;         // below the first line's top at 72
        int segments;     // strokes at that height
        bool throughGap;  // a stroke covers the gap between the two words
    };
    const Case cases[] = {
        {"single", R"(<w:u w:val="single"/>)", 72 + 0.8 * 13.2 + 1, 3, true},
        {"words", R"(<w:u w:val="words"/>)", 72 + 0.8 * 13.2 + 1, 2, false},
        {"strike", R"(<w:strike/>)", 72 + 0.8 * 13.2 - 0.35 * 0.8 * 11, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = std::string(R"(<w:p><w:r><w:rPr>)") + c.rPr +
                                 R"(</w:rPr><w:t>alpha beta</w:t></w:r></w:p>)";
        const std::string bytes = test::DocxBuilder::withBody(body).bytes();
        MemorySource src(bytes.data(), bytes.size());
        auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
        test::PdfReader pdf(renderBytes(*doc));
        const auto lines = spansAt(strokes(pdf.pageContent(1)), c.y);
        ASSERT_EQ(static_cast<int>(lines.size()), c.segments);
        const auto words = pdf.words(1);
        ASSERT_EQ(words.size(), 2u);
        const double gapMid = (words[0].Box.X + words[0].Box.W + words[1].Box.X) / 2;
        bool covered = false;
        for (const auto& s : lines) covered = covered || (s.x1 < gapMid && s.x2 > gapMid);
        EXPECT_EQ(covered, c.throughGap);
    }
}

// The two underline styles a reader sees most after the plain one, from a package: dashes
// leave gaps under the word, a wave leaves the baseline.
TEST(RunDecorations, DashedAndWavyUnderlinesFromAPackage) {
    const std::string bytes = test::DocxBuilder::withBody(R"(
        <w:p><w:r><w:rPr><w:u w:val="dash"/></w:rPr><w:t>dashed</w:t></w:r></w:p>
        <w:p><w:r><w:rPr><w:u w:val="wave"/></w:rPr><w:t>wavy</w:t></w:r></w:p>)")
                                  .bytes();
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    test::PdfReader pdf(renderBytes(*doc));
    const auto all = strokes(pdf.pageContent(1));
    const double firstY = 72 + 0.8 * 13.2 + 1;
    const auto dashes = spansAt(all, firstY);
    ASSERT_GT(dashes.size(), 3u);
    for (std::size_t i = 0; i + 1 < dashes.size(); ++i) {
        EXPECT_NEAR(dashes[i].x2 - dashes[i].x1, 2.5, 1e-3);
        EXPECT_NEAR(dashes[i + 1].x1 - dashes[i].x2, 1.5, 1e-3);
    }
    int zigzag = 0;
    for (const auto& s : all) {
        if (s.y1 > firstY + 5 && std::abs(std::abs(s.y2 - s.y1) - 2.4) < 0.01) ++zigzag;
    }
    EXPECT_GT(zigzag, 4) << pdf.pageContent(1);
}

}  // namespace
}  // namespace tessaro::render
