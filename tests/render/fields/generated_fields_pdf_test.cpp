// Formulas in table cells, indexes, tables of authorities and bibliographies in rendered
// packages, read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

// A complex field with the instruction `instr` and the stored result `cached`.
std::string field(const std::string& instr, const std::string& cached) {
    // The result run is written even when `cached` is empty; it then holds an empty text.
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> )" +
           instr + R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           run(cached) + R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

std::string para(const std::string& content) { return "<w:p>" + content + "</w:p>"; }

// A table cell has to contain at least one paragraph, so the content is always wrapped in one.
std::string cell(const std::string& content) { return "<w:tc>" + para(content) + "</w:tc>"; }

std::string table(const std::string& rows) {
    // The grid has two columns of 2000 twentieths of a point, 100 points each, so callers pass
    // rows of two cells.
    return R"(<w:tbl><w:tblGrid><w:gridCol w:w="2000"/><w:gridCol w:w="2000"/></w:tblGrid>)" +
           rows + "</w:tbl>";
}

TEST(GeneratedFieldsInPdf, FormulasComputeOverTheirTable) {
    // The numbers fill A1 to B2 and the formulas stand in the third row, outside the range they
    // read. The result 14 also checks precedence, since working from left to right would give 20.
    // The stored results 777, 888 and 999 equal no computed value.
    const std::string body =
        table("<w:tr>" + cell(run("10")) + cell(run("2")) + "</w:tr>" +  //
              "<w:tr>" + cell(run("20")) + cell(run("4")) + "</w:tr>" +  //
              "<w:tr>" + cell(field("=SUM(ABOVE)", "777")) +
              cell(field("=AVERAGE(A1:B2) \\# \"0.00\"", "888")) + "</w:tr>") +
        para(field("= 2 + 3 * 4", "999")) + para(field("=A1", "stored"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    std::vector<std::string> words;
    // The whole page is compared word by word, so a stored number left beside its computed value
    // fails the test too.
    for (const auto& w : pdf.words(1)) words.push_back(w.Text);
    // 10 + 20 above; (10 + 2 + 20 + 4) / 4 without the picture; 2 + 3 * 4; no table for A1.
    EXPECT_EQ(words, (std::vector<std::string>{"10", "2", "20", "4", "30", "9", "14", "stored"}));
}


// An XE field as a word processor stores it: hidden, its quotes in runs of their own.
std::string xe(const std::string& entry) {
    const std::string hidden = "<w:rPr><w:vanish/></w:rPr>";
    // The instruction is split over three runs, so the entry is only complete once their texts are
    // joined: for "banana" they make up XE "banana".
    auto instrRun = [&](const std::string& t) {
        return "<w:r>" + hidden + R"(<w:instrText xml:space="preserve">)" + t +
               "</w:instrText></w:r>";
    };
    // There is no separator and no result, and every run is hidden. The entry must still be
    // collected although none of its runs is drawn.
    return "<w:r>" + hidden + R"(<w:fldChar w:fldCharType="begin"/></w:r>)" + instrRun(" XE \"") +
           instrRun(entry) + instrRun("\" ") + "<w:r>" + hidden +
           R"(<w:fldChar w:fldCharType="end"/></w:r>)";
}

// This break is a run inside the paragraph, not a paragraph property: what follows it in the same
// paragraph lands on the next page.
const char* const kPageBreak = R"(<w:r><w:br w:type="page"/></w:r>)";

TEST(GeneratedFieldsInPdf, IndexEntriesSortedWithSubEntries) {
    // "apple" is never marked by itself, only as the parent of "red" and "green", so its line has
    // no page. "Apple" differs in case and stays an entry of its own. "green" comes before "red"
    // although it is marked later.
    const std::string body = para(run("Fruit") + xe("banana")) +
                             para(run("More") + xe("apple:red") + xe("Apple") + xe("apple:green")) +
                             para(field("INDEX \\c \"2\"", "old index"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    EXPECT_EQ(pdf.lines(1), (std::vector<std::string>{"Fruit", "More", "Apple, 1", "apple",
                                                       "green, 1", "red, 1", "banana, 1"}));
    // The lines carry no positions, so the indent is measured on the word boxes. The comma belongs
    // to the word "green,", and if that word is not found its -1 makes the comparison fail.
    const auto words = pdf.words(1);
    double appleX = -1, greenX = -1;
    for (const auto& w : words) {
        if (w.Text == "apple") appleX = w.Box.X;
        if (w.Text == "green,") greenX = w.Box.X;
    }
    EXPECT_GT(greenX, appleX + 3);  // sub-entries indented
}

// Every XE field's page as its section prints it, each page once, the index itself a forward
// reference to none of them: entries on pages 1 and 2, the index on page 3.
TEST(GeneratedFieldsInPdf, IndexPagesAsPrinted) {
    const struct {
        const char* format;
        std::vector<std::string> want;
    } cases[] = {
        {"decimal", {"Index", "Apple, 1", "Both, 1, 2", "Pear, 2"}},
        {"lowerRoman", {"Index", "Apple, i", "Both, i, ii", "Pear, ii"}},
        {"upperLetter", {"Index", "Apple, A", "Both, A, B", "Pear, B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        // The section properties in the otherwise empty paragraph close the section of pages 1 and
        // 2, so the number format applies to those pages. The index stands in the following
        // section, which names no format: "i, ii" must come from the pages listed, not from the
        // page the index is on. "Both" is marked on each of the two pages and gets one line with
        // both numbers.
        const std::string body =
            para(run("Apples") + xe("Apple") + run(" and more") + xe("Both")) +
            para(kPageBreak + run("Pears") + xe("Pear") + xe("Both")) +
            R"(<w:p><w:pPr><w:sectPr><w:pgNumType w:fmt=")" + c.format +
            R"("/></w:sectPr></w:pPr></w:p>)" + para(run("Index")) +
            para(field("INDEX \\c \"1\"", "Stale, 9"));
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
        ASSERT_EQ(pdf.pageCount(), 3);
        EXPECT_EQ(pdf.lines(3), c.want);
    }
}

// An entry with "\r" lists the pages its bookmark spans, from its start to its end, whichever
// page the XE field itself stands on; an unknown bookmark falls back to the field's page.
TEST(GeneratedFieldsInPdf, IndexPageRangesOfBookmarks) {
    auto xeRange = [](const std::string& entry, const std::string& bookmark) {
        return field("XE \"" + entry + "\" \\r " + bookmark, "");
    };
    // "span" opens on page 1 and closes on page 3, which gives "1-3" with the "-" set by "\g".
    // "short" opens and closes on page 3 and gives a single 3, not "3-3". "Lost" names a bookmark
    // that does not exist, so it shows page 1, where its field stands.
    const std::string body =
        para(R"(<w:bookmarkStart w:id="1" w:name="span"/>)" + run("Start") +
             xeRange("Spanning", "span") + xeRange("Lost", "nowhere")) +
        para(kPageBreak + run("Middle")) +
        para(kPageBreak + run("End") + R"(<w:bookmarkEnd w:id="1"/>)") +
        para(R"(<w:bookmarkStart w:id="2" w:name="short"/>)" + run("Short") +
             R"(<w:bookmarkEnd w:id="2"/>)" + xeRange("Short", "short")) +
        para(field("INDEX \\c \"1\" \\g \"-\"", "old index"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    ASSERT_EQ(pdf.pageCount(), 3);
    // Page 3 also holds body text: the first "Short" is the bookmarked paragraph, and "Short, 3"
    // is the index entry.
    EXPECT_EQ(pdf.lines(3), (std::vector<std::string>{"End", "Short", "Lost, 1", "Short, 3",
                                                      "Spanning, 1-3"}));
}

TEST(GeneratedFieldsInPdf, TableOfAuthoritiesByCategory) {
    // The first table asks for category 1 alone, the second for no category and so lists both,
    // each under its heading. That is why "Cases" and its two entries appear twice. Entries are
    // sorted within a category: the case cited second comes first.
    const std::string body =
        para(run("Cited") + field(R"(TA \l "Smith v. Jones" \s "Smith" \c 1)", "")) +
        para(field(R"(TA \l "Act of 1990" \c 2)", "") +
             field(R"(TA \l "Brown v. Board" \c 1)", "")) +
        para(field("TOA \\h \\c \"1\" \\n", "old table")) + para(field("TOA \\h \\n", "old table"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    EXPECT_EQ(pdf.lines(1),
              (std::vector<std::string>{"Cited", "Cases", "Brown v. Board", "Smith v. Jones",
                                        "Cases", "Brown v. Board", "Smith v. Jones", "Statutes",
                                        "Act of 1990"}));
}

// A table of authorities before its citations lists the pages they stand on, a citation by its
// short form counting for its authority; the pages stand right-aligned at the margin after dots.
TEST(GeneratedFieldsInPdf, TableOfAuthoritiesPages) {
    // The table stands on page 1 and the citations on pages 2 and 3, so its page numbers are
    // forward references. The second citation gives only the short form and must add its page to
    // the same entry instead of opening a new one.
    const std::string body =
        para(field("TOA \\h \\c \"1\" \\p", "old table")) +
        para(kPageBreak + run("First") + field(R"(TA \l "Smith v. Jones" \s "Smith" \c 1)", "")) +
        para(kPageBreak + run("Again") + field(R"(TA \s "Smith")", ""));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    ASSERT_EQ(pdf.pageCount(), 3);
    const auto l = pdf.lines(1);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], "Cases");
    // Spaces are removed before comparing, so the check does not depend on where the reader puts
    // gaps in the row of dots; "2, 3" becomes "2,3".
    std::string entry = l[1];
    std::erase(entry, ' ');
    EXPECT_TRUE(entry.starts_with("Smithv.Jones....")) << l[1];
    EXPECT_TRUE(entry.ends_with(".2,3")) << l[1];
    const auto words = pdf.words(1);
    ASSERT_FALSE(words.empty());
    // The package sets no margins, and the text is expected to end 72 points, one inch, from the
    // right edge. The last word on the page is the end of the entry's page list, so its right side
    // must meet that margin.
    const double right = pdf.pageBox(1).W - 72;
    EXPECT_NEAR(words.back().Box.X + words.back().Box.W, right, 1.5);
}

TEST(GeneratedFieldsInPdf, BibliographyFromTheSourcesPart) {
    const std::string sources =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<b:Sources xmlns:b="http://schemas.openxmlformats.org/officeDocument/2006/bibliography">)"
        R"(<b:Source><b:Tag>Smi01</b:Tag><b:SourceType>Book</b:SourceType>)"
        R"(<b:Author><b:Author><b:NameList><b:Person><b:Last>Smith</b:Last></b:Person>)"
        R"(<b:Person><b:Last>Jones</b:Last></b:Person></b:NameList></b:Author></b:Author>)"
        R"(<b:Title>On Things</b:Title><b:Year>2001</b:Year><b:Publisher>Acme</b:Publisher>)"
        R"(<b:City>Paris</b:City></b:Source></b:Sources>)";
    auto builder = test::DocxBuilder::withBody(para(field("BIBLIOGRAPHY", "old list")));
    // The target climbs out with "../" because it is resolved from the main document's folder,
    // while the part name counts from the package root.
    builder.part("customXml/item1.xml", sources)
        .rel("rIdBib", test::relType("customXml"), "../customXml/item1.xml");
    const test::PdfReader pdf(renderPackage(builder));
    const std::string t = pdf.text(1);
    // The line is put together from the source's elements: last names joined by a comma, the year
    // in brackets, the title, then publisher and city. The publisher comes first in the output as
    // it does in the XML.
    EXPECT_NE(t.find("Smith, Jones (2001). On Things. Acme, Paris."), std::string::npos) << t;
    EXPECT_EQ(t.find("old list"), std::string::npos) << t;
}

}  // namespace
}  // namespace tessaro::render
