// Small documents whose controls, fonts and imported chunks hold content, converted and read
// back from the PDF: each shows what it holds (the list item chosen, the embedded face, the
// body of a chunk in whatever encoding, and its colours) and nothing of what only describes it.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "support/alt_chunk_docx.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"
#include "support/utf16_text.h"

namespace tessaro {
namespace {

std::string para(const std::string& text) {
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

std::string sdt(const std::string& props, const std::string& content) {
    return "<w:sdt><w:sdtPr>" + props + "</w:sdtPr><w:sdtContent>" + content +
           "</w:sdtContent></w:sdt>";
}

const std::string kItems =
    "<w:listItem w:displayText=\"Alpha\" w:value=\"a\"/>"
    "<w:listItem w:displayText=\"Bravo\" w:value=\"b\"/>"
    "<w:listItem w:displayText=\"Charlie\" w:value=\"c\"/>";

// A combo box holding its second item among the runs of a paragraph, and a drop-down list
// holding its third as a block (its last value still names the first).
std::string listControls() {
    return test::DocxBuilder::withBody(
               "<w:p><w:r><w:t xml:space=\"preserve\">Combo: </w:t></w:r>" +
               sdt("<w:comboBox>" + kItems + "</w:comboBox>", "<w:r><w:t>Bravo</w:t></w:r>") +
               "</w:p>" +
               sdt("<w:dropDownList w:lastValue=\"a\">" + kItems + "</w:dropDownList>",
                   para("Charlie")))
        .bytes();
}

std::string readFile(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

constexpr const char* kFontKey = "{6C1C4F3A-92B5-4E8D-A1F0-3D7B25C9E864}";

// A face obfuscated as Word stores it: its first 32 bytes XORed with the key's 32 hexadecimal
// digits read as bytes from the end of the key text.
std::string obfuscated(std::string face, const std::string& key) {
    std::string digits;
    for (char c : key)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (std::size_t i = 0; i < 32 && i < face.size(); ++i) {
        const std::size_t at = digits.size() - 2 * (i % 16 + 1);
        face[i] = static_cast<char>(face[i] ^ std::stoi(digits.substr(at, 2), nullptr, 16));
    }
    return face;
}

// A paragraph in a serif font that only the document's own font table carries, named by the
// run (`rFonts`) or, when that is empty, only through the theme's minor font.
std::string embeddedSerif(const std::string& rFonts) {
    const std::string face = readFile("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
    EXPECT_GT(face.size(), 10000u);
    return test::DocxBuilder::withBody("<w:p><w:r><w:rPr>" + rFonts +
                                       "</w:rPr><w:t>Set in the embedded serif</w:t></w:r></w:p>")
        .part("word/theme/theme1.xml",
              "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
              "name=\"t\"><a:themeElements><a:fontScheme name=\"t\"><a:majorFont>"
              "<a:latin typeface=\"Held Serif\"/></a:majorFont><a:minorFont>"
              "<a:latin typeface=\"Held Serif\"/></a:minorFont></a:fontScheme>"
              "</a:themeElements></a:theme>")
        .part("word/fonts/font1.odttf", obfuscated(face, kFontKey))
        .part("word/_rels/fontTable.xml.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rIdF\" Type=\"" +
                  test::relType("font") + "\" Target=\"fonts/font1.odttf\"/></Relationships>")
        .part("word/fontTable.xml",
              std::string("<w:fonts ") + test::DocxBuilder::kNamespaces +
                  "><w:font w:name=\"Held Serif\"><w:family w:val=\"roman\"/>"
                  "<w:embedRegular r:id=\"rIdF\" w:fontKey=\"" + kFontKey +
                  "\"/></w:font></w:fonts>")
        .bytes();
}

// The head of an RTF document as Word writes it, around a body of two paragraphs.
const std::string kWordRtf =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1252\\uc1\\adeff31507\\deff0\\stshfdbch31505"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}"
    "Times New Roman;}}{\\colortbl;\\red0\\green0\\blue0;}"
    "{\\*\\defchp \\f31506\\fs22 }{\\*\\defpap \\ql \\li0\\ri0\\sa160 }\\noqfpromote "
    "{\\stylesheet{\\ql \\li0\\ri0 \\snext0 \\sqformat \\spriority0 Normal;}"
    "{\\*\\cs10 \\additive \\ssemihidden \\spriority1 Default Paragraph Font;}"
    "{\\*\\ts11\\tsrowd\\trftsWidthB3 \\snext11 \\ssemihidden Normal Table;}}"
    "{\\*\\rsidtbl \\rsid1450763\\rsid6488339}{\\*\\generator Riched20 10.0.19041}"
    "{\\info{\\author Ada Writer}{\\operator Ada Writer}{\\creatim\\yr2024\\mo3\\dy5}}"
    "{\\*\\xmlnstbl {\\xmlns1 http://schemas.microsoft.com/office/word/2003/wordml}}"
    "\\paperw12240\\paperh15840\\margl1440\\margr1440 \\pard\\plain \\ltrpar\\ql "
    "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid6488339 RtfFirst}\\par "
    "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid6488339 RtfSecond\\par }"
    "{\\*\\themedata 504b030414000600080000002100e9de0fbfff0000001c0200001300}\n"
    "{\\*\\colorschememapping 3c3f786d6c2076657273696f6e3d22312e30}\n"
    "{\\*\\latentstyles\\lsdstimax376\\lsdlockeddef0{\\lsdlockedexcept \\lsdqformat1 "
    "\\lsdpriority0 \\lsdlocked0 Normal;\\lsdqformat1 \\lsdpriority9 \\lsdlocked0 heading 1;}}"
    "{\\*\\datastore 0105000002000000180000004d73786d6c322e534158584d4c5265616465722e362e30}}";

// True when some pixel inside the word's box has exactly the colour `rgb` (at 144 dpi, so
// that a glyph's stems cover whole pixels).
bool drawnIn(const test::PdfReader& pdf, const test::PdfWord& w, unsigned rgb) {
    const test::PdfRaster raster = pdf.render(1, 144);
    for (int y = int(2 * w.Box.Y); y < int(2 * (w.Box.Y + w.Box.H)); ++y)
        for (int x = int(2 * w.Box.X); x < int(2 * (w.Box.X + w.Box.W)); ++x)
            if (raster.at(x, y) == rgb) return true;
    return false;
}

// The word `text` on page 1 is drawn in `rgb`.
void expectColour(const test::PdfReader& pdf, const std::string& text, unsigned rgb) {
    for (const test::PdfWord& w : pdf.words(1)) {
        if (w.Text != text) continue;
        EXPECT_TRUE(drawnIn(pdf, w, rgb)) << text << " not drawn in " << std::hex << rgb;
        return;
    }
    ADD_FAILURE() << "no word " << text;
}

// The PDF's font list names the embedded face.
void setInTheEmbeddedSerif(const test::PdfReader& pdf) {
    std::string names;
    for (const test::PdfFont& f : pdf.fonts()) names += f.BaseFont + " ";
    EXPECT_NE(names.find("LiberationSerif"), std::string::npos) << names;
}

TEST(HeldContentInThePdf, ShowsWhatTheDocumentHolds) {
    const std::string words = test::DocxBuilder::withBody(para("EmbeddedFirst") +
                                                          para("EmbeddedSecond"))
                                  .bytes();
    struct Row {
        const char* name;
        std::string docx;
        std::vector<std::string> shown;   // in this order
        std::vector<std::string> absent;  // nowhere in the text
        std::function<void(const test::PdfReader&)> check;
    };
    const std::vector<Row> rows = {
        {"list controls show the item they hold", listControls(),
         {"Combo: Bravo", "Charlie"}, {"Alpha"}, nullptr},
        {"a paragraph in an embedded, obfuscated serif font is set in it",
         embeddedSerif("<w:rFonts w:ascii=\"Held Serif\" w:hAnsi=\"Held Serif\"/>"),
         {"Set in the embedded serif"}, {}, setInTheEmbeddedSerif},
        {"a paragraph in the theme's embedded minor font is set in it",
         embeddedSerif("<w:rFonts w:asciiTheme=\"minorHAnsi\" w:hAnsiTheme=\"minorHAnsi\"/>"),
         {"Set in the embedded serif"}, {}, setInTheEmbeddedSerif},
        {"an HTML chunk's head adds nothing, a break in its title included",
         test::altChunkDocx("c.htm",
                   "<html><head><title>TitleStart<br/>TitleEnd</title>"
                   "<style>p { color: blue }</style></head><body><p>HtmlBody</p></body></html>"),
         {"Before", "HtmlBody", "After"}, {"TitleStart", "TitleEnd", "color"}, nullptr},
        {"an HTML chunk's CSS colours",
         test::altChunkDocx("c.htm",
                   "<p><span style=\"color: rgb(255,0,0)\">RgbRed</span> "
                   "<span style=\"color: rgba(0, 0, 100%, 0.5)\">RgbaBlue</span> "
                   "<font color=\"tan\">TanWord</font></p>"),
         {"RgbRed", "RgbaBlue", "TanWord"}, {},
         [](const test::PdfReader& pdf) {
             expectColour(pdf, "RgbRed", 0xFF0000);
             expectColour(pdf, "RgbaBlue", 0x0000FF);
             expectColour(pdf, "TanWord", 0xD2B48C);
         }},
        {"an RTF chunk as Word writes it prints only its body",
         test::altChunkDocx("c.rtf", kWordRtf),
         {"Before", "RtfFirst", "RtfSecond", "After"},
         {"Riched20", "504b03", "3c3f78", "Normal", "heading", "Default", "Ada", "schemas", "*"},
         nullptr},
        {"a .docx chunk prints its document's text", test::altChunkDocx("c.docx", words),
         {"Before", "EmbeddedFirst", "EmbeddedSecond", "After"}, {"PK", "\uFFFD"}, nullptr},
        {"a UTF-16LE HTML chunk prints its words",
         test::altChunkDocx("c.htm", test::utf16Bytes(u"<html><body><p>Utf16Html "
                                                      u"<b>Gr\u00FC\u00DFe</b></p>"
                                                      u"<p>SecondPara \u20AC5</p></body></html>",
                                                      false)),
         {"Before", "Utf16Html Gr\u00FC\u00DFe", "SecondPara \u20AC5", "After"},
         {"html", "\uFFFD"}, nullptr},
        {"a UTF-16BE text chunk prints its words",
         test::altChunkDocx("c.txt", test::utf16Bytes(u"Utf16Text caf\u00E9\r\n\r\nLastLine",
                                                      true)),
         {"Before", "Utf16Text caf\u00E9", "LastLine", "After"}, {"\uFFFD"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemorySource source(row.docx.data(), row.docx.size());
        std::ostringstream out;
        convert::ConvertReader(source, static_cast<std::int64_t>(row.docx.size()), out, {});
        test::PdfReader pdf(out.str());
        ASSERT_EQ(pdf.pageCount(), 1);
        const std::string text = pdf.text(1);
        std::size_t pos = 0;
        for (const std::string& word : row.shown) {
            const std::size_t at = text.find(word, pos);
            ASSERT_NE(at, std::string::npos) << word << " missing after " << pos << ":\n" << text;
            pos = at + word.size();
        }
        for (const std::string& word : row.absent)
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in:\n" << text;
        if (row.check) row.check(pdf);
    }
}

}  // namespace
}  // namespace tessaro
