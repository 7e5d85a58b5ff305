/*
 * Checks how an embedded workbook becomes a grid of cell texts and how that grid becomes text in a
 * document. Helpers wrap XML fragments in sheet and shared-string parts, zip them, and place the
 * workbook in an outer archive for the loader to read. Whole grids are compared, so the padding
 * for skipped rows and columns counts too. The last test parses complete documents, where a
 * workbook that gives no text leaves a placeholder.
 */
#include "docx/embed/ole_excel.h"

#include <gtest/gtest.h>

#include "docx/archive_fixture.h"
#include "docx/embed/embed_fixture.h"
#include "docx/reader_fixture.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "support/zip_fixtures.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using Grid = std::vector<std::vector<std::string>>;

const std::string kNs = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";

// The fragment goes in as written and need not be balanced: one that leaves a cell open meets
// these closing tags inside it, which makes a cut-off sheet.
std::string sheet(const std::string& sheetData) {
    return "<worksheet " + kNs + "><sheetData>" + sheetData + "</sheetData></worksheet>";
}

std::string sharedStrings(const std::string& items) { return "<sst " + kNs + ">" + items + "</sst>"; }

// A workbook package of the given parts.
std::string workbook(const std::vector<std::pair<std::string, std::string>>& parts) {
    return test::storedZip(parts);
}

// The grid of an embedded workbook as the loader reads it; throws Error as it does.
ExcelEmbed readWorkbook(const std::string& xlsx) {
    // The outer archive opens whatever these bytes are; the workbook inside is opened by the call
    // below, so bad bytes fail there.
    test::OpenArchive outer({{"word/embeddings/b.xlsx", xlsx}});
    return extractExcelEmbed(outer.entry("word/embeddings/b.xlsx"), nullptr);
}

// An empty sst leaves the shared-strings part out of the package.
Grid gridOf(const std::string& sheetData, const std::string& sst = "") {
    std::vector<std::pair<std::string, std::string>> parts = {
        {"xl/worksheets/sheet1.xml", sheet(sheetData)}};
    if (!sst.empty()) parts.push_back({"xl/sharedStrings.xml", sharedStrings(sst)});
    return readWorkbook(workbook(parts)).Cells;
}

TEST(ExcelEmbed, CellsOfTheFirstSheet) {
    // Item 0 is a plain "x"; item 1 is two rich-text runs that read as "ab". There is no item 7,
    // so a cell with that index shows "7" itself.
    const std::string sst = "<si><t>x</t></si><si><r><t>a</t></r><r><t>b</t></r></si>";
    // A dropped cell does not move the column position: after two references beyond every column,
    // a cell without one still lands at index 0. A lower-case "c1" is not read as a column, so it
    // takes the next place.
    struct Case {
        std::string what, sheetData;
        Grid want;
    } cases[] = {
        {"shared string and number",
         R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row><row r="2"><c r="C2"><v>5</v></c></row>)",
         {{"x"}, {"", "", "5"}}},
        {"skipped row numbers", R"(<row r="3"><c r="A3"><v>1</v></c></row>)", {{}, {}, {"1"}}},
        {"booleans and a missing shared string",
         R"(<row><c t="b"><v>0</v></c><c t="b"><v>1</v></c><c t="s"><v>7</v></c>)"
         R"(<c t="s"><v>x</v></c></row>)",
         {{"FALSE", "TRUE", "7", "x"}}},
        {"rich text: last t of an inline string, all of a shared item",
         R"(<row><c t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c>)"
         R"(<c t="s"><v>1</v></c></row>)",
         {{"b", "ab"}}},
        {"formula by its cached value", R"(<row><c><f>1+1</f><v>2</v></c></row>)", {{"2"}}},
        {"no reference: the next column", R"(<row><c r="B1"><v>b</v></c><c><v>c</v></c></row>)",
         {{"", "b", "c"}}},
        {"lower-case reference letters", R"(<row><c r="c1"><v>x</v></c><c><v>y</v></c></row>)",
         {{"x", "y"}}},
        {"column AX is read, AY dropped",
         R"(<row><c r="AY1"><v>no</v></c><c r="AX1"><v>yes</v></c><c><v>no</v></c></row>)",
         {[] {
             // AX is 1 × 26 + 24 = column 50, index 49, after 49 empty texts. The cell behind it
             // has no reference and would be column 51, so it is dropped like AY.
             std::vector<std::string> r(50);
             r[49] = "yes";
             return r;
         }()}},
        {"a reference beyond every column saturates and is dropped",
         R"(<row><c r="AAAAAAAAAAAAAAA1"><v>no</v></c><c r="ZZZZZZZZZZZZZZZZZZZZZZZZZZ1"><v>no</v></c>)"
         R"(<c><v>a</v></c></row>)",
         {{"a"}}},
        {"a row number beyond every row saturates: the row is dropped",
         R"(<row r="1"><c><v>a</v></c></row><row r="99999999999999999999999"><c><v>b</v></c></row>)",
         [] {
             // The gap before the dropped row is still filled up to the row limit, giving 99 empty
             // rows after the first.
             Grid g(100);
             g[0] = {"a"};
             return g;
         }()},
        {"rows outside sheetData", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(gridOf(c.sheetData, sst), c.want) << c.what;
}

TEST(ExcelEmbed, RowLimitCountsSkippedRows) {
    std::string rows;
    // Rows are numbered 2, 4 and so on up to 300. The last one kept, row 100, comes from i = 50
    // and sits at index 99.
    for (int i = 1; i <= 150; ++i)
        rows += "<row r=\"" + std::to_string(i * 2) + "\"><c><v>" + std::to_string(i) + "</v></c></row>";
    Grid grid = gridOf(rows);
    ASSERT_EQ(grid.size(), 100u);
    EXPECT_EQ(grid[0], std::vector<std::string>{});
    EXPECT_EQ(grid[1], std::vector<std::string>{"1"});
    EXPECT_EQ(grid[99], std::vector<std::string>{"50"});
}

// Cell texts stop at the cap: a sheet whose cells all repeat one long shared string does not
// hold it thousands of times.
TEST(ExcelEmbed, CellTextIsCapped) {
    std::string row;
    for (int c = 0; c < 50; ++c) row += R"(<c t="s"><v>0</v></c>)";
    std::string rows;
    for (int r = 0; r < 100; ++r) rows += "<row>" + row + "</row>";
    // The shared item is 100 × 1024 = 102,400 bytes, so a row of 50 cells would hold 5,120,000
    // bytes and the whole sheet 512,000,000.
    Grid grid = gridOf(rows, "<si><t>" + std::string(100 << 10, 'x') + "</t></si>");
    std::size_t bytes = 0;
    for (const auto& r : grid)
        for (const auto& cell : r) bytes += cell.size();
    EXPECT_LE(bytes, limits::kMaxEmbeddedGridBytes);
    EXPECT_EQ(grid.size(), 0u);  // the first row passes the cap and ends the reading
}

// Lost shared strings do not fail the workbook; the cell shows its index instead. Without
// sheet1.xml, sheet2.xml is taken although sheet3.xml comes first in the package, so package order
// does not decide.
TEST(ExcelEmbed, MalformedPartsAndPackages) {
    // Cut inside a cell: the rows read so far, no error.
    EXPECT_EQ(gridOf(R"(<row><c><v>1</v></c></row><row><c><v>2</v>)"), (Grid{{"1"}}));
    // Cut outside a cell: an error, so nothing is shown.
    EXPECT_THROW(readWorkbook(workbook({{"xl/worksheets/sheet1.xml",
                                         "<worksheet><sheetData><row><c><v>1</v></c></row><row>"}})),
                 Error);
    // A shared-strings part that breaks off outside an item leaves no shared strings.
    EXPECT_EQ(gridOf(R"(<row><c t="s"><v>0</v></c></row>)", "<si><t>x</t></si><bad"),
              (Grid{{"0"}}));
    // One cut inside an item keeps the items before it.
    EXPECT_EQ(gridOf(R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)",
                     "<si><t>x</t></si><si><t>y"),
              (Grid{{"x", "1"}}));
    // No sheet1.xml: another sheet; no sheet at all: an empty grid.
    EXPECT_EQ(readWorkbook(workbook({{"xl/worksheets/sheet3.xml", sheet("<row><c><v>3</v></c></row>")},
                                     {"xl/worksheets/sheet2.xml", sheet("<row><c><v>2</v></c></row>")},
                                     {"xl/worksheets/_rels/sheet2.xml.rels", "x"}}))
                  .Cells,
              (Grid{{"2"}}));
    EXPECT_EQ(readWorkbook(workbook({{"xl/workbook.xml", "<workbook/>"}})).Cells, Grid{});
    try {
        readWorkbook("not a zip");
        ADD_FAILURE() << "not a zip was read";
    } catch (const Error& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(e.what()).rfind("oleexcel: open inner zip: ", 0), 0u) << e.what();
    }
}

// Tabs join cells and line feeds join rows. Empty cells at a row's end and empty rows at the
// grid's end are cut; those before a text stay, which keeps it in its column and row.
TEST(ExcelEmbed, GridText) {
    EXPECT_EQ(flattenExcelGrid("t", {{"x"}, {"", "", "5"}}), "x\n\t\t5");
    EXPECT_EQ(flattenExcelGrid("t", {{}, {}, {"1"}}), "\n\n1");
    EXPECT_EQ(flattenExcelGrid("t", {{"a", "", "b", ""}, {"", ""}, {"c"}, {}, {"", ""}}),
              "a\t\tb\n\nc");
    EXPECT_EQ(flattenExcelGrid("t", {{""}}), "");
}

// In a document, an object naming a workbook shows its grid; one whose workbook does not read
// keeps its placeholder.
TEST(ExcelEmbed, ObjectsShowTheirGrid) {
    const std::string good = workbook(
        {{"xl/worksheets/sheet1.xml", sheet(R"(<row><c t="s"><v>0</v></c><c><v>5</v></c></row>)")},
         {"xl/sharedStrings.xml", sharedStrings("<si><t>x</t></si>")}});
    struct Case {
        std::string what, name, bytes, want;
    } cases[] = {
        {"a workbook", "b.xlsx", good, "x\t5"},
        {"a macro workbook", "b.XLSM", good, "x\t5"},
        {"not a zip", "b.xlsx", "junk", "[Embedded spreadsheet]"},
        {"no cells", "b.xlsx", workbook({{"xl/worksheets/sheet1.xml", sheet("")}}),
         "[Embedded spreadsheet]"},
    };
    for (const auto& c : cases) {
        // The id rX ties the object in the paragraph to the workbook part, and the part's
        // extension is matched in capitals too.
        auto doc = readertest::parseDocx(embedtest::embedding(
            embedtest::objectPara("rX", "Excel.Sheet.12"), "rX", c.name, c.bytes));
        const auto& p = std::get<Paragraph>(*doc->Body.at(0));
        ASSERT_EQ(p.Runs.size(), 1u) << c.what;
        EXPECT_EQ(p.Runs[0].Text, c.want) << c.what;
    }
}

}  // namespace
}  // namespace tessaro::docx
