// Tables drawn into the PDF and read back: reading order, column boxes, merges, repeated header
// rows, exact heights, widths, placement, floating tables, text direction, nesting, styles,
// spacing, rows taller than a page.
#include "render/table/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "render/table/table_fixture.h"

namespace tessaro::render {
namespace {

using namespace tabletest;

// A fixed-layout table whose columns are `cols` x `twips` wide.
std::string fixedTable(const std::string& rows, int cols, int twips, const std::string& extra = "") {
    return tbl(rows,
               "<w:tblW w:w=\"" + std::to_string(cols * twips) + "\" w:type=\"dxa\"/>"
               "<w:tblLayout w:type=\"fixed\"/>" + extra,
               std::vector<int>(static_cast<std::size_t>(cols), twips));
}

TEST(TableDrawing, CellsInReadingOrderRowByRow) {
    const auto out = renderBody(tbl(tr(tc(p("a1")) + tc(p("b1"))) + tr(tc(p("a2")) + tc(p("b2")))));
    test::PdfReader pdf(out.pdf);
    const std::string text = pdf.text(1);
    const auto a1 = text.find("a1"), b1 = text.find("b1"), a2 = text.find("a2"), b2 = text.find("b2");
    ASSERT_NE(b2, std::string::npos) << text;
    EXPECT_LT(a1, b1);
    EXPECT_LT(b1, a2);
    EXPECT_LT(a2, b2);
    EXPECT_NEAR(word(pdf, 1, "a1")->Box.Y, word(pdf, 1, "b1")->Box.Y, 0.5);
    EXPECT_GT(word(pdf, 1, "a2")->Box.Y, word(pdf, 1, "a1")->Box.Y + 10);
}

TEST(TableDrawing, GridCellTextsSitInsideTheirColumns) {
    std::string rows;
    for (int i = 0; i < 3; ++i) {
        std::string cells;
        for (int j = 0; j < 3; ++j) cells += tc(p("r" + std::to_string(i) + "c" + std::to_string(j)));
        rows += tr(cells);
    }
    test::PdfReader pdf(renderBody(fixedTable(rows, 3, 2000)).pdf);
    double lastY = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const auto w = word(pdf, 1, "r" + std::to_string(i) + "c" + std::to_string(j));
            ASSERT_TRUE(w) << i << j;
            EXPECT_GE(w->Box.X, kLeft + 100 * j + 4 - 0.5) << i << j;
            EXPECT_LE(w->Box.X + w->Box.W, kLeft + 100 * (j + 1)) << i << j;
            if (j == 0) {
                EXPECT_GT(w->Box.Y, lastY);
                lastY = w->Box.Y;
            }
        }
    }
}

TEST(TableDrawing, MergedCellsHaveNoInnerEdges) {
    // Row 0: "Span" over columns 0-1, "Tall" starting a vertical merge in column 2.
    // Row 1: "C" and "D" in columns 0 and 1, column 2 continuing the merge.
    const std::string rows =
        tr(tc(p("Span"), R"(<w:gridSpan w:val="2"/>)") + tc(p("Tall"), R"(<w:vMerge w:val="restart"/>)")) +
        tr(tc(p("C")) + tc(p("D")) + tc("<w:p/>", "<w:vMerge/>"));
    test::PdfReader pdf(renderBody(fixedTable(rows, 3, 2000, kAllBorders)).pdf);
    const auto span = word(pdf, 1, "Span"), c = word(pdf, 1, "C");
    ASSERT_TRUE(span && c);
    const auto raster = pdf.render(1, 144);
    const double rowTop0 = span->Box.Y, rowTop1 = c->Box.Y;
    const double between0 = span->Box.Y + span->Box.H + 1, between1 = c->Box.Y - 1;
    // No edge between the two columns that "Span" covers; one between "C" and "D".
    EXPECT_FALSE(inkIn(raster, 171, rowTop0, 173, rowTop0 + 8));
    EXPECT_TRUE(inkIn(raster, 171, rowTop1, 173, rowTop1 + 8));
    // No edge between the rows inside the vertical merge; one under "Span".
    EXPECT_FALSE(inkIn(raster, 300, between0, 340, between1));
    EXPECT_TRUE(inkIn(raster, 100, between0, 140, between1));
}

TEST(TableDrawing, HeaderRowsRepeatAfterAPageBreakButNotInAHeaderStory) {
    std::string rows = tr(tc(p("Head")), "<w:tblHeader/>");
    for (int i = 0; i < 60; ++i) rows += tr(tc(p("Row" + std::to_string(i))));
    std::string headerRows = tr(tc(p("HHead")), "<w:tblHeader/>");
    for (int i = 0; i < 70; ++i) headerRows += tr(tc(p("H" + std::to_string(i))));
    const std::string ns = test::DocxBuilder::kNamespaces;
    const std::string section =
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rH"/><w:pgSz w:w="12240" w:h="15840"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>)";
    const auto out = renderPackage(
        test::DocxBuilder::withBody(tbl(rows) + section)
            .part("word/header1.xml", "<w:hdr " + ns + ">" + tbl(headerRows) + "</w:hdr>")
            .rel("rH", test::relType("header"), "header1.xml"));
    test::PdfReader pdf(out.pdf);
    ASSERT_GE(pdf.pageCount(), 2);
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(count(pdf, page, "HHead"), 1);
        ASSERT_EQ(count(pdf, page, "Head"), 1);
        for (const auto& w : pdf.words(page)) {
            if (w.Text.rfind("Row", 0) == 0) {
                EXPECT_GT(w.Box.Y, word(pdf, page, "Head")->Box.Y);
            }
        }
    }
    EXPECT_TRUE(word(pdf, 2, "Row59") || word(pdf, pdf.pageCount(), "Row59"));
}

TEST(TableDrawing, AnExactHeightRowClipsItsContent) {
    const std::string cell = p("L1") + p("L2") + p("L3") + p("L4") + p("L5");
    const std::string body = tbl(tr(tc(cell), R"(<w:trHeight w:val="400" w:hRule="exact"/>)")) +
                             p("After", R"(<w:spacing w:before="2000"/>)");
    test::PdfReader pdf(renderBody(body).pdf);
    const auto after = word(pdf, 1, "After");
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->Box.Y, kTop + 20 + 100, 4);
    const auto raster = pdf.render(1, 144);
    EXPECT_TRUE(inkIn(raster, kLeft, kTop, kRight, kTop + 20));          // L1 is drawn
    EXPECT_FALSE(inkIn(raster, kLeft, kTop + 21, kRight, after->Box.Y - 2));  // L2 to L5 are not
}

TEST(TableDrawing, WidthsFollowContentPercentagesAndPlacement) {
    struct Case {
        const char* name;
        std::string body;
        const char* word;
        double x;  // expected left edge of the word
    };
    const std::string longWord = "Supercalifragilisticexpialidocious";
    const Case cases[] = {
        {"percentage width",
         tbl(tr(tc(p("one")) + tc(p("two"))), R"(<w:tblW w:w="2500" w:type="pct"/>)", {1000, 1000}),
         "two", kLeft + 117 + 4},
        {"centred", fixedTable(tr(tc(p("mid"))), 1, 4000, R"(<w:jc w:val="center"/>)"), "mid",
         kLeft + (468 - 200) / 2.0 + 4},
        {"right", fixedTable(tr(tc(p("end"))), 1, 4000, R"(<w:jc w:val="right"/>)"), "end",
         kRight - 200 + 4},
        {"indented", fixedTable(tr(tc(p("ind"))), 1, 4000, R"(<w:tblInd w:w="720" w:type="dxa"/>)"), "ind",
         kLeft + 36 + 4},
        {"cell spacing", fixedTable(tr(tc(p("s1")) + tc(p("s2"))), 2, 2000, R"(<w:tblCellSpacing w:w="200" w:type="dxa"/>)"),
         "s2", kLeft + 100 + 10 + 4},
        {"wBefore", fixedTable(tr(tc(p("wb")), R"(<w:wBefore w:w="400" w:type="dxa"/>)"), 1, 4000), "wb",
         kLeft + 20 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PdfReader pdf(renderBody(c.body).pdf);
        const auto w = word(pdf, 1, c.word);
        ASSERT_TRUE(w);
        EXPECT_NEAR(w->Box.X, c.x, 1);
    }
}

// Also when the word is written as two runs, as Word often splits a word, and the next column's
// text is long enough to leave the word's column no more than its least width: that is the
// width of the whole word, not of its longer piece.
TEST(TableDrawing, AutofitMakesRoomForALongWord) {
    const std::string word0 = "Supercalifragilisticexpialidocious";
    const std::string asRuns = "<w:p><w:r><w:t>" + word0.substr(0, 17) + "</w:t></w:r><w:r><w:t>" +
                               word0.substr(17) + "</w:t></w:r></w:p>";
    std::string longText = "short words here";
    for (int i = 0; i < 40; ++i) longText += " and more words";
    for (const std::string& cell : {p(word0), asRuns}) {
        test::PdfReader pdf(
            renderBody(tbl(tr(tc(cell) + tc(p(longText))), "", {1000, 8000})).pdf);
        const auto w = word(pdf, 1, word0);
        ASSERT_TRUE(w) << pdf.text(1);  // whole, on one line
        const auto next = word(pdf, 1, "short");
        ASSERT_TRUE(next);
        EXPECT_GT(next->Box.X, w->Box.X + w->Box.W);
        EXPECT_NEAR(next->Box.Y, w->Box.Y, 0.5);
    }
}

TEST(TableDrawing, AFloatingTableLetsTextWrapBesideIt) {
    std::string words;
    for (int i = 0; i < 120; ++i) words += "word" + std::to_string(i) + " ";
    const std::string table = fixedTable(tr(tc(p("F1") + p("F2") + p("F3") + p("F4"))), 1, 2000,
                                         R"(<w:tblpPr w:vertAnchor="margin" w:horzAnchor="margin" w:tblpXSpec="left" w:tblpYSpec="top"/>)");
    test::PdfReader pdf(renderBody(p("Before") + table + p(words)).pdf);
    const auto f1 = word(pdf, 1, "F1"), w0 = word(pdf, 1, "word0"), f4 = word(pdf, 1, "F4");
    ASSERT_TRUE(f1 && w0 && f4);
    EXPECT_NEAR(f1->Box.Y, kTop + 4, 2);  // at the top of the margin area, over "Before"
    EXPECT_GE(w0->Box.X, kLeft + 100 + 6 - 0.5);  // the text goes on beside the table
    EXPECT_LT(w0->Box.Y, f4->Box.Y);
    // Below the table the lines start at the margin again.
    bool back = false;
    for (const auto& w : pdf.words(1)) {
        if (w.Text.rfind("word", 0) == 0 && w.Box.Y > f4->Box.Y + 20 && w.Box.X < kLeft + 1) back = true;
    }
    EXPECT_TRUE(back);
}

// Where w:tblpPr puts a floating table: the first cell's text is 4 points in from the table's
// corner.
TEST(TableDrawing, FloatingTablesStandWhereTheirPositionSays) {
    struct Case {
        const char* name;
        std::string tblpPr;
        double x, y;  // the table's top-left corner
    };
    const Case cases[] = {
        {"page offsets", R"(w:horzAnchor="page" w:vertAnchor="page" w:tblpX="2880" w:tblpY="4320")", 144, 216},
        {"margin offsets", R"(w:horzAnchor="margin" w:vertAnchor="margin" w:tblpX="1440" w:tblpY="1440")", 144, 144},
        {"below the anchor paragraph", R"(w:horzAnchor="text" w:vertAnchor="text" w:tblpY="400")", kLeft, kTop + 20},
        {"centred on the page", R"(w:horzAnchor="page" w:tblpXSpec="center" w:vertAnchor="page" w:tblpYSpec="top")",
         (612 - 200) / 2.0, kTop},
        {"right of the margin", R"(w:horzAnchor="margin" w:tblpXSpec="right" w:vertAnchor="margin" w:tblpY="2000")",
         kRight - 200, kTop + 100},
        // In the bottom margin, where a footer's table stands: kept there, on its page.
        {"in the bottom margin", R"(w:horzAnchor="page" w:vertAnchor="page" w:tblpX="1440" w:tblpY="14800")", kLeft, 740},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string table = fixedTable(tr(tc(p("Cell"))), 1, 4000, "<w:tblpPr " + c.tblpPr + "/>");
        test::PdfReader pdf(renderBody(table + p("After")).pdf);
        const auto w = word(pdf, 1, "Cell");
        ASSERT_TRUE(w) << pdf.text(1);
        EXPECT_NEAR(w->Box.X, c.x + 4, 1);
        EXPECT_NEAR(w->Box.Y, c.y + 4, 2);
    }
}

// Two tables anchored at the same paragraph, one at each side, stand side by side; the text
// that follows keeps off both.
TEST(TableDrawing, FloatingTablesSideBySide) {
    auto floating = [](const std::string& text, const char* side, int rows) {
        std::string xml;
        for (int i = 0; i < rows; ++i) xml += tr(tc(p(text + std::to_string(i))));
        return fixedTable(xml, 1, 3000,
                          std::string(R"(<w:tblpPr w:vertAnchor="text" w:horzAnchor="margin" w:tblpXSpec=")") +
                              side + R"(" w:tblpY="1"/>)");
    };
    test::PdfReader pdf(renderBody(p("Before") + floating("L", "left", 3) + floating("R", "right", 2) +
                                   p("After"))
                            .pdf);
    const auto l0 = word(pdf, 1, "L0"), l2 = word(pdf, 1, "L2"), r0 = word(pdf, 1, "R0");
    const auto after = word(pdf, 1, "After"), before = word(pdf, 1, "Before");
    ASSERT_TRUE(l0 && l2 && r0 && after && before) << pdf.text(1);
    EXPECT_NEAR(l0->Box.Y, r0->Box.Y, 0.5);
    EXPECT_GT(l0->Box.Y, before->Box.Y + 5);
    EXPECT_NEAR(l0->Box.X, kLeft + 4, 1);
    EXPECT_NEAR(r0->Box.X, kRight - 150 + 4, 1);
    EXPECT_GT(after->Box.Y, l2->Box.Y + l2->Box.H);  // below the taller of the two
}

// A table floating at the bottom of the page stays there, on the page of its anchor, and the
// text that follows fills the page above it before going on to the next page.
TEST(TableDrawing, AFloatingTableAtThePageBottomStaysUnderTheText) {
    struct Case {
        const char* name;
        int linesBefore;
        std::string tblpPr;
        int tablePage;
    };
    const Case cases[] = {
        {"page anchor", 1, R"(w:vertAnchor="page" w:horzAnchor="margin" w:tblpYSpec="bottom")", 1},
        {"margin anchor, centred", 1, R"(w:horzAnchor="margin" w:tblpXSpec="center" w:tblpYSpec="bottom")", 1},
        // The text before already reaches down where the table goes: both go to the next page.
        {"text before in its place", 48, R"(w:vertAnchor="page" w:tblpYSpec="bottom")", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        for (int i = 0; i < c.linesBefore; ++i) body += p("Lead" + std::to_string(i));
        std::string rows;
        for (int i = 0; i < 3; ++i) rows += tr(tc(p("Foot" + std::to_string(i))));
        body += fixedTable(rows, 1, 9360, kAllBorders + ("<w:tblpPr " + c.tblpPr + "/>"));
        // Paragraphs of several lines: a line filled before it reaches the table goes below it.
        std::string filler;
        for (int i = 0; i < 30; ++i) filler += " lorem";
        for (int i = 0; i < 30; ++i) body += p("Text" + std::to_string(i) + filler);
        test::PdfReader pdf(renderBody(body).pdf);
        const auto top = word(pdf, c.tablePage, "Foot0"), bottom = word(pdf, c.tablePage, "Foot2");
        ASSERT_TRUE(top && bottom) << pdf.text(c.tablePage);
        EXPECT_LE(bottom->Box.Y + bottom->Box.H, kBottom);
        EXPECT_GT(bottom->Box.Y + bottom->Box.H, kBottom - 20);
        // Every line of text stays above the table, and the text runs on, in order, to the end.
        int next = 0;
        for (int page = 1; page <= pdf.pageCount(); ++page) {
            for (const auto& w : pdf.words(page)) {
                if (page == c.tablePage && w.Text.rfind("Foot", 0) != 0) {
                    EXPECT_LT(w.Box.Y + w.Box.H, top->Box.Y - 4) << w.Text;
                }
                if (w.Text == "Text" + std::to_string(next)) ++next;
            }
        }
        EXPECT_EQ(next, 30);
        EXPECT_TRUE(word(pdf, c.tablePage, "Text0"));
        EXPECT_EQ(count(pdf, c.tablePage + 1, "Foot0"), 0);
    }
}

// A table written without a grid is as wide as its preferred width, or its cells' widths, and
// keeps all four outer edges.
TEST(TableDrawing, AGridlessTableTakesItsWidthAndKeepsItsEdges) {
    struct Case {
        const char* name;
        std::string tblW, tcW;
        double right;  // the table's right edge
    };
    const Case cases[] = {
        {"table width in twips", R"(<w:tblW w:w="6000" w:type="dxa"/>)", "", kLeft + 300},
        {"cells' widths", R"(<w:tblW w:w="0" w:type="auto"/>)", R"(<w:tcW w:w="2000" w:type="dxa"/>)", kLeft + 200},
        {"table width over the cells'", R"(<w:tblW w:w="6000" w:type="dxa"/>)", R"(<w:tcW w:w="1000" w:type="dxa"/>)",
         kLeft + 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts of the same width, so that the columns come out equal.
        const std::string table = tbl(tr(tc(p("c1"), c.tcW) + tc(p("c2"), c.tcW)), c.tblW + kAllBorders);
        test::PdfReader pdf(renderBody(table + p("After")).pdf);
        const auto one = word(pdf, 1, "c1"), two = word(pdf, 1, "c2"), after = word(pdf, 1, "After");
        ASSERT_TRUE(one && two && after);
        EXPECT_NEAR(two->Box.X, (kLeft + c.right) / 2 + 4, 1);
        const auto raster = pdf.render(1, 144);
        const double mid = one->Box.Y + one->Box.H / 2, bottom = after->Box.Y - 1;
        EXPECT_TRUE(inkIn(raster, kLeft - 1, mid, kLeft + 1, mid)) << "left";
        EXPECT_TRUE(inkIn(raster, c.right - 1, mid, c.right + 1, mid)) << "right";
        EXPECT_FALSE(inkIn(raster, c.right + 3, kTop - 2, kRight + 10, bottom)) << "nothing beyond";
        EXPECT_TRUE(inkIn(raster, c.right - 20, kTop - 1, c.right - 10, kTop + 1)) << "top";
        EXPECT_TRUE(inkIn(raster, c.right - 20, one->Box.Y + one->Box.H, c.right - 10, bottom)) << "bottom";
    }
}

TEST(TableDrawing, RotatedCellTextReadsTheRightWay) {
    const std::string rows =
        tr(tc(p("Upward"), R"(<w:textDirection w:val="btLr"/>)") +
               tc(p("Downward"), R"(<w:textDirection w:val="tbRl"/>)"),
           R"(<w:trHeight w:val="2000" w:hRule="exact"/>)");
    test::PdfReader pdf(renderBody(fixedTable(rows, 2, 2000)).pdf);
    struct Case {
        const char* word;
        double left;
        int direction;  // -1: each glyph above the one before (bottom to top); +1: below
    };
    for (const Case& c : {Case{"Upward", kLeft, -1}, Case{"Downward", kLeft + 100, 1}}) {
        SCOPED_TRACE(c.word);
        const auto w = word(pdf, 1, c.word);
        ASSERT_TRUE(w) << pdf.text(1);
        ASSERT_GE(w->Glyphs.size(), 2u);
        for (std::size_t i = 1; i < w->Glyphs.size(); ++i)
            EXPECT_EQ((w->Glyphs[i].Y - w->Glyphs[i - 1].Y) * c.direction > 0, true) << i;
        // Inside the cell box.
        EXPECT_GE(w->Box.X, c.left);
        EXPECT_LE(w->Box.X + w->Box.W, c.left + 100);
        EXPECT_GE(w->Box.Y, kTop);
        EXPECT_LE(w->Box.Y + w->Box.H, kTop + 100);
    }
}

TEST(TableDrawing, NestedTableInsideItsCell) {
    const std::string inner = tbl(tr(tc(p("in1")) + tc(p("in2"))));
    test::PdfReader pdf(renderBody(fixedTable(tr(tc(inner + p("below")) + tc(p("right"))), 2, 4000)).pdf);
    const auto in1 = word(pdf, 1, "in1"), in2 = word(pdf, 1, "in2"), below = word(pdf, 1, "below");
    ASSERT_TRUE(in1 && in2 && below);
    EXPECT_GE(in1->Box.X, kLeft + 4);
    EXPECT_LE(in2->Box.X + in2->Box.W, kLeft + 200);
    EXPECT_GT(in2->Box.X, in1->Box.X + 20);
    EXPECT_NEAR(in1->Box.Y, in2->Box.Y, 0.5);
    EXPECT_GT(below->Box.Y, in1->Box.Y + 10);
}

// Banding stripes the body: the rows after the header rows (the first row and the repeated
// header rows that follow it, when the look turns the first row on) and before a last row the
// look sets apart. Formats the style does not have add nothing: no bold of their own.
TEST(TableDrawing, BandedStylesStripeTheBodyRowsOnly) {
    const std::string styles =
        R"(<w:style w:type="table" w:styleId="Band1">)"
        R"(<w:tblStylePr w:type="firstRow"><w:tcPr><w:tcBorders><w:bottom w:val="single" w:sz="8"/></w:tcBorders></w:tcPr></w:tblStylePr>)"
        R"(<w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="FF0000"/></w:tcPr></w:tblStylePr>)"
        R"(</w:style>)"
        R"(<w:style w:type="table" w:styleId="Band2">)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr>)"
        R"(<w:tblStylePr w:type="band2Horz"><w:tcPr><w:shd w:val="clear" w:fill="FF0000"/></w:tcPr></w:tblStylePr>)"
        R"(</w:style>)"
        R"(<w:style w:type="table" w:styleId="Pairs"><w:tblPr><w:tblStyleRowBandSize w:val="2"/></w:tblPr>)"
        R"(<w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="FF0000"/></w:tcPr></w:tblStylePr>)"
        R"(</w:style>)";
    struct Case {
        const char* name;
        const char* style;
        std::string look;
        int headerRows;     // leading rows marked w:tblHeader
        const char* shaded;  // per row of five, 1 where the row is shaded
        const char* bold;    // per row, 1 where its text is bold
    };
    const Case cases[] = {
        {"header by attributes", "Band1", R"(w:firstRow="1" w:firstColumn="1" w:noVBand="1")", 0, "01010", "00000"},
        {"header by the hexadecimal value", "Band1", R"(w:val="04A0")", 0, "01010", "00000"},
        {"no header", "Band1", R"(w:val="0000")", 0, "10101", "00000"},
        {"last row set apart", "Band1", R"(w:val="0040")", 0, "10100", "00000"},
        {"repeated header rows", "Band1", R"(w:firstRow="1")", 2, "00101", "00000"},
        {"second band shaded, bold header", "Band2", R"(w:val="0420")", 0, "00101", "10000"},
        {"bands of two rows from the style", "Pairs", R"(w:val="0020")", 0, "01100", "00000"},
        {"no bands", "Band1", R"(w:val="0220")", 0, "00000", "00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same words in every row, so that their ink tells bold from regular.
        std::string rows;
        for (int i = 0; i < 5; ++i) rows += tr(tc(p("Cell")) + tc(p("Cell")), i < c.headerRows ? "<w:tblHeader/>" : "");
        const auto out = renderBody(
            tbl(rows, std::string(R"(<w:tblStyle w:val=")") + c.style + R"("/><w:tblLook )" + c.look + "/>",
                {4000, 4000}),
            styles);
        test::PdfReader pdf(out.pdf);
        const auto raster = pdf.render(1, 144);
        std::vector<test::PdfWord> cells;  // two per row, in reading order
        for (const auto& w : pdf.words(1)) {
            if (w.Text == "Cell") cells.push_back(w);
        }
        ASSERT_EQ(cells.size(), 10u) << pdf.text(1);
        auto ink = [&raster](const test::PdfBox& b) {
            int n = 0;
            for (int y = static_cast<int>(b.Y * 2); y <= static_cast<int>((b.Y + b.H) * 2); ++y) {
                for (int x = static_cast<int>(b.X * 2); x <= static_cast<int>((b.X + b.W + 1) * 2); ++x) {
                    const unsigned px = raster.at(x, y);
                    n += ((px >> 16) & 0xff) < 128 && ((px >> 8) & 0xff) < 128 && (px & 0xff) < 128;
                }
            }
            return n;
        };
        int plain = std::numeric_limits<int>::max();
        for (const auto& w : cells) plain = std::min(plain, ink(w.Box));
        std::string shaded, bold;
        for (std::size_t i = 0; i < 5; ++i) {
            const test::PdfBox& a = cells[2 * i].Box;
            // Right of the words, inside each of the two cells.
            const int y = static_cast<int>((a.Y + 4) * 2);
            const bool first = raster.at(static_cast<int>((kLeft + 150) * 2), y) == 0xFF0000u;
            EXPECT_EQ(first, raster.at(static_cast<int>((kLeft + 350) * 2), y) == 0xFF0000u) << i;
            shaded += first ? '1' : '0';
            // A synthetic bold copy, 0.3 points over, adds a fifth to the ink at least.
            const bool heavy = ink(a) > plain * 1.2, heavyToo = ink(cells[2 * i + 1].Box) > plain * 1.2;
            EXPECT_EQ(heavy, heavyToo) << i;
            bold += heavy ? '1' : '0';
        }
        EXPECT_EQ(shaded, c.shaded);
        EXPECT_EQ(bold, c.bold);
    }
}

// A complex field with a stale stored result.
std::string field(const std::string& instr) {
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> )" +
           instr + R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
           R"(<w:r><w:t>99</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// Cells are measured for their column widths, their rows' heights and a floating table's place
// before they are drawn; the numbers fields count while measured are counted again when drawn.
TEST(TableDrawing, FieldsInCellsCountOnce) {
    const std::string fig = "<w:p><w:r><w:t xml:space=\"preserve\">Fig </w:t></w:r>" + field("SEQ Fig") +
                            "<w:r><w:t xml:space=\"preserve\"> N</w:t></w:r>" + field("AUTONUM") + "</w:p>";
    const std::string three = tr(tc(fig) + tc(fig) + tc(fig));
    struct Case {
        const char* name;
        std::string table;
    };
    const Case cases[] = {
        {"a row of three cells", tbl(three)},
        {"three rows", tbl(tr(tc(fig)) + tr(tc(fig)) + tr(tc(fig)))},
        {"a nested table", tbl(tr(tc(tbl(three) + "<w:p/>")))},
        {"a floating table", tbl(three, R"(<w:tblpPr w:vertAnchor="text" w:tblpY="200"/>)")},
        {"a vertical merge", tbl(tr(tc(fig, R"(<w:vMerge w:val="restart"/>)") + tc(fig)) +
                                 tr(tc("<w:p/>", "<w:vMerge/>") + tc(fig)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PdfReader pdf(renderBody(c.table + fig).pdf);
        std::vector<std::string> words;
        for (const auto& w : pdf.words(1)) words.push_back(w.Text);
        std::vector<std::string> seq, autoNum;
        for (std::size_t i = 0; i + 2 < words.size(); ++i) {
            if (words[i] != "Fig") continue;
            seq.push_back(words[i + 1]);
            autoNum.push_back(words[i + 2]);
        }
        std::sort(seq.begin(), seq.end());
        std::sort(autoNum.begin(), autoNum.end());
        EXPECT_EQ(seq, (std::vector<std::string>{"1", "2", "3", "4"})) << pdf.text(1);
        EXPECT_EQ(autoNum, (std::vector<std::string>{"N1", "N2", "N3", "N4"})) << pdf.text(1);
    }
}

TEST(TableDrawing, RightToLeftTableShowsCellsInReverse) {
    const auto out = renderBody(fixedTable(tr(tc(p("first")) + tc(p("second"))), 2, 2000, "<w:bidiVisual/>"));
    test::PdfReader pdf(out.pdf);
    const auto first = word(pdf, 1, "first"), second = word(pdf, 1, "second");
    ASSERT_TRUE(first && second);
    EXPECT_GT(first->Box.X, second->Box.X);
    const auto& row = *std::get<model::Table>(*out.doc->Body.at(0)).Rows.at(0);
    EXPECT_EQ(std::get<model::Paragraph>(*row.Cells.at(0)->Blocks.at(0)).Runs.at(0).Text, "first");
}

TEST(TableDrawing, CellsWhoseSpansReachPastTheCellCountAreDrawn) {
    // Two cells per row, but three grid columns between them: every cell is drawn, the
    // spanning ones over two columns.
    const std::string rows = tr(tc(p("a0"), R"(<w:gridSpan w:val="2"/>)") + tc(p("b0"))) +
                             tr(tc(p("a1")) + tc(p("b1"), R"(<w:gridSpan w:val="2"/>)"));
    test::PdfReader pdf(renderBody(tbl(rows, R"(<w:tblW w:w="6000" w:type="dxa"/>)")).pdf);
    const auto b0 = word(pdf, 1, "b0"), b1 = word(pdf, 1, "b1"), a1 = word(pdf, 1, "a1");
    ASSERT_TRUE(b0 && b1 && a1) << pdf.text(1);
    EXPECT_GT(b0->Box.X, b1->Box.X + 20);
    EXPECT_GT(b1->Box.X, a1->Box.X + 20);
}

TEST(TableDrawing, AHugeSpanReachesTheTablesEdge) {
    const std::string rows = tr(tc(p("Wide"), R"(<w:gridSpan w:val="2147483647"/>)")) +
                             tr(tc(p("a")) + tc(p("b")) + tc(p("c")));
    test::PdfReader pdf(renderBody(fixedTable(rows, 3, 2000, kAllBorders)).pdf);
    const auto wide = word(pdf, 1, "Wide");
    ASSERT_TRUE(wide);
    const auto raster = pdf.render(1, 144);
    EXPECT_TRUE(inkIn(raster, kLeft + 299, wide->Box.Y, kLeft + 301, wide->Box.Y + 6));
    EXPECT_FALSE(inkIn(raster, kLeft + 99, wide->Box.Y, kLeft + 101, wide->Box.Y + 6));
}

TEST(TableDrawing, ARowTallerThanAPageRunsOnOverThePages) {
    std::string tall, shortCell;
    for (int i = 0; i < 130; ++i) tall += p("T" + std::to_string(i));
    for (int i = 0; i < 5; ++i) shortCell += p("S" + std::to_string(i));
    const auto out = renderBody(p("Intro") + fixedTable(tr(tc(tall) + tc(shortCell)), 2, 4000, kAllBorders) + p("Outro"));
    test::PdfReader pdf(out.pdf);
    ASSERT_GE(pdf.pageCount(), 3);
    // Every line once, in order, and none past the bottom margin.
    int next = 0, outroPage = 0;
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        for (const auto& w : pdf.words(page)) {
            EXPECT_LE(w.Box.Y + w.Box.H, kBottom + 1) << w.Text;
            if (w.Text == "T" + std::to_string(next)) ++next;
            if (w.Text == "Outro") outroPage = page;
        }
    }
    EXPECT_EQ(next, 130);
    EXPECT_EQ(outroPage, pdf.pageCount());
    // The short cell stays beside the start of the long one, on the first page.
    const auto s0 = word(pdf, 1, "S0"), t0 = word(pdf, 1, "T0");
    ASSERT_TRUE(s0 && t0);
    EXPECT_NEAR(s0->Box.Y, t0->Box.Y, 0.5);
    // The side edges run down every page the row covers.
    const auto raster = pdf.render(2, 144);
    EXPECT_TRUE(inkIn(raster, kLeft - 1, 300, kLeft + 1, 400));
}

TEST(TableDrawing, TablesInNotesAreDrawn) {
    const std::string ns = test::DocxBuilder::kNamespaces;
    const std::string notes = "<w:footnotes " + ns + "><w:footnote w:id=\"1\">" +
                              tbl(tr(tc(p("NoteCellA")) + tc(p("NoteCellB")))) +
                              "</w:footnote></w:footnotes>";
    const auto out = renderPackage(test::DocxBuilder::withBody(
                                       R"(<w:p><w:r><w:t>Body</w:t></w:r><w:r><w:footnoteReference w:id="1"/></w:r></w:p>)" +
                                       std::string(kLetterSection))
                                       .part("word/footnotes.xml", notes));
    test::PdfReader pdf(out.pdf);
    const auto a = word(pdf, 1, "NoteCellA"), b = word(pdf, 1, "NoteCellB");
    ASSERT_TRUE(a && b) << pdf.text(1);
    EXPECT_NEAR(a->Box.Y, b->Box.Y, 0.5);
    EXPECT_GT(a->Box.Y, word(pdf, 1, "Body")->Box.Y + 100);
}

TEST(TableDrawing, DeeplyNestedTablesKeepTheirText) {
    std::string xml = p("Deepest");
    for (int i = 0; i < 70; ++i) xml = tbl(tr(tc(xml)));
    test::PdfReader pdf(renderBody(xml).pdf);
    EXPECT_NE(pdf.text(1).find("Deepest"), std::string::npos);
}

}  // namespace
}  // namespace tessaro::render

namespace tessaro::render {
namespace {

using namespace tabletest;

// Lengths and counts from the document as large as they can be written: the table still
// converts, fast, and its text stays on the page.
TEST(TableDrawing, ExtremeLengthsStayOnThePage) {
    const std::string big = "9223372036854775807";
    const std::string dashed =
        R"(<w:tblBorders><w:top w:val="dashed"/><w:left w:val="dotted"/><w:bottom w:val="dashed"/>)"
        R"(<w:right w:val="dotted"/><w:insideH w:val="dashed"/><w:insideV w:val="dotted"/></w:tblBorders>)";
    struct Case {
        const char* name;
        std::string tblPr, grid, trPr, tcPr;
    };
    const Case cases[] = {
        {"fixed grid", R"(<w:tblLayout w:type="fixed"/>)" + dashed, "<w:gridCol w:w=\"" + big + "\"/><w:gridCol w:w=\"" + big + "\"/>", "", ""},
        {"indent", "<w:tblInd w:w=\"" + big + "\"/>" + dashed, "", "", ""},
        {"negative indent", "<w:tblInd w:w=\"-" + big + "\"/>" + dashed, "", "", ""},
        {"spacing", "<w:tblCellSpacing w:w=\"" + big + "\"/>" + dashed, "", "", ""},
        {"margins", dashed, "", "", "<w:tcMar><w:left w:w=\"" + big + "\"/><w:top w:w=\"" + big + "\"/></w:tcMar>"},
        {"floating", "<w:tblpPr w:tblpX=\"" + big + "\" w:tblpY=\"" + big + "\"/>" + dashed, "", "", ""},
        {"exact height", dashed, "", "<w:trHeight w:val=\"" + big + "\" w:hRule=\"exact\"/>", ""},
        {"least height", dashed, "", "<w:trHeight w:val=\"" + big + "\"/>", ""},
        {"width before", dashed, "", "<w:wBefore w:w=\"" + big + "\"/><w:gridBefore w:val=\"" + big + "\"/>", ""},
        {"percentage", "<w:tblW w:w=\"" + big + "\" w:type=\"pct\"/>" + dashed, "", "", "<w:tcW w:w=\"" + big + "\" w:type=\"pct\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string grid = c.grid.empty() ? "" : "<w:tblGrid>" + c.grid + "</w:tblGrid>";
        const std::string body = "<w:tbl><w:tblPr>" + c.tblPr + "</w:tblPr>" + grid +
                                 tr(tc(p("Alpha"), c.tcPr) + tc(p("Beta")), c.trPr) + "</w:tbl>" + p("After");
        test::PdfReader pdf(renderBody(body).pdf);
        EXPECT_LE(pdf.pageCount(), 3);
        bool after = false;
        for (int page = 1; page <= pdf.pageCount(); ++page) after = after || word(pdf, page, "After");
        EXPECT_TRUE(after);
    }
}

}  // namespace
}  // namespace tessaro::render
