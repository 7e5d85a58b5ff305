/*
 * Checks how header and footer parts become blocks and how sections come to hold them. Some tests
 * hand one part straight to parseHeaderFooter with an empty Document, while others parse a whole
 * package, where relationships lead from the section properties to the parts. Results are compared
 * as short strings from blocksText, with "|" between blocks and "<table>" for a table.
 */
#include <gtest/gtest.h>

#include "docx/parts/readers.h"
#include "docx/story_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace storytest;

// The root name comes without its prefix: "hdr" gives w:hdr and "ftr" gives w:ftr.
std::string hdr(const std::string& root, const std::string& content) {
    return readertest::partXml("w:" + root, content);
}

TEST(HeaderFooter, BlocksAreFoundThroughUnknownWrappers) {
    struct Case {
        const char* name;
        std::string content;
        std::string want;
    };
    // Unknown elements are looked through at any depth shown here, but a table is a block itself.
    // That is why the paragraph "c" in its cell does not appear as a block of its own.
    const Case cases[] = {
        {"plain", para("a") + para("b"), "a|b"},
        {"custom XML wrapper", "<w:customXml w:element=\"x\">" + para("a") + "</w:customXml>" +
                                   para("b"),
         "a|b"},
        {"nested unknown wrappers",
         "<w:foo><w:bar>" + para("deep") + "</w:bar></w:foo><w:tbl><w:tr><w:tc>" + para("c") +
             "</w:tc></w:tr></w:tbl>",
         "deep|<table>"},
        {"no paragraph", "<w:bookmarkStart w:id=\"1\" w:name=\"x\"/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackagePart part(test::DocxBuilder::withBody("").part("word/header1.xml",
                                                             hdr("hdr", c.content)),
                         "word/header1.xml");
        Document doc;
        EXPECT_EQ(blocksText(parseHeaderFooter(part.entry(), doc)), c.want);
    }
}

// The w:permStart stands directly under the root, the position in which a footnote's range is
// recorded. Here the paragraph after it must still be read while the document's ranges stay empty.
TEST(HeaderFooter, PermissionRangesInAHeaderAreNotRecorded) {
    PackagePart part(test::DocxBuilder::withBody("").part(
                         "word/footer1.xml", hdr("ftr", "<w:permStart w:id=\"1\"/>" + para("f"))),
                     "word/footer1.xml");
    Document doc;
    EXPECT_EQ(blocksText(parseHeaderFooter(part.entry(), doc)), "f");
    EXPECT_TRUE(doc.PermissionRanges.empty());
}

// The run and paragraph are left open. The message starts with the full path word/header1.xml,
// whereas the notes and numbering parts are reported by file name alone.
TEST(HeaderFooter, MalformedHeaderPartStopsTheParseWithItsPartName) {
    std::string message = parseError(
        test::DocxBuilder::withBody(para("x"))
            .part("word/header1.xml", hdr("hdr", "<w:p><w:r>"))
            .rel("rId1", test::relType("header"), "header1.xml"));
    EXPECT_TRUE(message.starts_with("word/header1.xml: xml: ")) << message;
}

TEST(HeaderFooter, SectionsInheritHeadersAndTheEvenFlag) {
    auto sect = [](const std::string& refs) {
        return "<w:sectPr>" + refs + "<w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>";
    };
    // Builds three sections: two end in the properties of a paragraph and the last is described by
    // the w:sectPr at the end of the body. That last one has no references, so whatever it shows
    // is inherited.
    const std::string body =
        "<w:p><w:pPr>" +
        sect("<w:headerReference w:type=\"default\" r:id=\"rH\"/>"
             "<w:footerReference w:type=\"default\" r:id=\"rF\"/>") +
        "</w:pPr></w:p>"
        "<w:p><w:pPr>" + sect("<w:headerReference w:type=\"even\" r:id=\"rE\"/>") +
        "</w:pPr></w:p>" + para("last") + sect("");
    auto doc = parseDocx(test::DocxBuilder::withBody(body)
                                .part("word/header1.xml", hdr("hdr", para("H")))
                                .part("word/header2.xml", hdr("hdr", para("E")))
                                .part("word/footer1.xml", hdr("ftr", para("F")))
                                .rel("rH", test::relType("header"), "header1.xml")
                                .rel("rE", test::relType("header"), "header2.xml")
                                .rel("rF", test::relType("footer"), "footer1.xml"));
    // The loop below indexes three sections, so a different count must end the test first.
    ASSERT_EQ(doc->Sections.size(), 3u);
    struct Want {
        std::string header, even, footer;
        bool evenAndOdd;
    };
    // Section 0 sets the default header and the footer. Section 1 names just an even header, so it
    // keeps "H" and "F", gains "E" and turns the flag on. Section 2 takes over all four values,
    // the flag included.
    const Want want[] = {{"H", "", "F", false}, {"H", "E", "F", true}, {"H", "E", "F", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Section& s = doc->Sections[i];
        EXPECT_EQ(blocksText(s.HeaderBlocks), want[i].header);
        EXPECT_EQ(blocksText(s.HeaderEvenBlocks), want[i].even);
        EXPECT_EQ(blocksText(s.FooterBlocks), want[i].footer);
        EXPECT_EQ(s.EvenAndOddHeaders, want[i].evenAndOdd);
    }
    // The document's own header blocks hold the default header, not the even one.
    EXPECT_EQ(blocksText(doc->HeaderBlocks), "H");
}

}  // namespace
}  // namespace tessaro::docx
