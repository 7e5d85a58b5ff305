// Field results in rendered packages: page numbers in footers, forward page references,
// sequences, conditions, merge fields, form fields, equations, symbols, and counters kept
// across measuring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// A complex field with `cached` as its stored result.
std::string fld(const std::string& instr, const std::string& cached = "0") {
    // With an empty `cached` the result run is left out altogether, so the separator is followed
    // directly by the end mark. `instr` and `cached` go into the XML as they are: quotes and ">"
    // may stand in element text, but "<" or "&" would have to be passed already escaped.
    return R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> )" +
           instr + R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)" +
           (cached.empty() ? "" : "<w:r><w:t>" + cached + "</w:t></w:r>") +
           R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
}

// The preserved spaces matter to the callers: "Page " and " of " keep their gaps to the field
// results beside them.
std::string run(const std::string& text) {
    return R"(<w:r><w:t xml:space="preserve">)" + text + "</w:t></w:r>";
}

// `pPr` is the inner XML of the paragraph properties, such as kPageBreak; when it is empty no
// properties element is written.
std::string para(const std::string& content, const std::string& pPr = "") {
    return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + content + "</w:p>";
}

const char* const kPageBreak = "<w:pageBreakBefore/>";

// The ids rH and rF must match the relationships added in withHeaderAndFooter. Sizes are in
// twentieths of a point: 11906 by 16838 is an A4 page, and the margins of 1440 are 72 points.
const char* const kSectPr =
    R"(<w:sectPr><w:headerReference w:type="default" r:id="rH"/>)"
    R"(<w:footerReference w:type="default" r:id="rF"/>)"
    R"(<w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="708" w:footer="708" w:gutter="0"/>)"
    R"(</w:sectPr>)";

// A package whose body is `body` and whose every page has the header and footer given.
test::DocxBuilder withHeaderAndFooter(const std::string& body, const std::string& header,
                                      const std::string& footer) {
    // The section properties go last because the body's own section is described by its final
    // element. Part names are given from the package root, relationship targets from the folder of
    // the main document part.
    return test::DocxBuilder::withBody(body + kSectPr)
        .part("word/header1.xml", storyPart("hdr", header))
        .part("word/footer1.xml", storyPart("ftr", footer))
        .rel("rH", test::relType("header"), "header1.xml")
        .rel("rF", test::relType("footer"), "footer1.xml");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(FieldsInPdf, PageOfPagesInTheFooterAndAutoNumInTheHeader) {
    // Two breaks give three pages. The fourth paragraph has none and follows "Three" onto page 3,
    // which is where its cached 77 is looked for.
    const std::string body = para(run("One")) + para(run("Two"), kPageBreak) +
                             para(run("Three"), kPageBreak) +
                             // In the body, page fields keep their cached results.
                             para(run("Body ") + fld("PAGE", "77"));
    // The stored 9 is neither a page number nor the page count here, so "Page 1 of 3" can only
    // come from computed values. Page 1 must already show the final count of 3.
    const std::string footer =
        para(run("Page ") + fld("PAGE", "9") + run(" of ") + fld("NUMPAGES", "9"));
    // The page's own record holds no AUTONUM counter: every page shows 1.
    const std::string header = para(run("Item ") + fld("AUTONUM", "5"));
    const test::PdfReader pdf(renderPackage(withHeaderAndFooter(body, header, footer)));
    ASSERT_EQ(pdf.pageCount(), 3);
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const std::string text = pdf.text(p);
        EXPECT_TRUE(contains(text, "Page " + std::to_string(p) + " of 3")) << text;
        EXPECT_TRUE(contains(text, "Item 1")) << text;
    }
    EXPECT_TRUE(contains(pdf.text(3), "Body 77"));
}

// The field stands on page 1 and its bookmark on page 3, behind two page breaks, so the number has
// to be right before the target's page is reached in document order. The full stop in the wanted
// text checks that nothing of the stored 99 is left after the 3.
TEST(FieldsInPdf, PageReferenceToALaterBookmark) {
    const std::string body = para(run("See page ") + fld("PAGEREF target \\h", "99") + run(".")) +
                             para(run("Middle"), kPageBreak) +
                             para(R"(<w:bookmarkStart w:id="1" w:name="target"/>)" + run("Target") +
                                      R"(<w:bookmarkEnd w:id="1"/>)",
                                  kPageBreak);
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    ASSERT_EQ(pdf.pageCount(), 3);
    EXPECT_TRUE(contains(pdf.text(1), "See page 3.")) << pdf.text(1);
}

TEST(FieldsInPdf, SequencesConditionsEquationsSymbols) {
    // All three fields store 7 and share one identifier, so 1, 2, 3 shows a running count that
    // ignores stored results. The EQ and SYMBOL fields have no result run at all, and their values
    // must appear even so; character code 61 is the equals sign.
    const std::string body = para(run("Figure ") + fld("SEQ Figure \\* ARABIC", "7")) +
                             para(run("Figure ") + fld("SEQ Figure \\* ARABIC", "7")) +
                             para(run("Figure ") + fld("SEQ Figure \\* ARABIC", "7")) +
                             para(run("Cond ") + fld("IF 3 > 2 \"yes\" \"no\"", "old") + run(" ") +
                                  fld("IF 1 = 2 \"yes\" \"no\"", "old")) +
                             para(run("Half ") + fld("EQ \\f(1,2)", "")) +
                             para(run("Equals ") + fld("SYMBOL 61", "") + run(" end"));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    const std::string text = pdf.text(1);
    for (const char* want :
         {"Figure 1", "Figure 2", "Figure 3", "Cond yes no", "Half 1/2", "Equals = end"}) {
        EXPECT_TRUE(contains(text, want)) << want << " in\n" << text;
    }
    // Both IF fields store "old", so finding it would mean a stored result was kept beside or
    // instead of the chosen branch.
    EXPECT_FALSE(contains(text, "old"));
}

TEST(FieldsInPdf, MergeFieldWithItsAffixes) {
    // The value is put between its affixes: "Dear " + "Ann" + "," and then the plain run "
    // welcome".
    const std::string body = para(
        run("To: ") + fld(R"(MERGEFIELD First \b "Dear " \f ",")", "«First»") + run(" welcome"));
    Options opts = testOptions();
    opts.MergeData = {{"first", "Ann"}};  // the lookup ignores letter case
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body), opts));
    EXPECT_TRUE(contains(pdf.text(1), "To: Dear Ann, welcome")) << pdf.text(1);
}

TEST(FieldsInPdf, CheckBoxes) {
    // Nothing stands between the separator and the end mark, so the box sign has to be made from
    // the form data. Leaving out w:checked means an unchecked box; both boxes carry the same name
    // and differ in that element alone.
    auto box = [](bool checked) {
        return std::string(R"(<w:r><w:fldChar w:fldCharType="begin"><w:ffData><w:name w:val="C"/>)"
                           R"(<w:checkBox><w:sizeAuto/>)") +
               (checked ? "<w:checked/>" : "") +
               R"(</w:checkBox></w:ffData></w:fldChar></w:r>)"
               R"(<w:r><w:instrText xml:space="preserve"> FORMCHECKBOX </w:instrText></w:r>)"
               R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
               R"(<w:r><w:fldChar w:fldCharType="end"/></w:r>)";
    };
    const std::string body = para(run("Yes ") + box(true) + run(" No ") + box(false));
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    EXPECT_TRUE(contains(pdf.text(1), "Yes ☒ No ☐")) << pdf.text(1);
}

// Keep-with-next measures the following paragraph before it is drawn; the numbers it counts
// while measured are counted again when drawn, so nothing is skipped.
TEST(FieldsInPdf, MeasuringDoesNotAdvanceCounters) {
    const std::string keep = "<w:keepNext/>";
    std::string body;
    // Each caption holds one SEQ and one AUTONUM field, so both numbers must equal the caption's
    // place in the text. A count kept from a measuring pass would push a later caption too high,
    // for example to "Caption 3 3" in second place.
    for (int i = 0; i < 3; ++i) {
        body +=
            para(run("Caption ") + fld("SEQ Table", "?") + run(" ") + fld("AUTONUM", "?"), keep);
    }
    const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(body)));
    const std::string text = pdf.text(1);
    EXPECT_TRUE(contains(text, "Caption 1 1")) << text;
    EXPECT_TRUE(contains(text, "Caption 2 2")) << text;
    EXPECT_TRUE(contains(text, "Caption 3 3")) << text;
}

}  // namespace
}  // namespace tessaro::render
