// One document rendered again, and by two threads at once, gives the same PDF to the byte: a
// render reads its document and keeps everything it works out to itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "docx/docx.h"
#include "model_json/json_dump.h"
#include "platform/base/source.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

// Text and properties go into the markup unescaped, so callers must pass valid XML: a bare "&" or
// "<" would break the whole part. With no pPr the element is left out rather than written empty.
std::string p(const std::string& text, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") +
           "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A complex field is five runs in a fixed order: begin, instruction, separate, stored result, end.
// `shown` is only the stored result; the test checks NUMPAGES and PAGEREF against the real page
// count, so a render that merely copied the stored text would fail.
std::string field(const std::string& instr, const std::string& shown) {
    return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> " +
           instr + " </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" +
           shown + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The content must be whole paragraphs, not bare text, because WordprocessingML wants a paragraph
// in every cell. That is why blank cells are passed p("").
std::string tc(const std::string& content, const std::string& tcPr = "") {
    return "<w:tc>" + (tcPr.empty() ? "" : "<w:tcPr>" + tcPr + "</w:tcPr>") + content + "</w:tc>";
}

// A styled table (its style changes the cells' runs, shading and edges) with a heading in a
// cell, horizontal and vertical merges, and enough rows to run onto a second page under a
// repeated header row.
std::string table() {
    std::string rows = "<w:tr><w:trPr><w:tblHeader/></w:trPr>" + tc(p("Head A")) +
                       tc(p("Head B")) + tc(p("Head C")) + "</w:tr>";
    // The spanning cell takes two grid columns, so "Tall block" lands in the third and the row
    // still fills all three.
    rows += "<w:tr>" + tc(p("Merged across"), R"(<w:gridSpan w:val="2"/>)") +
            tc(p("Tall block"), R"(<w:vMerge w:val="restart"/>)") + "</w:tr>";
    // A vMerge without a value continues the merge above it, so the blank third cell here belongs
    // to "Tall block". It has to stay in the same grid column as the restart cell.
    rows += "<w:tr>" + tc(p("Heading in a cell", R"(<w:pStyle w:val="Heading1"/>)")) +
            tc(p("Old merge")) + tc(p(""), R"(<w:vMerge/>)") + "</w:tr>";
    // Unlike gridSpan, hMerge keeps one cell element per column: "Folded" starts the merge and the
    // blank cell continues it, so the row has three cells.
    rows += "<w:tr>" + tc(p("Left")) + tc(p("Folded"), R"(<w:hMerge w:val="restart"/>)") +
            tc(p(""), R"(<w:hMerge w:val="continue"/>)") + "</w:tr>";
    // The row count has to be enough to overflow the first page; the page count assertion in the
    // test stops it if a layout change makes the table fit on one.
    for (int i = 0; i < 45; ++i) {
        const std::string n = std::to_string(i);
        rows += "<w:tr>" + tc(p("Row " + n)) + tc(p("=" + n)) +
                tc("<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
                   field("PAGE", "1") + "</w:p>") +
                "</w:tr>";
    }
    // Three columns of 3000 twentieths of a point make 450 points, within the 468 that the
    // section's margins leave. The tblLook flags switch on the style's first-row and banded-row
    // formats; without them the shading in the Grid style would not apply.
    return R"(<w:tbl><w:tblPr><w:tblStyle w:val="Grid"/><w:tblW w:w="0" w:type="auto"/>)"
           R"(<w:tblLook w:firstRow="1" w:noHBand="0"/></w:tblPr>)"
           R"(<w:tblGrid><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/><w:gridCol w:w="3000"/></w:tblGrid>)" +
           rows + "</w:tbl>";
}

// The parts refer to each other by name, so these must stay in step: styles Heading1 and Grid,
// numbering instance 1, bookmark theEnd and header relationship rH.
test::DocxBuilder richDocument() {
    const std::string ns = test::DocxBuilder::kNamespaces;
    // The contents list comes before the headings it collects, so its page numbers depend on pages
    // laid out after it. Levels 1 to 3 include Heading1, whose outline level is 0 because the
    // markup counts from zero.
    const std::string toc =
        "<w:p>" + field("TOC \\o \"1-3\" \\h", "Contents") + "</w:p>";
    const std::string list = R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>First item</w:t></w:r></w:p>)"
                             R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>Second item</w:t></w:r></w:p>)";
    // The bookmark sits in the last paragraph, so PAGEREF must resolve to the last page, while its
    // stored result says 9. The page is 12240 by 15840 twentieths of a point, which is 612 by 792
    // points.
    const std::string body =
        toc + p("Intro", R"(<w:pStyle w:val="Heading1"/>)") + list +
        "<w:p><w:r><w:t xml:space=\"preserve\">The end is on page </w:t></w:r>" +
        field("PAGEREF theEnd \\h", "9") + "</w:p>" + table() +
        R"(<w:p><w:bookmarkStart w:id="1" w:name="theEnd"/><w:r><w:t>End</w:t></w:r><w:bookmarkEnd w:id="1"/></w:p>)" +
        R"(<w:sectPr><w:headerReference w:type="default" r:id="rH"/><w:pgSz w:w="12240" w:h="15840"/>)"
        R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/></w:sectPr>)";
    // Font sizes are in half points and border sizes in eighths: 28 is 14 point type, 8 is a 1
    // point edge and 4 a half point one.
    const std::string styles =
        "<w:styles " + ns + ">" +
        R"(<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/>)"
        R"(<w:pPr><w:outlineLvl w:val="0"/></w:pPr><w:rPr><w:b/><w:sz w:val="28"/></w:rPr></w:style>)"
        R"(<w:style w:type="table" w:styleId="Grid"><w:rPr><w:i/></w:rPr><w:tblPr><w:tblBorders>)"
        R"(<w:top w:val="single" w:sz="8"/><w:left w:val="single" w:sz="8"/><w:bottom w:val="single" w:sz="8"/>)"
        R"(<w:right w:val="single" w:sz="8"/><w:insideH w:val="single" w:sz="4"/><w:insideV w:val="single" w:sz="4"/>)"
        R"(</w:tblBorders><w:tblCellMar><w:left w:w="108" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr>)"
        R"(<w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr><w:tcPr><w:shd w:val="clear" w:fill="D9E2F3"/></w:tcPr></w:tblStylePr>)"
        R"(<w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:val="clear" w:fill="EEEEEE"/></w:tcPr></w:tblStylePr>)"
        "</w:style></w:styles>";
    // The "%1." pattern is what turns the first list paragraph into "1. First item", the text the
    // test looks for.
    const std::string numbering =
        "<w:numbering " + ns + ">" +
        R"(<w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"><w:start w:val="1"/><w:numFmt w:val="decimal"/>)"
        R"(<w:lvlText w:val="%1."/><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></w:lvl></w:abstractNum>)"
        R"(<w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num></w:numbering>)";
    const std::string header = "<w:hdr " + ns + "><w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>" +
                               field("PAGE", "1") + "<w:r><w:t xml:space=\"preserve\"> of </w:t></w:r>" +
                               field("NUMPAGES", "1") + "</w:p></w:hdr>";
    const std::string core =
        R"(<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties )"
        R"(xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
        R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" )"
        R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
        R"(<dcterms:created xsi:type="dcterms:W3CDTF">2020-05-06T07:08:09Z</dcterms:created>)"
        R"(</cp:coreProperties>)";
    // The relationship target is relative to the word folder, so "header1.xml" names the part
    // added as word/header1.xml.
    auto b = test::DocxBuilder::withBody(body);
    b.part("word/styles.xml", styles)
        .part("word/numbering.xml", numbering)
        .part("word/header1.xml", header)
        .part("docProps/core.xml", core)
        .rel("rH", test::relType("header"), "header1.xml");
    return b;
}

// Each call builds its own options and output buffer, so two threads calling this share only the
// document, which they take as const.
std::string render(const model::Document& doc) {
    Options o = fixture::testOptions();
    o.DefaultFontSize = 11;
    return fixture::renderBytes(doc, o);
}

TEST(RenderRepeat, SameDocumentGivesTheSamePdfAgainAndFromTwoThreads) {
    // Kept in a named variable because the source is given a pointer into it; a temporary string
    // would be gone before the parse.
    const std::string bytes = richDocument().bytes();
    MemorySource src(bytes.data(), bytes.size());
    const std::unique_ptr<model::Document> doc =
        docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
    // Dumped before the first render and compared after the last, so a change made by any of the
    // renders shows up.
    const std::string before = model::dumpJson(*doc);

    const std::string first = render(*doc);
    // What the document shows, so the comparison below is over a document that exercises the
    // table drawing, the fields and the list: the table runs onto a second page, the contents
    // list the heading in the styled cell with its page, and the page reference is resolved.
    const test::PdfReader pdf(first);
    // With one page, the stored "1" of NUMPAGES would equal the right answer and the header check
    // would prove nothing.
    ASSERT_GE(pdf.pageCount(), 2);
    const std::string text = pdf.text(1);
    EXPECT_NE(text.find("Heading in a cell"), std::string::npos);
    EXPECT_NE(text.find("1. First item"), std::string::npos);
    EXPECT_NE(text.find("Page 1 of " + std::to_string(pdf.pageCount())), std::string::npos);
    EXPECT_NE(text.find("The end is on page " + std::to_string(pdf.pageCount())),
              std::string::npos);

    // Compared whole, not through EXPECT_EQ, whose report of two differing PDFs would be a
    // character diff of megabytes.
    EXPECT_TRUE(render(*doc) == first) << "a second render of the same document differs";
    // Each thread writes only its own string, and both are joined before the strings are read.
    // Both results are compared with the earlier single-threaded one, not with each other, so the
    // same error in both would still be caught.
    std::string a, b;
    std::thread ta([&] { a = render(*doc); });
    std::thread tb([&] { b = render(*doc); });
    ta.join();
    tb.join();
    EXPECT_TRUE(a == first) << "the first of two renders at once differs";
    EXPECT_TRUE(b == first) << "the second of two renders at once differs";
    // Nothing the renders worked out was written into the document.
    EXPECT_TRUE(model::dumpJson(*doc) == before) << "rendering changed the document";
}

}  // namespace
}  // namespace tessaro::render
