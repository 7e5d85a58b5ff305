// Content controls and alternate content reach the PDF as ordinary text: a block control's
// content, a bound control's value instead of its stale content, and one branch of an
// alternate-content pair.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro {
namespace {

// Builds a small package in memory, converts it and searches the text read back from the PDF, so
// the checks span parsing through drawing. Each piece of content has its own wording, so a hit or
// a miss points to one control or branch. Text passed to the paragraph helper goes into the XML
// unescaped, so it must not hold a raw & or <.
std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

TEST(ContentControlsInThePdf, ShowContentBoundValuesAndOneBranch) {
    // The first control wraps a whole paragraph; the second sits inside one, after a run whose
    // trailing space xml:space="preserve" keeps.
    const std::string body =
        "<w:sdt><w:sdtPr><w:alias w:val=\"Block\"/></w:sdtPr><w:sdtContent>" +
        para("Inside the block control") +
        "</w:sdtContent></w:sdt>"
        "<w:p><w:r><w:t xml:space=\"preserve\">Dear </w:t></w:r><w:sdt><w:sdtPr>"
        "<w:dataBinding w:xpath=\"/inv/customer\" w:storeItemID=\"{ABC}\"/></w:sdtPr>"
        "<w:sdtContent><w:r><w:t>Stale</w:t></w:r></w:sdtContent></w:sdt></w:p>"
        "<mc:AlternateContent><mc:Choice Requires=\"w14\">" +
        para("Chosen branch") + "</mc:Choice><mc:Fallback>" + para("Fallback branch") +
        "</mc:Fallback></mc:AlternateContent>";
    // The binding's {ABC} matches the itemID in itemProps1.xml, and /inv/customer then selects Ada
    // in item1.xml. The relationship target starts with ../ because it is resolved from the word
    // folder.
    const std::string bytes =
        test::DocxBuilder::withBody(body)
            .part("customXml/item1.xml", "<inv><customer>Ada</customer></inv>")
            .part("customXml/itemProps1.xml",
                  "<ds:datastoreItem ds:itemID=\"{ABC}\" xmlns:ds=\"http://schemas."
                  "openxmlformats.org/officeDocument/2006/customXml\"/>")
            .rel("rId1", test::relType("customXml"), "../customXml/item1.xml")
            .bytes();

    MemorySource source(bytes.data(), bytes.size());
    std::ostringstream out;
    convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, {});
    test::PdfReader pdf(out.str());
    // With exactly one page, the searches for absent text below cover the whole document.
    ASSERT_EQ(pdf.pageCount(), 1);
    const std::string text = pdf.text(1);
    EXPECT_NE(text.find("Inside the block control"), std::string::npos) << text;
    // Searching for both words together also checks that the bound value lands in line after the
    // run.
    EXPECT_NE(text.find("Dear Ada"), std::string::npos) << text;
    EXPECT_EQ(text.find("Stale"), std::string::npos) << text;
    EXPECT_NE(text.find("Chosen branch"), std::string::npos) << text;
    EXPECT_EQ(text.find("Fallback branch"), std::string::npos) << text;
}

}  // namespace
}  // namespace tessaro
