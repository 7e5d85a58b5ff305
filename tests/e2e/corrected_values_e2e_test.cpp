// One value beyond what can be drawn (a run of a billion points or of a negative size, a page
// or a picture taller than any page, a page or a picture too small to hold anything) is taken
// as the nearest size that can be drawn, or not at all, the rest of the document converts,
// and the correction is logged once however often it was made; likewise a value the layout
// takes in bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "convert/convert.h"
#include "platform/base/source.h"
#include "platform/image/image.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro {
namespace {

const std::string kAfter =
    "<w:p><w:r><w:t xml:space=\"preserve\">The rest converts</w:t></w:r></w:p>";

std::string hugeRun(const std::string& text) {
    return "<w:p><w:r><w:rPr><w:sz w:val=\"2000000000\"/></w:rPr><w:t>" + text +
           "</w:t></w:r></w:p>";
}

std::string tallDrawing() {
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"1000000000000000\"/>"
           "<wp:docPr id=\"1\" name=\"Picture 1\"/></wp:inline></w:drawing></w:r></w:p>";
}

// A picture (a white pixel) drawn in a box cx x cy EMU.
std::string pictureDocx(const std::string& cx, const std::string& cy) {
    image::Picture white;
    white.Width = white.Height = 1;
    white.Rgba = {255, 255, 255, 255};
    const std::string body =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"" + cx + "\" cy=\"" + cy + "\"/>"
        "<wp:docPr id=\"1\" name=\"p\"/><a:graphic><a:graphicData uri=\"http://schemas."
        "openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill><a:blip "
        "r:embed=\"rIdP\"/></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
        cx + "\" cy=\"" + cy + "\"/></a:xfrm><a:prstGeom prst=\"rect\"/></pic:spPr></pic:pic>"
        "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    return test::DocxBuilder::withBody(body + kAfter)
        .rel("rIdP", test::relType("image"), "media/p.png")
        .part("word/media/p.png", image::encodePng(white))
        .bytes();
}

std::string pageDocx(const std::string& w, const std::string& h) {
    return test::DocxBuilder::withBody(kAfter + "<w:sectPr><w:pgSz w:w=\"" + w + "\" w:h=\"" + h +
                                       "\"/></w:sectPr>")
        .bytes();
}

// A page of text under the given section properties.
std::string sectionDocx(const std::string& sectPrInner) {
    return test::DocxBuilder::withBody(kAfter + "<w:sectPr>" + sectPrInner + "</w:sectPr>").bytes();
}

// A fixed table of two columns whose grid adds up to far more than any page.
std::string wideTable() {
    return "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>"
           "<w:gridCol w:w=\"2000000000\"/><w:gridCol w:w=\"2000000000\"/></w:tblGrid><w:tr>"
           "<w:tc><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
           "<w:tc><w:p><w:r><w:t>b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>";
}

// A list paragraph whose level's label text is `label` ("%1" the item's number).
std::string listDocx(const std::string& label) {
    const std::string numbering =
        std::string("<w:numbering ") + test::DocxBuilder::kNamespaces +
        "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
        "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"" + label + "\"/></w:lvl>"
        "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
        "</w:numbering>";
    return test::DocxBuilder::withBody(
               R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr>)"
               R"(<w:rPr><w:sz w:val="2"/></w:rPr></w:pPr><w:r><w:t>item</w:t></w:r></w:p>)" +
               kAfter)
        .part("word/numbering.xml", numbering)
        .bytes();
}

// Every page's footer shows its number through the picture `picture`, in 1 pt text.
std::string footerPictureDocx(const std::string& picture) {
    const std::string footer =
        std::string("<w:ftr ") + test::DocxBuilder::kNamespaces +
        R"(><w:p><w:r><w:rPr><w:sz w:val="2"/></w:rPr><w:fldChar w:fldCharType="begin"/></w:r>)"
        R"(<w:r><w:instrText xml:space="preserve"> PAGE \# )" + picture +
        R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
        R"(<w:r><w:rPr><w:sz w:val="2"/></w:rPr><w:t>1</w:t></w:r>)"
        R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:p></w:ftr>)";
    return test::DocxBuilder::withBody(
               kAfter + R"(<w:sectPr><w:footerReference w:type="default" r:id="rF"/></w:sectPr>)")
        .part("word/footer1.xml", footer)
        .rel("rF", test::relType("footer"), "footer1.xml")
        .bytes();
}

// A clustered column chart of two series; `plotExtra` goes into its c:barChart and
// `valAxExtra` into its value axis.
std::string columnChartDocx(const std::string& plotExtra, const std::string& valAxExtra) {
    const auto series = [](int i, const char* values) {
        const std::string n = std::to_string(i);
        return "<c:ser><c:idx val=\"" + n + "\"/><c:order val=\"" + n +
               "\"/><c:cat><c:strLit><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>A</c:v></c:pt>"
               "<c:pt idx=\"1\"><c:v>B</c:v></c:pt></c:strLit></c:cat><c:val><c:numLit>"
               "<c:ptCount val=\"2\"/>" + values + "</c:numLit></c:val></c:ser>";
    };
    const std::string chart =
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart><c:plotArea><c:barChart><c:barDir val=\"col\"/>"
        "<c:grouping val=\"clustered\"/>" +
        series(0, "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt>") +
        series(1, "<c:pt idx=\"0\"><c:v>3</c:v></c:pt><c:pt idx=\"1\"><c:v>4</c:v></c:pt>") +
        plotExtra +
        "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/>"
        "<c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/>"
        "<c:axPos val=\"l\"/>" + valAxExtra +
        "<c:crossAx val=\"1\"/></c:valAx></c:plotArea></c:chart></c:chartSpace>";
    const std::string drawing =
        "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"3657600\" cy=\"2286000\"/>"
        "<wp:docPr id=\"1\" name=\"c\"/><a:graphic><a:graphicData uri=\"http://schemas."
        "openxmlformats.org/drawingml/2006/chart\"><c:chart xmlns:c=\"http://schemas."
        "openxmlformats.org/drawingml/2006/chart\" r:id=\"rIdC\"/></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r></w:p>";
    return test::DocxBuilder::withBody(drawing + kAfter)
        .part("word/charts/chart1.xml", chart)
        .rel("rIdC", test::relType("chart"), "charts/chart1.xml")
        .bytes();
}

// A table whose grid has `columns` narrow columns and whose one row has one cell.
std::string gridDocx(int columns) {
    std::string grid;
    for (int i = 0; i < columns; ++i) grid += R"(<w:gridCol w:w="10"/>)";
    return test::DocxBuilder::withBody("<w:tbl><w:tblGrid>" + grid +
                                       "</w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>a</w:t></w:r>"
                                       "</w:p></w:tc></w:tr></w:tbl>" +
                                       kAfter)
        .bytes();
}

// A one-cell table with the given table, row and cell properties, then the text after.
std::string oneCellTable(const std::string& tblPr, const std::string& trPr,
                         const std::string& tcPr) {
    return test::DocxBuilder::withBody("<w:tbl><w:tblPr>" + tblPr +
                                       R"(</w:tblPr><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid>)"
                                       "<w:tr><w:trPr>" + trPr + "</w:trPr><w:tc><w:tcPr>" + tcPr +
                                       "</w:tcPr><w:p><w:r><w:t>a</w:t></w:r></w:p></w:tc>"
                                       "</w:tr></w:tbl>" +
                                       kAfter)
        .bytes();
}

// A paragraph holding the field `instr` with no result.
std::string fieldParagraph(const std::string& instr) {
    return R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText )"
           R"(xml:space="preserve"> )" + instr +
           R"( </w:instrText></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
}

// The PDF of `bytes`, every line the conversion logs appended to `lines`.
std::string convertLogging(const std::string& bytes, std::vector<std::string>& lines) {
    MemorySource source(bytes.data(), bytes.size());
    render::Options options;
    options.Logger = [&](const std::string& line) { lines.push_back(line); };
    std::ostringstream out;
    convert::ConvertReader(source, static_cast<std::int64_t>(bytes.size()), out, options);
    return out.str();
}

// A line about a corrected value, from the reader or the renderer.
bool corrected(const std::string& line) {
    return line.starts_with("parse docx:") || line.starts_with("render pdf:");
}

struct correctionCase {
    const char* name;
    std::string bytes;
    std::string line;  // the one log line expected
    // Whether the text after the value shows: not on a page too narrow for its margins.
    bool textShown = true;
};

TEST(CorrectedValues, ConvertAndAreLoggedOnce) {
    auto docx = [](const std::string& body) { return test::DocxBuilder::withBody(body).bytes(); };
    const std::vector<correctionCase> cases = {
        {"font size", docx(hugeRun("A") + hugeRun("B") + kAfter),
         "parse docx: font size above 1638 pt taken as that size (2 times)"},
        {"negative font size",
         docx("<w:p><w:r><w:rPr><w:sz w:val=\"-2147483648\"/></w:rPr><w:t>A</w:t></w:r></w:p>" +
              kAfter),
         "parse docx: negative font size ignored"},
        {"page side", pageDocx("12240", "2000000000"),
         "parse docx: page side above 14400 pt taken as that size"},
        {"page 10 twips wide", pageDocx("10", "15840"),
         "parse docx: page side below 7.2 pt taken as that size", false},
        {"negative page side", pageDocx("-12240", "15840"), "parse docx: negative page side ignored"},
        {"drawing side", docx(tallDrawing() + kAfter),
         "parse docx: drawing side above 14400 pt taken as that size"},
        {"picture 1 EMU wide", pictureDocx("1", "914400"),
         "parse docx: drawing side below 0.01 pt taken as that size"},
        // Values the layout takes in bounds: logged by the renderer, once per kind.
        {"column separators", sectionDocx(R"(<w:cols w:num="60" w:space="0" w:sep="1"/>)"),
         "render pdf: column separators beyond the first 45 not drawn", false},
        {"table width", docx(wideTable() + wideTable() + kAfter),
         "render pdf: table wider than 100000 pt scaled to that width (2 times)"},
        // A dotted leader in 1 pt text to a tab stop some 14,000 pt on, on the widest page.
        {"tab leader",
         test::DocxBuilder::withBody(
             R"(<w:p><w:pPr><w:tabs><w:tab w:val="left" w:leader="dot" w:pos="280000"/>)"
             R"(</w:tabs></w:pPr><w:r><w:rPr><w:sz w:val="2"/></w:rPr><w:tab/><w:t>x</w:t></w:r>)"
             R"(</w:p>)" +
             kAfter + R"(<w:sectPr><w:pgSz w:w="288000" w:h="15840"/></w:sectPr>)")
             .bytes(),
         "render pdf: tab leader cut at 4096 bytes"},
        {"list label", listDocx(std::string(5000, 'x') + "%1."),
         "render pdf: list label longer than 4096 bytes cut to that length"},
        {"field number picture", footerPictureDocx(std::string(5000, '0')),
         "render pdf: field number picture padded past 4096 digits held to that many"},
        {"chart number format",
         columnChartDocx("", R"(<c:numFmt formatCode="0.)" + std::string(5000, '0') +
                                 R"(" sourceLinked="0"/>)"),
         "render pdf: chart number format padded past 4096 digits held to that many"},
        {"chart gap width", columnChartDocx(R"(<c:gapWidth val="1000"/>)", ""),
         "render pdf: chart gap width above 500% drawn with at most 85% of its slot as gap"},
        {"chart overlap", columnChartDocx(R"(<c:overlap val="250"/>)", ""),
         "render pdf: chart overlap outside -100 to 100% taken as the nearest"},
        {"chart point past the cap",
         columnChartDocx(R"(<c:ser><c:idx val="2"/><c:order val="2"/><c:val><c:numLit>)"
                         R"(<c:ptCount val="1"/><c:pt idx="100000"><c:v>5</c:v></c:pt>)"
                         R"(</c:numLit></c:val></c:ser>)",
                         ""),
         "parse docx: chart points past the first 100000 left out"},
        // Table lengths past 100,000 pt (2,000,000 twips), each held to that bound.
        {"table indent", oneCellTable(R"(<w:tblInd w:w="-3000000" w:type="dxa"/>)", "", ""),
         "render pdf: table indent outside -100000 to 100000 pt taken as the nearest"},
        {"cell margin",
         oneCellTable("", "", R"(<w:tcMar><w:left w:w="3000000" w:type="dxa"/></w:tcMar>)"),
         "render pdf: table cell margin outside -100000 to 100000 pt taken as the nearest"},
        {"cell spacing",
         oneCellTable(R"(<w:tblCellSpacing w:w="-3000000" w:type="dxa"/>)", "", ""),
         "render pdf: table cell spacing outside -100000 to 100000 pt taken as the nearest"},
        {"space before a row", oneCellTable("", R"(<w:wBefore w:w="3000000" w:type="dxa"/>)", ""),
         "render pdf: table row space before its first cell outside -100000 to 100000 pt taken "
         "as the nearest"},
        {"floating table position",
         oneCellTable(R"(<w:tblpPr w:horzAnchor="page" w:tblpX="-3000000"/>)", "", ""),
         "render pdf: floating table position outside -100000 to 100000 pt taken as the nearest"},
        {"grid columns", gridDocx(1001),
         "parse docx: table grid of more than 1000 columns laid out in the first 1000"},
        {"TC level", docx(fieldParagraph(R"(TC "Entry" \l 12)") + kAfter),
         "render pdf: TC field level outside 1 to 9 taken as 1"},
        {"VML fill opacity",
         docx(R"(<w:p><w:r><w:pict><v:rect style="width:100pt;height:50pt" fillcolor="red">)"
              R"(<v:fill opacity="3"/></v:rect></w:pict></w:r></w:p>)" +
              kAfter),
         "parse docx: shape fill opacity outside 0 to 1 taken as the nearest"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        test::PdfReader pdf(convertLogging(c.bytes, lines));
        std::string text;
        for (int page = 1; page <= pdf.pageCount(); ++page) text += pdf.text(page);
        EXPECT_GE(pdf.pageCount(), 1);
        if (c.textShown) {
            EXPECT_NE(text.find("The rest converts"), std::string::npos) << text;
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), c.line), 1);
        for (const auto& line : lines)
            EXPECT_TRUE(line == c.line || !corrected(line)) << line;
    }
}

TEST(CorrectedValues, NothingIsLoggedForOrdinaryValues) {
    // Plain text, and values at the very edge of what is taken as written.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"plain text", test::DocxBuilder::withBody(kAfter).bytes()},
        {"list label at the cap", listDocx(std::string(4093, 'x') + "%1.")},
        {"field picture at the cap", footerPictureDocx(std::string(4096, '0'))},
        {"widest chart gap and overlap",
         columnChartDocx(R"(<c:gapWidth val="500"/><c:overlap val="-100"/>)", "")},
        {"grid at the cap", gridDocx(1000)},
        {"table lengths at the cap",
         oneCellTable(R"(<w:tblInd w:w="-2000000" w:type="dxa"/>)"
                      R"(<w:tblCellSpacing w:w="-2000000" w:type="dxa"/>)",
                      R"(<w:wBefore w:w="2000000" w:type="dxa"/>)",
                      R"(<w:tcMar><w:left w:w="2000000" w:type="dxa"/></w:tcMar>)")},
        {"floating table at the cap",
         oneCellTable(R"(<w:tblpPr w:horzAnchor="page" w:tblpX="-2000000"/>)", "", "")},
        {"TC level 9",
         test::DocxBuilder::withBody(fieldParagraph(R"(TC "Entry" \l 9)") + kAfter).bytes()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        convertLogging(bytes, lines);
        for (const auto& line : lines) EXPECT_FALSE(corrected(line)) << line;
    }
}

}  // namespace
}  // namespace tessaro
