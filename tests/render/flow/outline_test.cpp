// The PDF outline read back: the tree the headings make, where each entry points, and a kept
// heading's page (which paragraphs are headings: prescan_test and toc_pdf_test).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "render/text/called_above.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

const char* const kMargins =
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)";

std::string heading(const std::string& style, const std::string& text,
                    const std::string& extra = "") {
    return R"(<w:p><w:pPr><w:pStyle w:val=")" + style + R"("/>)" + extra +
           R"(</w:pPr><w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r></w:p>";
}

std::optional<test::PdfWord> wordOn(const test::PdfReader& pdf, int page,
                                    const std::string& text) {
    for (auto& w : pdf.words(page)) {
        if (w.Text == text) return w;
    }
    return std::nullopt;
}

// Levels 1, 3, 3, 2, 1 nest as Alpha{Beta{Gamma}, Delta}, Epsilon; the first three headings
// stand on an A4 portrait page, the other two on an A4 landscape page, and every entry opens
// its heading's page 20 points above the heading, measured on that page's own height.
TEST(Outline, TreeMirrorsTheHeadingsOnPagesOfTwoSizes) {
    const std::string body =
        heading("Heading1", "Alpha") + R"(<w:p><w:r><w:t>text one</w:t></w:r></w:p>)" +
        heading("Heading3", "Beta") +
        heading("heading 3", "Gamma",
                std::string(R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)") + kMargins +
                    "</w:sectPr>") +
        heading("Heading2", "Delta") + R"(<w:p><w:r><w:t>text two</w:t></w:r></w:p>)" +
        heading("Heading 1", "  Epsilon ") +
        R"(<w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>)" + kMargins +
        "</w:sectPr>";
    const std::string bytes = test::DocxBuilder::withBody(body).bytes();
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    test::PdfReader pdf(renderBytes(*doc));
    ASSERT_EQ(pdf.pageCount(), 2);

    const auto roots = pdf.outline();
    ASSERT_EQ(roots.size(), 2u);
    const auto& alpha = roots[0];
    const auto& epsilon = roots[1];
    EXPECT_EQ(alpha.Title, "Alpha");
    EXPECT_EQ(epsilon.Title, "Epsilon");
    EXPECT_TRUE(epsilon.Children.empty());
    ASSERT_EQ(alpha.Children.size(), 2u);
    const auto& beta = alpha.Children[0];
    const auto& delta = alpha.Children[1];
    EXPECT_EQ(beta.Title, "Beta");
    EXPECT_EQ(delta.Title, "Delta");
    EXPECT_TRUE(delta.Children.empty());
    ASSERT_EQ(beta.Children.size(), 1u);
    const auto& gamma = beta.Children[0];
    EXPECT_EQ(gamma.Title, "Gamma");
    EXPECT_TRUE(gamma.Children.empty());

    struct Want {
        const test::PdfOutlineItem* item;
        const char* text;
        int page;
    };
    const Want wants[] = {{&alpha, "Alpha", 1},   {&beta, "Beta", 1},       {&gamma, "Gamma", 1},
                          {&delta, "Delta", 2},   {&epsilon, "Epsilon", 2}};
    for (const auto& w : wants) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(w.item->Page, w.page);
        const auto word = wordOn(pdf, w.page, w.text);
        ASSERT_TRUE(word);
        // The line's top lies 0.6 pt above the glyph box of 11 pt text in this font.
        const double top = word->Box.Y - 0.6;
        const double pageH = pdf.pageBox(w.page).H;
        EXPECT_NEAR(w.item->Height, pageH - top + 20, 1);
    }
    EXPECT_NEAR(pdf.pageBox(1).H, 841.9, 0.1);
    EXPECT_NEAR(pdf.pageBox(2).H, 595.3, 0.1);
}

// A heading kept with its paragraph that moves to the next page opens that page.
TEST(Outline, KeptHeadingOpensThePageItMovesTo) {
    std::string body;
    for (int i = 0; i < 52; ++i) body += R"(<w:p><w:r><w:t>filler</w:t></w:r></w:p>)";
    body += heading("Heading1", "Moved", "<w:keepNext/>");
    body += R"(<w:p><w:r><w:t>follows</w:t></w:r></w:p>)";
    const std::string bytes = test::DocxBuilder::withBody(body).bytes();
    MemorySource src(bytes.data(), bytes.size());
    auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    test::PdfReader pdf(renderBytes(*doc));
    ASSERT_EQ(pdf.pageCount(), 2);
    ASSERT_TRUE(wordOn(pdf, 2, "Moved")) << pdf.text(1);
    const auto roots = pdf.outline();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0].Page, 2);
    EXPECT_NEAR(roots[0].Height, 841.9 - 72 + 20, 1);
}

}  // namespace
}  // namespace tessaro::render
