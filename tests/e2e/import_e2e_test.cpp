// Imported chunks and embedded objects reach the PDF as text at their place in the body:
// HTML, XHTML, MHTML (quoted-printable and base64), RTF and plain-text chunks, an embedded
// document and an embedded workbook.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/zip_fixtures.h"

namespace tessaro {
namespace {

// Text goes into the XML unescaped, so callers must pass strings without markup characters. The
// preserve attribute keeps leading and trailing spaces.
std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string chunk(const std::string& rid) { return "<w:altChunk r:id=\"" + rid + "\"/>"; }

std::string object(const std::string& rid) {
    return "<w:p><w:r><w:object><o:OLEObject Type=\"Embed\" r:id=\"" + rid +
           "\"/></w:object></w:r></w:p>";
}

// The body must already be encoded as `encoding` names, since nothing is encoded here. The header
// states the boundary as =_b, each part opens with two dashes before it, and the last line adds
// two more after it to close the message.
std::string mhtml(const std::string& encoding, const std::string& body) {
    return "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"=_b\"\r\n\r\n"
           "--=_b\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: " +
           encoding + "\r\n\r\n" + body + "\r\n--=_b--\r\n";
}

TEST(ImportedContentInThePdf, EveryKindShowsInOrderAtItsPlace) {
    // The first cell has type s, so its 0 is an index into the shared strings and must print as
    // SheetCell. The second cell has no type, so its 42 is the value itself.
    const std::string workbook = test::storedZip(
        {{"xl/worksheets/sheet1.xml",
          "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c><c><v>42</v></c></row>"
          "</sheetData></worksheet>"},
         {"xl/sharedStrings.xml", "<sst><si><t>SheetCell</t></si></sst>"}});
    const std::string embedded =
        test::DocxBuilder::withBody(para("EmbeddedDocText")).bytes();
    const std::string aFChunk = test::relType("aFChunk");
    // The body sets the expected order, while the parts and relationships may be added in any
    // order because they are found by id. In the quoted-printable part, =3D decodes to an equals
    // sign and the = before the line break is a soft break, so the two halves must join as
    // QuotedPrintableText.
    const std::string bytes =
        test::DocxBuilder::withBody(
            para("StartMarker") + chunk("rHtml") + para("AfterHtml") + chunk("rXhtml") +
            chunk("rQp") + chunk("rB64") + chunk("rRtf") + chunk("rTxt") + object("rDoc") +
            object("rXls") + para("EndMarker"))
            .part("word/a.htm",
                  "<html><body><h1>HtmlHeading</h1><p>HtmlPara <b>BoldWord</b> "
                  "<a href='https://example.com/x'>LinkWord</a></p>"
                  "<ol><li>FirstItem</li><li>SecondItem</li></ol>"
                  "<table><tr><td>CellA1</td><td>CellB1</td></tr>"
                  "<tr><td>CellA2</td><td>CellB2</td></tr></table></body></html>")
            .part("word/b.xhtml",
                  "<?xml version=\"1.0\"?><html xmlns=\"http://www.w3.org/1999/xhtml\">"
                  "<body><p>XhtmlText</p></body></html>")
            .part("word/c.mht", mhtml("quoted-printable", "<p class=3D\"x\">QuotedPrintable=\r\nText</p>"))
            .part("word/d.mht", mhtml("base64", "PHA+QmFzZTY0VGV4dDwvcD4="))  // <p>Base64Text</p>
            .part("word/e.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}RtfText\\par RtfSecond}")
            .part("word/f.txt", "PlainText\r\n\r\nPlainSecond")
            .part("word/embeddings/g.docx", embedded)
            .part("word/embeddings/h.xlsx", workbook)
            .rel("rHtml", aFChunk, "a.htm")
            .rel("rXhtml", aFChunk, "b.xhtml")
            .rel("rQp", aFChunk, "c.mht")
            .rel("rB64", aFChunk, "d.mht")
            .rel("rRtf", aFChunk, "e.rtf")
            .rel("rTxt", aFChunk, "f.txt")
            .rel("rDoc", test::relType("package"), "embeddings/g.docx")
            .rel("rXls", test::relType("package"), "embeddings/h.xlsx")
            .bytes();

    MemorySource source(bytes.data(), bytes.size());
    std::ostringstream out;
    convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, {});
    test::PdfReader pdf(out.str());
    std::string text;
    // Joining the pages lets the order check below run across page breaks.
    for (int p = 1; p <= pdf.pageCount(); ++p) text += pdf.text(p);

    // The numbers in "1. FirstItem" and "2. SecondItem" are not in the HTML source; they must come
    // from the ordered list.
    const std::vector<std::string> order = {
        "StartMarker", "HtmlHeading", "HtmlPara",  "BoldWord",   "LinkWord",
        "1. FirstItem", "2. SecondItem", "CellA1", "CellB1",     "CellA2",
        "CellB2",      "AfterHtml",   "XhtmlText", "QuotedPrintableText", "Base64Text",
        "RtfText",     "RtfSecond",   "PlainText", "PlainSecond", "EmbeddedDocText",
        "SheetCell",   "42",          "EndMarker"};
    std::size_t pos = 0;
    for (const auto& word : order) {
        // Each search starts where the last match ended, so a word that is present but too early
        // counts as missing. The assertion stops at the first such word, because later offsets
        // would mean nothing.
        std::size_t at = text.find(word, pos);
        ASSERT_NE(at, std::string::npos) << word << " missing after offset " << pos << ":\n" << text;
        pos = at + word.size();
    }
    // Tags or RTF control words in the text would mean a chunk was printed as source instead of
    // being parsed.
    EXPECT_EQ(text.find("<p"), std::string::npos) << text;
    EXPECT_EQ(text.find("rtf1"), std::string::npos) << text;

    bool linked = false;
    for (const auto& link : pdf.links()) linked |= link.Uri == "https://example.com/x";
    EXPECT_TRUE(linked);
    EXPECT_EQ(test::qpdfCheck(out.str()), "");
}

}  // namespace
}  // namespace tessaro
