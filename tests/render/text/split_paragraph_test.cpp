// A paragraph whose lines run over a page break: each page's part gets its own border box, open
// where the paragraph goes on, and its own change bar; read back from the page drawings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_fixture.h"
#include "support/pdf_content.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using test::PdfReader;

// A4 with one-inch margins.
constexpr double kLeft = 72;
constexpr double kRight = 595.3 - 72;
constexpr double kTop = 72;
constexpr double kBottom = 841.9 - 72;

struct Edges {
    std::vector<test::PdfBox> across;  // horizontal strokes
    std::vector<test::PdfBox> down;    // vertical strokes
};

Edges strokesOf(const PdfReader& pdf, int page, unsigned rgb) {
    Edges out;
    for (const auto& path : test::pageDrawing(pdf, page).Paths) {
        if (!path.stroked() || path.StrokeRgb != rgb) continue;
        const auto b = path.bounds();
        if (b.H < 0.1 && b.W > 1) out.across.push_back(b);
        if (b.W < 0.1 && b.H > 1) out.down.push_back(b);
    }
    return out;
}

// 40 lines of one word, then the paragraph under test, some 25 lines long: it starts on the
// first page and ends on the second.
model::Document splitParagraph(const model::Paragraph& p) {
    model::Blocks blocks;
    for (int i = 0; i < 40; ++i) blocks.push_back(para("line" + std::to_string(i)));
    blocks.push_back(std::make_shared<model::Block>(p));
    return document({section("", blocks)});
}

model::Paragraph longParagraph() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += (i ? " " : "") + std::string("w") + std::to_string(i);
    return std::get<model::Paragraph>(*para(text));
}

TEST(SplitParagraph, EachPageGetsItsOwnBoxAndBar) {
    model::Paragraph boxed = longParagraph();
    const model::BorderEdge red{model::BorderStyle::Single, 1, "FF0000", ""};
    boxed.Borders.Top = boxed.Borders.Bottom = boxed.Borders.Left = boxed.Borders.Right = red;
    model::Paragraph inserted = longParagraph();
    inserted.Runs.front().editExtra().RevisionType = model::RevisionKind::Ins;
    Options shown = testOptions();
    shown.ShowRevisions = true;

    struct Case {
        const char* name;
        model::Paragraph p;
        Options opts;
        unsigned rgb;          // colour of the marks
        int sides;             // vertical strokes per page
        bool topAndBottom;     // horizontal edges where the paragraph starts and ends
    };
    const Case cases[] = {
        {"border box", boxed, testOptions(), 0xFF0000, 2, true},
        {"change bar", inserted, shown, 0x808080, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReader pdf(renderBytes(splitParagraph(c.p), c.opts));
        ASSERT_EQ(pdf.pageCount(), 2);
        // Where the paragraph's words are: from below "line39" on page 1 to the last on page 2.
        double start = 0, end = 0;
        for (const auto& w : pdf.words(1)) {
            if (w.Text == "line39") start = w.Box.Y + w.Box.H;
        }
        for (const auto& w : pdf.words(2)) {
            if (w.Text == "w399") end = w.Box.Y + w.Box.H;
        }
        ASSERT_GT(start, kTop);
        ASSERT_GT(end, kTop);

        const Edges one = strokesOf(pdf, 1, c.rgb);
        const Edges two = strokesOf(pdf, 2, c.rgb);
        ASSERT_EQ(one.down.size(), static_cast<std::size_t>(c.sides));
        ASSERT_EQ(two.down.size(), static_cast<std::size_t>(c.sides));
        for (const auto& side : one.down) {
            EXPECT_NEAR(side.Y, start, 3);
            EXPECT_LE(side.Y + side.H, kBottom + 0.5);
            EXPECT_GT(side.Y + side.H, kBottom - 20);
        }
        for (const auto& side : two.down) {
            EXPECT_NEAR(side.Y, kTop, 0.5);
            EXPECT_NEAR(side.Y + side.H, end, 4);
        }
        if (c.topAndBottom) {
            // Open where the paragraph goes on: the first part has no bottom edge, the second
            // no top edge; both span the column.
            ASSERT_EQ(one.across.size(), 1u);
            EXPECT_NEAR(one.across[0].Y, start, 3);
            ASSERT_EQ(two.across.size(), 1u);
            EXPECT_NEAR(two.across[0].Y, end, 4);
            for (const auto& edge : {one.across[0], two.across[0]}) {
                EXPECT_NEAR(edge.X, kLeft, 0.5);
                EXPECT_NEAR(edge.X + edge.W, kRight, 0.5);
            }
        } else {
            EXPECT_TRUE(one.across.empty());
            EXPECT_TRUE(two.across.empty());
        }
    }
}

}  // namespace
}  // namespace tessaro::render
