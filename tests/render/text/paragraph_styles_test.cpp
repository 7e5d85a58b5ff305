// Paragraph styles read back from the PDF: the properties a style gives beyond spacing and
// alignment (indentation, keep-with-next, borders) place and decorate its paragraphs, and an
// edge written as "nil" or "none" draws nothing, also over a style's edge.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using fixture::renderBytes;

const char* const kStyles = R"(
    <w:style w:type="paragraph" w:styleId="Quote">
      <w:pPr><w:ind w:left="1440"/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Heading1">
      <w:pPr><w:keepNext/></w:pPr></w:style>
    <w:style w:type="paragraph" w:styleId="Plain"/>
    <w:style w:type="paragraph" w:styleId="Ruled">
      <w:pPr><w:pBdr><w:bottom w:val="single" w:sz="12" w:color="000000"/></w:pBdr></w:pPr>
    </w:style>)";

// A section of `heightTwips` with margins of `marginTwips` all round.
std::string sectPr(int heightTwips, int marginTwips) {
    const std::string m = std::to_string(marginTwips);
    return R"(<w:sectPr><w:pgSz w:w="11906" w:h=")" + std::to_string(heightTwips) +
           R"("/><w:pgMar w:top=")" + m + R"(" w:right=")" + m + R"(" w:bottom=")" + m +
           R"(" w:left=")" + m + R"(" w:header="360" w:footer="360" w:gutter="0"/></w:sectPr>)";
}

std::string para(const std::string& text, const std::string& pPr = "") {
    return "<w:p><w:pPr>" + pPr + "</w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

std::string render(const std::string& body) {
    const std::string bytes =
        test::DocxBuilder::withBody(body)
            .part("word/styles.xml", std::string("<w:styles ") + test::DocxBuilder::kNamespaces +
                                         ">" + kStyles + "</w:styles>")
            .bytes();
    MemorySource source(bytes.data(), bytes.size());
    const auto doc = docx::ParseWithPassword(source, static_cast<std::int64_t>(bytes.size()), "");
    return renderBytes(*doc);
}

struct Placed {
    int page = 0;
    test::PdfBox box;
};
std::map<std::string, Placed> place(const test::PdfReader& pdf) {
    std::map<std::string, Placed> out;
    for (int p = 1; p <= pdf.pageCount(); ++p)
        for (const auto& w : pdf.words(p)) out.emplace(w.Text, Placed{p, w.Box});
    return out;
}

TEST(ParagraphStyles, StyleIndentPlacesTheParagraph) {
    test::PdfReader pdf(render(para("Quoted", R"(<w:pStyle w:val="Quote"/>)") + para("Body") +
                               sectPr(16838, 1440)));
    const auto words = place(pdf);
    EXPECT_NEAR(words.at("Quoted").box.X, 144, 0.5);  // 72 pt margin + the style's 72 pt
    EXPECT_NEAR(words.at("Body").box.X, 72, 0.5);
}

// A page of 72 pt of text (5 lines of 13.2 pt) holding four lines: the heading fits as the
// fifth, its next paragraph does not. Keep-with-next from the style takes it along.
TEST(ParagraphStyles, KeepWithNextFromTheStyleMovesTheHeading) {
    struct Case {
        const char* style;
        int wantPage;
    };
    for (const Case c : {Case{"Heading1", 2}, Case{"Plain", 1}}) {
        SCOPED_TRACE(c.style);
        std::string body;
        for (int i = 0; i < 4; ++i) body += para("Filler" + std::to_string(i));
        body += para("Heading", std::string(R"(<w:pStyle w:val=")") + c.style + "\"/>");
        body += para("Next") + sectPr(2880, 720);
        test::PdfReader pdf(render(body));
        const auto words = place(pdf);
        EXPECT_EQ(words.at("Filler3").page, 1);
        EXPECT_EQ(words.at("Heading").page, c.wantPage);
        EXPECT_EQ(words.at("Next").page, 2);
    }
}

// Dark pixels in the band of rows [top, bottom) across the text column, at 72 dpi.
int darkRow(const test::PdfRaster& r, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 300; x < 500; ++x) n += r.at(x, y) != 0xFFFFFFu;
    return n;
}

// The style's bottom rule is drawn under its paragraph; a paragraph cancelling it with "nil"
// or "none" draws none, and an empty paragraph with such an edge is no horizontal rule.
TEST(ParagraphStyles, NilAndNoneEdgesDrawNothing) {
    struct Case {
        const char* name;
        std::string body;
        bool wantLine;
    };
    const std::string ruled = R"(<w:pStyle w:val="Ruled"/>)";
    const Case cases[] = {
        {"the style's edge", para("Short", ruled), true},
        {"nil over the style's edge",
         para("Short", ruled + R"(<w:pBdr><w:bottom w:val="nil"/></w:pBdr>)"), false},
        {"none over the style's edge",
         para("Short", ruled + R"(<w:pBdr><w:bottom w:val="none" w:sz="4"/></w:pBdr>)"), false},
        {"empty paragraph with a nil bottom",
         R"(<w:p><w:pPr><w:pBdr><w:bottom w:val="nil"/></w:pBdr></w:pPr></w:p>)", false},
        {"empty paragraph with a single bottom is a rule",
         R"(<w:p><w:pPr><w:pBdr><w:bottom w:val="single" w:sz="8"/></w:pBdr></w:pPr></w:p>)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PdfReader pdf(render(c.body + sectPr(16838, 1440)));
        const auto page = pdf.render(1);
        // Right of the short text: a rule lies 6 pt below the top (78), an edge under the
        // line (85.2); nothing else is drawn there.
        EXPECT_EQ(darkRow(page, 74, 100) > 0, c.wantLine);
    }
}

}  // namespace
}  // namespace tessaro::render
