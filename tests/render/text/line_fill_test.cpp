// Measuring fills lines with the same filler as drawing: a paragraph's measured height is the
// height it is drawn with, a table row holds exactly what its cell draws, and keep-with-next
// moves a heading exactly when the next paragraph's drawn height does not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/layout.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/render_harness.h"
#include "support/wml_text.h"

namespace tessaro::render {
namespace {

using fixture::Harness;

// US Letter with one-inch margins, as the harness lays pages out.
const std::string kSection =
    R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440"/></w:sectPr>)";

std::unique_ptr<model::Document> parse(const std::string& body) {
    const std::string bytes = test::DocxBuilder::withBody(body + kSection).bytes();
    MemorySource src(bytes.data(), bytes.size());
    return docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
}

using test::wml::para;
using test::wml::run;
using test::wml::words;

const std::string kBreak = "<w:r><w:br/></w:r>";

const std::string kSquare = "<wp:wrapSquare wrapText=\"bothSides\"/>";

// A run holding a blue rectangle w x h points anchored at the top of its paragraph, at the
// `align` side of the column ("left", "right", "center"), the text wrapped as `wrap` says.
std::string floatingBox(double w, double h, const std::string& align,
                        const std::string& wrap = kSquare) {
    const auto emu = [](double pt) { return std::to_string(std::lround(pt * 12700)); };
    return "<w:r><w:drawing><wp:anchor simplePos=\"0\" behindDoc=\"0\">"
           "<wp:simplePos x=\"0\" y=\"0\"/>"
           "<wp:positionH relativeFrom=\"column\"><wp:align>" + align + "</wp:align>"
           "</wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0"
           "</wp:posOffset></wp:positionV><wp:extent cx=\"" + emu(w) + "\" cy=\"" + emu(h) +
           "\"/>" + wrap + "<wp:docPr id=\"1\" name=\"box\"/><a:graphic><a:graphicData>"
           "<wps:wsp><wps:spPr><a:prstGeom prst=\"rect\"/><a:solidFill><a:srgbClr "
           "val=\"0000FF\"/></a:solidFill></wps:spPr><wps:bodyPr/></wps:wsp>"
           "</a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
}

// Paragraphs whose lines are easy to fill differently when measuring and when drawing (a final
// break, a word wider than the line, a soft hyphen, a hanging indent) among plain ones.
struct ParagraphCase {
    const char* name;
    std::string xml;
};

const ParagraphCase kParagraphs[] = {
    {"one line", para(run("short"))},
    {"wrapping", para(run(words(60)))},
    {"line breaks", para(run("one") + kBreak + run("two") + kBreak + run(words(30)))},
    {"a final break ends an empty line", para(run("one") + kBreak)},
    {"mixed font sizes", para(run(words(20), "<w:sz w:val=\"16\"/>") +
                              run(" big ", "<w:sz w:val=\"48\"/>") + run(words(25)))},
    {"exact line rule", para(run(words(50)), "<w:spacing w:line=\"300\" w:lineRule=\"exact\"/>")},
    {"at-least line rule", para(run(words(50)) + run(" tall", "<w:sz w:val=\"44\"/>"),
                                "<w:spacing w:line=\"400\" w:lineRule=\"atLeast\"/>")},
    {"auto line rule, double", para(run(words(50)), "<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>")},
    {"spacing before and after",
     para(run(words(40)), "<w:spacing w:before=\"240\" w:after=\"160\"/>")},
    {"indents", para(run(words(50)), "<w:ind w:left=\"720\" w:right=\"1440\" w:hanging=\"360\"/>")},
    {"a word wider than the line", para(run(std::string(150, 'a') + " " + std::string(120, 'b')))},
    {"soft hyphens", para(run(words(11) + " hyphen") + "<w:r><w:softHyphen/></w:r>" +
                          run("ation" + std::string(" more"), "") + run(words(30)))},
    // Lines beside floating objects: narrower, and below an object that leaves no room.
    {"beside a float", para(floatingBox(200, 120, "left") + run(words(80)))},
    {"between floats at both sides",
     para(floatingBox(150, 90, "left") + floatingBox(150, 150, "right") + run(words(80)))},
    {"below a float wrapped top and bottom",
     para(floatingBox(200, 60, "center", "<wp:wrapTopAndBottom/>") + run(words(40)))},
};

TEST(LineFill, MeasuredParagraphHeightIsTheDrawnHeight) {
    for (const auto& c : kParagraphs) {
        SCOPED_TRACE(c.name);
        const auto doc = parse(c.xml);
        ASSERT_EQ(doc->Body.size(), 1u);
        const auto& p = std::get<model::Paragraph>(*doc->Body.front());
        Harness h(*doc);
        auto& r = *h.r;
        const double measured = measureParagraph(r, p);
        const double top = r.page.cursorY;
        const int page = r.pdf.currentPage();
        drawParagraph(r, p);
        EXPECT_EQ(r.pdf.currentPage(), page);  // all of it on the page it started on
        EXPECT_NEAR(measured, r.page.cursorY - top, 1e-9);
        EXPECT_GT(measured, 0);
    }
}

// The words of page `page` (1-based) whose text is `text`.
std::vector<test::PdfWord> wordsOf(const test::PdfReader& pdf, int page, const std::string& text) {
    std::vector<test::PdfWord> out;
    for (const auto& w : pdf.words(page)) {
        if (w.Text == text) out.push_back(w);
    }
    return out;
}

// The top of the word `text` on page 1 of the document's PDF.
double topOf(const model::Document& doc, const std::string& text) {
    Options o = fixture::testOptions();
    o.DefaultFontSize = 11;
    const test::PdfReader pdf(fixture::renderBytes(doc, o));
    const auto found = wordsOf(pdf, 1, text);
    EXPECT_EQ(found.size(), 1u) << text;
    return found.empty() ? 0 : found[0].Box.Y;
}

// A one-row table of two narrow columns, the first cell's text wrapping onto several lines,
// then a paragraph. A final line break in the cell adds an empty line, which the row grows by
// (the paragraph after the table starts below it); a line rule in the cell sizes the row by the
// ruled lines.
TEST(LineFill, TableRowHoldsTheLinesItsCellDraws) {
    auto table = [](const std::string& cell) {
        return "<w:tbl><w:tblPr><w:tblW w:w=\"2880\" w:type=\"dxa\"/>"
               "<w:tblLayout w:type=\"fixed\"/></w:tblPr>"
               "<w:tblGrid><w:gridCol w:w=\"1440\"/><w:gridCol w:w=\"1440\"/></w:tblGrid><w:tr>"
               "<w:tc><w:tcPr><w:tcW w:w=\"1440\" w:type=\"dxa\"/></w:tcPr>" +
               cell +
               "</w:tc><w:tc><w:tcPr><w:tcW w:w=\"1440\" w:type=\"dxa\"/></w:tcPr>" +
               para(run("other")) + "</w:tc></w:tr></w:tbl>" + para(run("after"));
    };
    const std::string text = run(words(12));
    const auto plain = parse(table(para(text)));
    const auto broken = parse(table(para(text + kBreak)));
    const auto exact =
        parse(table(para(text, "<w:spacing w:line=\"400\" w:lineRule=\"exact\"/>")));

    // The wrapped cell's drawn lines: its words stand on several line tops.
    Options o = fixture::testOptions();
    o.DefaultFontSize = 11;
    const test::PdfReader pdf(fixture::renderBytes(*plain, o));
    std::set<long> tops;
    for (const auto& w : pdf.words(1)) {
        if (w.Text == "word" || w.Text == "lengthy") tops.insert(std::lround(w.Box.Y * 10));
    }
    const auto lines = static_cast<double>(tops.size());
    ASSERT_GE(lines, 3);

    const double after = topOf(*plain, "after");
    EXPECT_NEAR(topOf(*broken, "after") - after, 13.2, 0.01);
    EXPECT_NEAR(topOf(*exact, "after") - after, lines * (20 - 13.2), 0.01);
}

// A cell whose text wraps beside a floating object (anchored in the text's paragraph, or in a
// paragraph above it): the row is measured as tall as the lines the cell draws, so the text of
// a bottom-aligned cell beside it stands on the same line as the cell's last line.
TEST(LineFill, TableRowIsAsTallAsTheLinesBesideAFloatInItsCell) {
    const ParagraphCase cells[] = {
        {"in the paragraph", para(floatingBox(100, 60, "left") + run(words(60)))},
        {"in the paragraph above",
         para(floatingBox(100, 120, "right")) + para(run(words(60)))},
    };
    const auto cell = [](int twips, const std::string& content, const std::string& tcPr = "") {
        return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/>" +
               tcPr + "</w:tcPr>" + content + "</w:tc>";
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(c.name);
        const std::string table =
            "<w:tbl><w:tblPr><w:tblW w:w=\"7200\" w:type=\"dxa\"/>"
            "<w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"5760\"/>"
            "<w:gridCol w:w=\"1440\"/></w:tblGrid><w:tr>" +
            cell(5760, c.xml) + cell(1440, para(run("other")), "<w:vAlign w:val=\"bottom\"/>") +
            "</w:tr></w:tbl>";
        const auto doc = parse(table);
        Options o = fixture::testOptions();
        o.DefaultFontSize = 11;
        const test::PdfReader pdf(fixture::renderBytes(*doc, o));
        const auto other = wordsOf(pdf, 1, "other");
        ASSERT_EQ(other.size(), 1u);
        double lastLine = 0;
        for (const auto& w : pdf.words(1)) {
            if (w.Text == "word" || w.Text == "lengthy") lastLine = std::max(lastLine, w.Box.Y);
        }
        EXPECT_NEAR(other[0].Box.Y, lastLine, 1);
    }
}

// A paragraph kept whole beside its floating object goes to the next page when its drawn
// height does not fit the room left, though its lines at the full width would.
TEST(LineFill, KeepLinesDecidesOnTheHeightBesideAFloat) {
    const std::string text = run(words(90));
    const std::string besideXml = para(floatingBox(234, 100, "left") + text, "<w:keepLines/>");
    const auto beside = parse(besideXml);
    const auto plain = parse(para(text));
    Harness h(*beside);
    const double wide = measureParagraph(*h.r, std::get<model::Paragraph>(*plain->Body[0]));
    const double top = h.r->page.cursorY;
    drawParagraph(*h.r, std::get<model::Paragraph>(*beside->Body[0]));
    const double drawn = h.r->page.cursorY - top;
    ASSERT_GT(drawn, wide + 20);
    // A filler of one exact line leaves room between the two heights.
    const double room = (drawn + wide) / 2;
    const auto twips = static_cast<long>(std::lround((792 - 2 * 72 - room) * 20));
    const std::string fill = para(run("filler"), "<w:spacing w:before=\"0\" w:after=\"0\" "
                                                 "w:line=\"" + std::to_string(twips) +
                                                 "\" w:lineRule=\"exact\"/>");
    const auto doc = parse(fill + besideXml);
    Options o = fixture::testOptions();
    o.DefaultFontSize = 11;
    const test::PdfReader pdf(fixture::renderBytes(*doc, o));
    ASSERT_EQ(pdf.pageCount(), 2);
    EXPECT_TRUE(wordsOf(pdf, 1, "lengthy").empty());  // none of it left on the first page
    EXPECT_FALSE(wordsOf(pdf, 2, "lengthy").empty());
}

// A heading kept with the next paragraph stays on the first page when the room below it holds
// the next paragraph's drawn height and goes to the second page when it falls 1 pt short.
TEST(LineFill, KeepWithNextMovesTheHeadingExactlyWhenTheNextParagraphDoesNotFit) {
    const ParagraphCase nexts[] = {
        {"wrapping", para(run(words(80)))},
        {"a final break", para(run(words(40)) + kBreak)},
        {"a word wider than the line", para(run(std::string(300, 'w')))},
        {"double spaced", para(run(words(60)), "<w:spacing w:line=\"480\" w:lineRule=\"auto\"/>")},
    };
    const std::string heading = para(run("Heading"), "<w:keepNext/>");
    for (const auto& next : nexts) {
        // The next paragraph's drawn height, as the measuring test above shows it to be.
        const auto alone = parse(next.xml);
        Harness h(*alone);
        const double nextH = measureParagraph(*h.r, std::get<model::Paragraph>(*alone->Body[0]));
        for (const double slack : {1.0, -1.0}) {
            SCOPED_TRACE(std::string(next.name) + (slack > 0 ? ", fits" : ", does not fit"));
            // A filler of one exact line leaves `nextH + slack` below it on the first page.
            const double filler = 792 - 2 * 72 - nextH - slack;
            const auto twips = static_cast<long>(std::lround(filler * 20));
            const std::string fill =
                para(run("filler"), "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" +
                                        std::to_string(twips) + "\" w:lineRule=\"exact\"/>");
            const auto doc = parse(fill + heading + next.xml);
            Options o = fixture::testOptions();
            o.DefaultFontSize = 11;
            const test::PdfReader pdf(fixture::renderBytes(*doc, o));
            const int want = slack > 0 ? 1 : 2;
            ASSERT_GE(pdf.pageCount(), want);
            EXPECT_EQ(wordsOf(pdf, want, "Heading").size(), 1u);
        }
    }
}

}  // namespace
}  // namespace tessaro::render
