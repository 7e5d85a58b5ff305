// Page borders: the rectangle, the margins they push inward, the art glyphs, and borders read
// back from rendered packages.
#include "render/flow/page_borders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/render_harness.h"
#include "support/pdf_content.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// An edge whose style is named as the package names it.
model::BorderEdge edge(const std::string& style, double sz, const std::string& colour = "",
                       const std::string& art = "") {
    return {model::fromXmlGiven(style, model::BorderStyle::Other), sz, colour, art};
}

model::PageBorders box(const model::BorderEdge& e, double offset, bool fromText = false) {
    model::PageBorders b;
    b.Top = b.Bottom = b.Left = b.Right = e;
    b.OffsetTopPt = b.OffsetBottomPt = b.OffsetLeftPt = b.OffsetRightPt = offset;
    b.OffsetFromText = fromText;
    return b;
}

TEST(PageBorders, RectangleAndMargins) {
    Harness h;  // 612 x 792, margins 72
    const auto single = edge("single", 1);
    const struct {
        model::PageBorders borders;
        double left, top, right, bottom;
    } rects[] = {
        {box(single, 0), 24, 24, 588, 768},
        {box(single, 4, true), 68, 68, 544, 724},
        {box(single, 90, true), 1, 1, 611, 791},
    };
    for (const auto& c : rects) {
        const pageBorderBox b = pageBorderRect(*h.r, c.borders);
        EXPECT_EQ(b.left, c.left);
        EXPECT_EQ(b.top, c.top);
        EXPECT_EQ(b.right, c.right);
        EXPECT_EQ(b.bottom, c.bottom);
    }

    const struct {
        model::PageBorders borders;
        double margin;  // every margin was 20 before
        double wantTop, wantLeft;
    } margins[] = {
        {[] {
             model::PageBorders b;
             b.Top = edge("single", 1);
             b.OffsetTopPt = 24;
             return b;
         }(),
         20, 29, 20},
        {box(single, 24), 72, 72, 72},  // wide margins stay
        {box(single, 24, true), 20, 20, 20},  // measured from the text: nothing moves
        {box(edge("", 0, "FF0000"), 0), 20, 28, 28},  // a colour alone makes an edge
        {model::PageBorders{}, 20, 20, 20},
    };
    for (const auto& c : margins) {
        h.r->page.marT = h.r->page.marL = h.r->page.marR = h.r->page.marB = c.margin;
        h.r->page.contentW = 612 - 2 * c.margin;
        applyPageBorderMargins(*h.r, c.borders);
        EXPECT_EQ(h.r->page.marT, c.wantTop);
        EXPECT_EQ(h.r->page.marL, c.wantLeft);
        EXPECT_EQ(h.r->page.contentW, 612 - h.r->page.marL - h.r->page.marR);
    }
}

TEST(PageBorders, ArtGlyphs) {
    const struct {
        const char* art;
        const char* glyph;
        const char* colour;
    } cases[] = {
        {"hearts", "\u2665", "C00000"},      {"sun", "\u263C", "FFC000"},
        {"basicThinLines", "\u2500", "000000"}, {"creaturesButterfly", "\u2698", "C00060"},
        {"Hearts", "\u25A0", "808080"},      {"mapleMuffins", "\u25A0", "808080"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const artGlyph g = artBorderGlyph(c.art);
        EXPECT_EQ(g.glyph, c.glyph) << c.art;
        EXPECT_EQ(g.colour, c.colour) << c.art;
    }
}

// A document of `pages` pages whose section carries `pgBorders`.
std::string borderedBody(const std::string& pgBorders, int pages) {
    std::string body;
    for (int i = 0; i < pages; ++i) {
        body += std::string("<w:p>") + (i > 0 ? "<w:pPr><w:pageBreakBefore/></w:pPr>" : "") +
                "<w:r><w:t>Page " + std::to_string(i + 1) + "</w:t></w:r></w:p>";
    }
    return body +
           R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/><w:pgMar w:top="1440" w:right="1440" )"
           R"(w:bottom="1440" w:left="1440"/>)" +
           pgBorders + "</w:sectPr>";
}

// The stroked straight segments of the page in colour `rgb`.
std::vector<test::PdfBox> segments(const test::PdfReader& pdf, int page, unsigned rgb) {
    std::vector<test::PdfBox> out;
    for (const auto& p : test::pageDrawing(pdf, page).Paths) {
        if (p.stroked() && p.StrokeRgb == rgb) out.push_back(p.bounds());
    }
    return out;
}

bool hasSegment(const std::vector<test::PdfBox>& segs, double x0, double y0, double x1, double y1) {
    for (const auto& s : segs) {
        if (std::abs(s.X - x0) < 0.5 && std::abs(s.Y - y0) < 0.5 &&
            std::abs(s.X + s.W - x1) < 0.5 && std::abs(s.Y + s.H - y1) < 0.5) {
            return true;
        }
    }
    return false;
}

TEST(PageBordersInPdf, BoxOnEveryPageAndDisplayRules) {
    const std::string edges =
        R"(<w:top w:val="single" w:sz="8" w:space="24" w:color="00FF00"/>)"
        R"(<w:left w:val="single" w:sz="8" w:space="24" w:color="00FF00"/>)"
        R"(<w:bottom w:val="single" w:sz="8" w:space="24" w:color="00FF00"/>)"
        R"(<w:right w:val="single" w:sz="8" w:space="24" w:color="00FF00"/>)";
    const struct {
        const char* display;
        std::vector<bool> shown;  // per page of three
    } cases[] = {
        {"", {true, true, true}},
        {R"( w:display="allPages")", {true, true, true}},
        {R"( w:display="firstPage")", {true, false, false}},
        {R"( w:display="notFirstPage")", {false, true, true}},
        {R"( w:display="lastPage")", {false, false, true}},
        {R"( w:display="notLastPage")", {true, true, false}},
    };
    for (const auto& c : cases) {
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(borderedBody(
            std::string(R"(<w:pgBorders w:offsetFrom="page")") + c.display + ">" + edges +
                "</w:pgBorders>",
            3))));
        ASSERT_EQ(pdf.pageCount(), 3);
        for (int page = 1; page <= 3; ++page) {
            const auto segs = segments(pdf, page, 0x00FF00);
            const bool all = hasSegment(segs, 24, 24, 588, 24) &&
                             hasSegment(segs, 24, 768, 588, 768) &&
                             hasSegment(segs, 24, 24, 24, 768) &&
                             hasSegment(segs, 588, 24, 588, 768);
            EXPECT_EQ(all, c.shown[page - 1]) << c.display << " page " << page;
            EXPECT_EQ(segs.empty(), !c.shown[page - 1]) << c.display << " page " << page;
        }
    }
}

// An art border draws rows of its glyph along its edges, whether the art is named in "val" (as
// Word writes it) or in an "art" attribute; the glyphs are drawn as outlines, so the page's
// text holds none of them.
TEST(PageBordersInPdf, ArtBorderDrawsGlyphRows) {
    const struct {
        const char* edges;
        const char* glyph;
        unsigned colour;  // "auto": the art's own colour
    } cases[] = {
        {R"(<w:top w:val="hearts" w:art="hearts" w:sz="20" w:space="24"/>)"
         R"(<w:left w:val="hearts" w:art="hearts" w:sz="20" w:space="24"/>)",
         "\u2665", 0xC00000},
        {R"(<w:top w:val="apples" w:sz="20" w:space="24" w:color="auto"/>)"
         R"(<w:left w:val="apples" w:sz="20" w:space="24" w:color="auto"/>)",
         "\u2618", 0xC00000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.glyph);
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(borderedBody(
            std::string(R"(<w:pgBorders w:offsetFrom="page">)") + c.edges + "</w:pgBorders>",
            1))));
        int top = 0, left = 0;
        for (const auto& p : test::pageDrawing(pdf, 1).Paths) {
            if (!p.filled() || p.FillRgb != c.colour) continue;
            const test::PdfBox g = p.bounds();
            if (std::abs(g.Y + g.H / 2 - 24) < 12 && g.X > 30) ++top;
            if (std::abs(g.X + g.W / 2 - 24) < 12 && g.Y > 30) ++left;
        }
        // 20-point glyphs every 19 points: (588 - 5 - 24) / 19 + 1 along the top, and the left
        // edge from 24 down to 758.
        EXPECT_GE(top, 25);
        EXPECT_GE(left, 35);
        EXPECT_EQ(pdf.text(1).find(c.glyph), std::string::npos);
        EXPECT_NE(pdf.text(1).find("Page 1"), std::string::npos);
        // No plain line stands in for the art.
        for (const auto& seg : segments(pdf, 1, 0x000000)) EXPECT_LT(std::max(seg.W, seg.H), 50);
    }
}

}  // namespace
}  // namespace tessaro::render
