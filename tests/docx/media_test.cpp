/*
 * Checks the helpers that turn embedded media, charts, diagrams, spreadsheet grids, nested
 * documents and border markup into labels, plain text or model values. Binary headers are built
 * byte by byte, and package parts come from small in-memory archives whose entries are handed
 * straight to the function under test. The entries and indexes taken from an archive are used
 * while it is still in scope. The remaining tests pass literals or hand-built model blocks and
 * compare exact results, including what is left after bad input.
 */
#include "docx/media.h"

#include <gtest/gtest.h>

#include "docx/archive_fixture.h"
#include "docx/chart/chart.h"
#include "docx/drawing/drawing.h"
#include "docx/drawing/smartart.h"
#include "docx/drawing/vml.h"
#include "docx/embed/embedded_docx.h"
#include "docx/embed/ole_excel.h"
#include "docx/package/read_all.h"
#include "docx/story/tables.h"
#include "platform/base/error.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

// An EMF header record: type 1, bounds at 8..23, the " EMF" signature at 40.
std::string emfHeader(int left, int top, int right, int bottom, bool signature = true) {
    // The buffer starts as 88 zero bytes, and the same 88 is written at offset 4 as the record's
    // size, so the two must change together.
    std::string h(88, '\0');
    // Writes a 32-bit value in little-endian order whatever the host's byte order; -10 becomes F6
    // FF FF FF.
    auto put = [&](std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i) h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, 1);
    put(4, 88);
    put(8, left);
    put(12, top);
    put(16, right);
    put(20, bottom);
    // Leaving the signature out gives a record that is otherwise identical, which shows that type
    // 1 alone does not make an EMF.
    if (signature) h.replace(40, 4, " EMF");
    return h;
}

// A placeable WMF header: key D7 CD C6 9A, then bounds as 16-bit values at 6..13.
std::string placeableWmf(int left, int top, int right, int bottom) {
    std::string h(40, '\0');
    h.replace(0, 4, "\xD7\xCD\xC6\x9A");
    // Stores the low 16 bits, low byte first, so bounds have to fit into 16 bits.
    auto put = [&](std::size_t at, int v) {
        h[at] = static_cast<char>(v & 0xFF);
        h[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put(6, left);
    put(8, top);
    put(10, right);
    put(12, bottom);
    return h;
}

// The name is matched without regard to case, and content can identify a file whose name says
// nothing. The size is the difference of the bounds: -10 to 90 by -10 to 40 gives 100×50. The
// widest case, 2147483647 minus -2147483647, is 4294967294 and does not fit a signed 32-bit
// integer, so the subtraction needs a wider type.
TEST(VectorMediaFormat, LabelsEmfAndWmfByNameOrContent) {
    struct Case {
        const char* target;
        std::string content;
        // No value means that the file is neither EMF nor WMF, which differs from a bare "EMF" or
        // "WMF" without a known size.
        std::optional<std::string> want;
    } cases[] = {
        {"media/image.emf", emfHeader(0, 0, 800, 600), "EMF 800×600"},
        {"media/IMAGE.EMF", emfHeader(-10, -10, 90, 40), "EMF 100×50"},
        {"media/image.bin", emfHeader(0, 0, 8, 6), "EMF 8×6"},
        {"media/image.bin", emfHeader(0, 0, 8, 6, false), std::nullopt},
        {"media/image.emf", "", "EMF"},
        {"media/image.emf", emfHeader(-2147483647, 0, 2147483647, 1), "EMF 4294967294×1"},
        {"media/image.wmf", std::string(40, '\0'), "WMF"},
        {"media/image.bin", placeableWmf(0, 0, 1000, 500), "WMF 1000×500"},
        {"media/image.bin", std::string("\x01\x00\x09\x00", 4) + std::string(36, 'x'), "WMF"},
        {"media/image.png", "\x89PNG\r\n\x1a\n", std::nullopt},
    };
    for (const auto& c : cases) {
        // The entry is called word/x in every case, so its own name gives no hint and only target
        // and content count.
        test::OpenArchive pkg({{"word/x", c.content}});
        EXPECT_EQ(vectorMediaFormat(c.target, &pkg.entry("word/x")), c.want) << c.target;
    }
    // Without an entry the label rests on the name alone.
    EXPECT_EQ(vectorMediaFormat("media/a.wmf", nullptr), "WMF");
}

// Diagram points are joined by arrows and the runs within one by spaces; points of type parTrans,
// sibTrans and pres are left out, while "doc" is kept.
TEST(ExtractText, ChartAndDiagramParts) {
    const std::string diagram = R"(<dgm:dataModel xmlns:dgm="d" xmlns:a="a"><dgm:ptLst>
        <dgm:pt modelId="0" type="doc"><dgm:t><a:p><a:r><a:t>A</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="1"><dgm:t><a:p><a:r><a:t>B</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="2" type="parTrans"><dgm:t><a:p><a:r><a:t>skip</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="3" type="sibTrans"><dgm:t><a:p><a:r><a:t>skip</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="4" type="pres"><dgm:t><a:p><a:r><a:t>skip</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="5"><dgm:t><a:p><a:r><a:t>Hello</a:t></a:r><a:r><a:t>World</a:t></a:r></a:p></dgm:t></dgm:pt>
        <dgm:pt modelId="6"><dgm:t><a:p><a:r><a:t>C</a:t></a:r></a:p></dgm:t></dgm:pt>
        </dgm:ptLst></dgm:dataModel>)";
    const std::string chart =
        "<c:chartSpace xmlns:c='c'><c:v> Sales </c:v><c:v/><c:v>2020</c:v>"
        "<c:v><![CDATA[ Q1 ]]></c:v></c:chartSpace>";
    test::OpenArchive pkg({{"data.xml", diagram},
                           {"chart.xml", chart},
                           {"broken.xml", "<c:chartSpace xmlns:c='c'><c:v>Part</c:v><c:v>"}});

    std::string text;
    extractDiagramText(pkg.entry("data.xml"), text);
    EXPECT_EQ(text, "A → B → Hello World → C");
    extractChartText(pkg.entry("chart.xml"), text);
    // The string still held the diagram text, so the extractor replaces it rather than appending.
    // Values are trimmed, CDATA included, and empty ones add no extra space.
    EXPECT_EQ(text, "Sales 2020 Q1");

    text.clear();
    EXPECT_THROW(extractChartText(pkg.entry("broken.xml"), text), Error);
    // Text read before the XML broke off stays in the output even though the call throws.
    EXPECT_EQ(text, "Part");
}

// A sibling shares the number of its chart or data part: chart1.xml leads to colors1.xml, and
// chart2.xml to nothing here. The word/ prefix may be missing from the given path.
TEST(SiblingParts, ChartAndDiagramNeighbours) {
    test::OpenArchive pkg({{"word/charts/colors1.xml", "c"},
                           {"word/charts/style1.xml", "s"},
                           {"word/diagrams/drawing1.xml", "d"},
                           {"word/diagrams/layout1.xml", "l"}});
    partIndex parts = pkg.parts();
    struct Case {
        const char* what;
        const zip::Entry* got;
        const char* want;  // nullptr: no sibling
    } cases[] = {
        {"colors", chartSibling(parts, "word/charts/chart1.xml", "colors"),
         "word/charts/colors1.xml"},
        {"style without word/", chartSibling(parts, "charts/chart1.xml", "style"),
         "word/charts/style1.xml"},
        {"not chart*", chartSibling(parts, "word/charts/graph1.xml", "style"), nullptr},
        {"no such part", chartSibling(parts, "word/charts/chart2.xml", "colors"), nullptr},
        {"drawing", diagramSibling(parts, "diagrams/data1.xml", "drawing"),
         "word/diagrams/drawing1.xml"},
        {"layout", diagramSibling(parts, "diagrams/data1.xml", "layout"),
         "word/diagrams/layout1.xml"},
        {"not data*", diagramSibling(parts, "diagrams/model1.xml", "layout"), nullptr},
    };
    for (const auto& c : cases) {
        if (!c.want) {
            EXPECT_EQ(c.got, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(c.got, nullptr) << c.what;
        EXPECT_EQ(c.got->name(), c.want) << c.what;
    }
    EXPECT_TRUE(isChartExRel("http://schemas.microsoft.com/office/2014/relationships/chartEx"));
    // The lower-case spelling has to match as well as "chartEx".
    EXPECT_TRUE(isChartExRel("x/chartex/y"));
    EXPECT_FALSE(isChartExRel("http://schemas.openxmlformats.org/x/chart"));
}

TEST(PureHelpers, CropsGridsAndBorders) {
    struct Crop {
        const char* in;
        double want;
    } crops[] = {{"50%", 50000}, {" 32768f ", 50000}, {"0.25", 25000}, {"", 0}, {"x%", 0}};
    // Results are in thousandths of a percent. A trailing "f" means 65536ths, so 32768f is one
    // half, or 50000, the same as 50%; text that is no number gives 0.
    for (const auto& c : crops) EXPECT_DOUBLE_EQ(parseVMLCropPct(c.in), c.want) << c.in;

    // Trailing empty cells and rows are dropped, but a gap inside is kept: the empty second cell
    // leaves two tabs and the blank second row an empty line.
    EXPECT_EQ(flattenExcelGrid("t", {{"a", "", "b", ""}, {"", ""}, {"c"}, {}, {"", ""}}),
              "a\t\tb\n\nc");
    EXPECT_EQ(flattenExcelGrid("t", {{""}}), "");

    auto para = [](std::vector<std::string> texts) {
        Paragraph p;
        for (auto& t : texts) p.Runs.emplace_back().Text = t;
        return std::make_shared<Block>(std::move(p));
    };
    auto cell = [&](std::string text) {
        auto c = std::make_shared<TableCell>();
        // Two paragraphs per cell show that a line break inside a cell comes before the tab to the
        // next one.
        c->Blocks = {para({text}), para({"+"})};
        return c;
    };
    auto row = std::make_shared<TableRow>();
    row->Cells = {cell("a"), cell("b")};
    Table table;
    // Both rows are the same shared object, so the row's text is expected twice.
    table.Rows = {row, row};
    Blocks blocks = {para({"Hello ", "world"}), std::make_shared<Block>(table), para({"end"})};
    // Paragraphs and rows on lines of their own, the cells of a row separated by tabs.
    EXPECT_EQ(flattenEmbeddedDocxText(blocks), "Hello world\na\n+\tb\n+\na\n+\tb\n+\nend");

    xml::Part p(R"(<w:pBdr xmlns:w="w"><w:top w:val="single" w:sz="12" w:color="FF0000"/>
        <w:start w:val="double" w:sz="x"/><w:between w:val="single"/><w:tl2br w:val="dotted"/>
        </w:pBdr>)");
    CellBorders b;
    // The markup has no bottom border, so this preset has to survive: decoding only overwrites the
    // sides it finds.
    b.Bottom.Style = model::BorderStyle::Triple;
    decodeCellBorders(p.root(), b);
    EXPECT_EQ(b.Top.Style, model::BorderStyle::Single);
    // w:sz counts eighths of a point, so 12 gives 1.5, and an unreadable size such as "x" gives 0.
    // The start side is stored as Left, and end as Right further down.
    EXPECT_DOUBLE_EQ(b.Top.Sz, 1.5);
    EXPECT_EQ(b.Top.Color, "FF0000");
    EXPECT_EQ(b.Left.Style, model::BorderStyle::Double);
    EXPECT_DOUBLE_EQ(b.Left.Sz, 0);
    EXPECT_EQ(b.Bottom.Style, model::BorderStyle::Triple);
    EXPECT_EQ(b.TL2BR.Style, model::BorderStyle::Dotted);

    xml::Part t(R"(<w:tblBorders xmlns:w="w"><w:insideH w:val="single" w:sz="4"/>
        <w:end w:val="dashed"/></w:tblBorders>)");
    TableBorders tb;
    EXPECT_FALSE(tb.Has());
    decodeTableBorders(t.root(), tb);
    EXPECT_DOUBLE_EQ(tb.InsideH.Sz, 0.5);
    EXPECT_EQ(tb.Right.Style, model::BorderStyle::Dashed);
    EXPECT_TRUE(tb.Has());

    xml::Part e("<w:t xmlns:w='w'>a<w:x>skipped</w:x>b<![CDATA[c]]></w:t>");
    // Only the element's own text and CDATA are joined; the text of a nested element is skipped.
    EXPECT_EQ(readElementText(e.root()), "abc");
}

TEST(ReadAllToBytes, ReadsTheWholeSourceOrRefusesTheSize) {
    const std::string data = "0123456789";
    MemorySource src(data.data(), data.size());
    EXPECT_EQ(readAllToBytes(src, 10), data);
    // The result has the requested size even when the source is shorter: ten bytes of data, then
    // ten zeros.
    EXPECT_EQ(readAllToBytes(src, 20), data + std::string(10, '\0'));  // zero past the end
    for (std::int64_t size : {0, -3}) {
        try {
            readAllToBytes(src, size);
            // Reached only when nothing was thrown. The try block is there because the message is
            // checked too, which EXPECT_THROW alone would not do.
            ADD_FAILURE() << size;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "invalid size " + std::to_string(size));
        }
    }
}

}  // namespace
}  // namespace tessaro::docx
