// The table reader: properties, grid, rows and cells read as written, cell content through the
// block dispatch, edges filled from the table's borders, and nesting kept within bounds.
#include "docx/story/tables.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/table_borders.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;
using readertest::para;
using readertest::runText;

// `tblXml` (a whole w:tbl) decoded in a story of `doc`.
Table decode(const std::string& tblXml, Document* doc = nullptr) {
    Document empty;
    parseDocContext ctx;
    ctx.doc = doc ? doc : &empty;
    auto x = fragment(tblXml);
    return decodeTable(x->root(), ctx);
}

// Makes one cell. It always holds a paragraph, and the text goes in unescaped, so it must not
// contain markup characters.
std::string cellsXml(const std::string& tcPr, const std::string& text = "x") {
    return "<w:tc><w:tcPr>" + tcPr + "</w:tcPr>" + para(text) + "</w:tc>";
}

// A one-row, one-cell table with the given table, row and cell properties.
std::string oneCell(const std::string& tblPr, const std::string& trPr, const std::string& tcPr,
                    const std::string& grid = "") {
    // The grid goes between the table properties and the row, its usual place. Empty arguments
    // still write empty property elements, so these cases do not cover a table without them.
    return "<w:tbl><w:tblPr>" + tblPr + "</w:tblPr>" + grid + "<w:tr><w:trPr>" + trPr +
           "</w:trPr>" + cellsXml(tcPr) + "</w:tr></w:tbl>";
}

// The references point into the table, which must outlive them. at() throws on a missing row or
// cell, so a wrong shape fails the test instead of reading past the end.
const TableRow& row0(const Table& t) { return *t.Rows.at(0); }
const TableCell& cell0(const Table& t) { return *row0(t).Cells.at(0); }

TEST(TableReader, PropertiesAsWritten) {
    struct Case {
        const char* name;
        std::string xml;
        std::function<void(const Table&)> check;
    };
    // A w:gridCol without w:w adds no entry, so three columns in the second case give two widths,
    // 100 and 300. Positions in ColumnWidthsTwips therefore need not match the columns as written.
    const Case cases[] = {
        {"no grid", oneCell("", "", ""),
         [](const Table& t) { EXPECT_TRUE(t.ColumnWidthsTwips.empty()); }},
        {"grid column without w", oneCell("", "", "", R"(<w:tblGrid><w:gridCol w:w="100"/><w:gridCol/><w:gridCol w:w="300"/></w:tblGrid>)"),
         [](const Table& t) { EXPECT_EQ(t.ColumnWidthsTwips, (std::vector<std::int64_t>{100, 300})); }},
        {"look in hex only", oneCell(R"(<w:tblLook w:val="04A0"/>)", "", ""),
         [](const Table& t) {
             // 0x04A0 is 0x0400 + 0x0080 + 0x0020: no vertical bands, first column, first row. The
             // other three bits are clear.
             EXPECT_TRUE(t.Look.FirstRow && t.Look.FirstColumn && t.Look.NoVBand);
             EXPECT_FALSE(t.Look.LastRow || t.Look.LastColumn || t.Look.NoHBand);
         }},
        {"look attributes over hex", oneCell(R"(<w:tblLook w:val="0660" w:firstRow="0" w:lastColumn="on" w:noHBand="true"/>)", "", ""),
         [](const Table& t) {
             // 0x0660 sets 0x0400, 0x0200, 0x0040 and 0x0020. An attribute beats its bit in either
             // direction: firstRow="0" clears a set bit, and lastColumn="on" sets a clear one.
             // NoVBand has no attribute here and keeps its bit.
             EXPECT_FALSE(t.Look.FirstRow);  // the attribute, not bit 0x0020
             EXPECT_TRUE(t.Look.LastRow);    // bit 0x0040
             EXPECT_TRUE(t.Look.LastColumn && t.Look.NoHBand && t.Look.NoVBand);
             EXPECT_FALSE(t.Look.FirstColumn);
         }},
        {"look hex not a number", oneCell(R"(<w:tblLook w:val="zz20"/>)", "", ""),
         [](const Table& t) { EXPECT_FALSE(t.Look.FirstRow); }},
        {"cnfStyle fifth", oneCell("", "", R"(<w:cnfStyle w:val="000010000000"/>)"),
         [](const Table& t) { EXPECT_TRUE(cell0(t).CnfStyle.Band1Vert); }},
        {"cnfStyle ninth and tenth", oneCell("", R"(<w:cnfStyle w:val="000000001000"/>)", R"(<w:cnfStyle w:val="000000000100"/>)"),
         [](const Table& t) {
             // The string is positional, one character per condition. The ninth is NECell and the
             // tenth NWCell, so swapping the two would format the wrong top corner.
             EXPECT_TRUE(row0(t).CnfStyle.NECell);
             EXPECT_FALSE(row0(t).CnfStyle.NWCell);
             EXPECT_TRUE(cell0(t).CnfStyle.NWCell);
         }},
        {"cnfStyle eleven characters", oneCell("", "", R"(<w:cnfStyle w:val="10000000000" w:lastRowLastColumn="1"/>)"),
         [](const Table& t) {
             // Eleven characters is one short, so the string is ignored as a whole, its leading 1
             // included; a partial read could shift every position. The named attributes are still
             // read, which is how SECell is set.
             EXPECT_FALSE(cell0(t).CnfStyle.FirstRow);
             EXPECT_TRUE(cell0(t).CnfStyle.SECell);
         }},
        {"row and cell switches", oneCell("", R"(<w:cantSplit w:val="on"/><w:hidden w:val="on"/><w:tblHeader/>)", R"(<w:noWrap w:val="false"/><w:hideMark w:val="On"/>)"),
         [](const Table& t) {
             // The switches do not share one reading: "on" turns w:hidden on but not w:cantSplit,
             // and w:hideMark accepts "On". Routing them all through one helper would change some
             // of these results.
             EXPECT_FALSE(row0(t).CantSplit);
             EXPECT_TRUE(row0(t).Hidden);
             EXPECT_TRUE(row0(t).IsHeader);
             EXPECT_FALSE(cell0(t).NoWrap);
             EXPECT_TRUE(cell0(t).HideMark);
         }},
        {"merges and span", oneCell("", "", R"(<w:vMerge/><w:hMerge w:val="Restart"/><w:gridSpan w:val="0"/>)"),
         [](const Table& t) {
             // A w:vMerge without a value continues the merge from above. The span of 0 is kept as
             // written and not raised to 1, so code that counts columns must allow for it.
             EXPECT_EQ(cell0(t).VMerge, model::CellMerge::Continue);
             EXPECT_EQ(cell0(t).HMerge, model::CellMerge::None);  // names are case-sensitive
             EXPECT_EQ(cell0(t).GridSpan, 0);
         }},
        {"layout and text direction by name", oneCell(R"(<w:tblLayout w:type="fixed"/>)", "", R"(<w:textDirection w:val="tbRlV"/>)"),
         [](const Table& t) {
             EXPECT_EQ(t.Layout, model::TableLayout::Fixed);
             EXPECT_EQ(cell0(t).TextDirection, model::TextDirection::TbRlV);
         }},
        {"layout and text direction not known", oneCell(R"(<w:tblLayout w:type="Fixed"/>)", "", R"(<w:textDirection w:val="rl"/>)"),
         [](const Table& t) {
             // Layout has no "other" value, so an unknown name becomes Autofit, while an unknown
             // text direction stays visible as Other.
             EXPECT_EQ(t.Layout, model::TableLayout::Autofit);
             EXPECT_EQ(cell0(t).TextDirection, model::TextDirection::Other);  // drawn upright
         }},
        {"exact height without value", oneCell("", R"(<w:trHeight w:hRule="exact"/>)", ""),
         [](const Table& t) {
             // The rule is recorded even though there is no height to apply it to. It lives in two
             // fields, HeightRuleExact and HeightRule, which must agree.
             EXPECT_EQ(row0(t).HeightTwips, 0);
             EXPECT_TRUE(row0(t).HeightRuleExact);
             EXPECT_EQ(row0(t).HeightRule, model::HeightRule::Exact);
         }},
        {"shading auto", oneCell(R"(<w:shd w:fill="auto"/>)", "", R"(<w:shd w:val="clear" w:fill="AUTO"/>)"),
         [](const Table& t) {
             // Lower-case "auto" on the table reads as no fill, while "AUTO" on the cell is kept
             // as if it were a colour.
             EXPECT_EQ(t.Shading, "");
             EXPECT_EQ(cell0(t).Shading, "AUTO");
         }},
        {"cell margins", oneCell("", "", R"(<w:tcMar><w:top w:type="dxa"/><w:start w:w="100" w:type="nil"/></w:tcMar>)"),
         [](const Table& t) {
             // Margins are stored in points: 100 twips / 20 = 5. w:start fills the left margin,
             // the type "nil" does not cancel the width, and a side without w:w is 0.
             EXPECT_EQ(cell0(t).MarginTopPt, 0);
             EXPECT_EQ(cell0(t).MarginLeftPt, 5);
         }},
        {"percentage width with a sign", oneCell(R"(<w:tblW w:w="50%" w:type="pct"/>)", "", R"(<w:tcW w:w="2500" w:type="pct"/>)"),
         [](const Table& t) {
             // The type is kept although "50%" is not an integer and leaves the width at 0. The
             // cell's 2500 is stored unconverted, so despite the field's name it is twips only
             // when the type says so; for pct it counts fiftieths of a percent, here 50%.
             EXPECT_EQ(t.TableWidthType, model::WidthType::Pct);
             EXPECT_EQ(t.TableWidthTwips, 0);
             EXPECT_EQ(cell0(t).CellWidthTwips, 2500);
         }},
        {"floating position", oneCell(R"(<w:tblpPr w:horzAnchor="page" w:tblpXSpec="center" w:tblpY="-120" w:leftFromText="x"/>)", "", ""),
         [](const Table& t) {
             // Anchors not written stay Unset rather than taking a default here. A negative offset
             // is kept, and a distance that is not a number reads as 0.
             ASSERT_TRUE(t.FloatPos);
             EXPECT_EQ(t.FloatPos->HAnchor, model::FrameAnchor::Page);
             EXPECT_EQ(t.FloatPos->VAnchor, model::FrameAnchor::Unset);
             EXPECT_EQ(t.FloatPos->XAlign, model::AnchorAlign::Center);
             EXPECT_EQ(t.FloatPos->YTwips, -120);
             EXPECT_EQ(t.FloatPos->LeftFromTextTwips, 0);
         }},
        {"change records in order", oneCell(R"(<w:tblPrExChange w:id="1"/><w:tblPrChange w:id="2" w:author="A" w:author="B"/>)", "", ""),
         [](const Table& t) {
             // With the exception change first, the table's own change replaces it. The author is
             // given twice and the last one counts.
             ASSERT_TRUE(t.PrChange);
             EXPECT_EQ(t.PrChange->Kind, "tblPr");
             EXPECT_EQ(t.PrChange->Author, "B");
         }},
        {"change record kept", oneCell(R"(<w:tblPrChange w:id="2"/><w:tblPrExChange w:id="1"/>)", "", R"(<w:cellMerge w:id="3" w:vMerge="cont"/>)"),
         [](const Table& t) {
             // With the order reversed the table's change still stands, so it wins wherever it
             // comes. The cell's merge value is kept as text, "cont", not turned into a CellMerge.
             EXPECT_EQ(t.PrChange->ID, "2");
             ASSERT_TRUE(cell0(t).CellRevision);
             EXPECT_EQ(cell0(t).CellRevision->Kind, model::CellRevisionKind::Merge);
             EXPECT_EQ(cell0(t).CellRevision->Vertical, "cont");
         }},
        {"band sizes and bidi", oneCell(R"(<w:tblStyleRowBandSize w:val="2"/><w:tblStyleColBandSize w:val="0"/><w:bidiVisual w:val="on"/>)", "", ""),
         [](const Table& t) {
             EXPECT_EQ(t.RowBandSize, 2);
             EXPECT_EQ(t.ColBandSize, 0);
             EXPECT_TRUE(t.BidiVisual);
         }},
        {"row exceptions", R"(<w:tbl><w:tr><w:tblPrEx><w:tblBorders><w:top w:val="single"/></w:tblBorders><w:tblCellMar><w:left w:w="120"/></w:tblCellMar></w:tblPrEx><w:tc><w:p/></w:tc></w:tr></w:tbl>)",
         [](const Table& t) {
             // The flags record which parts the exception gave, so an absent part can fall back to
             // the table instead of overriding it with empty values. The left margin is 120 twips
             // / 20 = 6 points.
             ASSERT_TRUE(row0(t).TblPrEx);
             EXPECT_TRUE(row0(t).TblPrEx->HasBorders);
             EXPECT_TRUE(row0(t).TblPrEx->HasCellMargins);
             EXPECT_FALSE(row0(t).TblPrEx->HasLook);
             EXPECT_EQ(row0(t).TblPrEx->CellMargins.Left, 6);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(decode(c.xml));
    }
}

TEST(TableReader, RowsAndCellsWhereTheyStand) {
    // A row-level content control yields its rows in place; cells that a content control or
    // custom XML wraps inside a row are kept; bookmarks between rows are skipped; property and
    // grid elements may stand after the rows.
    const Table t = decode(
        "<w:tbl><w:tr><w:tc>" + para("a") + "</w:tc></w:tr><w:bookmarkStart w:id=\"1\"/>"
        "<w:sdt><w:sdtContent><w:tr><w:tc>" + para("b") + "</w:tc></w:tr></w:sdtContent></w:sdt>"
        "<w:tr><w:sdt><w:sdtContent><w:tc>" + para("c") + "</w:tc></w:sdtContent></w:sdt>"
        "<w:customXml><w:tc>" + para("d") + "</w:tc></w:customXml></w:tr>"
        "<w:tblGrid><w:gridCol w:w=\"10\"/></w:tblGrid><w:tblGrid><w:gridCol w:w=\"20\"/></w:tblGrid></w:tbl>");
    // The rows come out in document order, with the content control's row second, so an index is a
    // row's place in the file.
    ASSERT_EQ(t.Rows.size(), 3u);
    auto text = [&](std::size_t i, std::size_t j) {
        return runText(std::get<Paragraph>(*t.Rows[i]->Cells.at(j)->Blocks.at(0)));
    };
    EXPECT_EQ(text(0, 0), "a");
    EXPECT_EQ(text(1, 0), "b");
    ASSERT_EQ(t.Rows[2]->Cells.size(), 2u);
    EXPECT_EQ(text(2, 0), "c");
    EXPECT_EQ(text(2, 1), "d");
    // Two grids add up instead of the second replacing the first, and both are read though they
    // stand after the rows.
    EXPECT_EQ(t.ColumnWidthsTwips, (std::vector<std::int64_t>{10, 20}));
}

TEST(TableReader, CellContentThroughTheBlockDispatch) {
    const Table t = decode(
        "<w:tbl><w:tr><w:tc><w:tcPr><w:tcW w:w=\"100\" w:type=\"dxa\"/></w:tcPr>" + para("p") +
        "<w:tbl><w:tr><w:tc>" + para("nested") + "</w:tc></w:tr></w:tbl>"
        "<w:sdt><w:sdtContent>" + para("control") + "</w:sdtContent></w:sdt>"
        "<mc:AlternateContent><mc:Choice Requires=\"w14\">" + para("choice") +
        "</mc:Choice><mc:Fallback>" + para("fallback") + "</mc:Fallback></mc:AlternateContent>"
        "<w:customXml>" + para("skipped") + "</w:customXml></w:tc></w:tr></w:tbl>");
    // Only the Choice branch is taken, so the Fallback does not repeat its content. The
    // w:customXml here is skipped because it wraps blocks; around a whole cell, as in the test
    // before, its content is kept.
    EXPECT_EQ(readertest::blocksText(cell0(t).Blocks), "p|<table>|control|choice");
    EXPECT_EQ(cell0(t).CellWidthTwips, 100);
}

// Edge cases of filling the cells' empty edges from the table's borders.
TEST(TableReader, EdgesFromTheTableBorders) {
    // Each border's colour is a letter naming it, so the colour found on a cell edge tells which
    // table border filled it.
    const std::string all =
        R"(<w:tblBorders><w:top w:val="single" w:color="T"/><w:bottom w:val="single" w:color="B"/>)"
        R"(<w:left w:val="single" w:color="L"/><w:right w:val="single" w:color="R"/>)"
        R"(<w:insideH w:val="single" w:color="H"/><w:insideV w:val="single" w:color="V"/></w:tblBorders>)";
    // An edge without a colour adds no letter, so the string gets shorter instead of holding a
    // gap: "BLV" means the top has no colour.
    auto colours = [](const CellBorders& b) {
        return b.Top.Color + b.Bottom.Color + b.Left.Color + b.Right.Color;
    };
    auto rowColours = [&](const Table& t, std::size_t i) {
        std::string s;
        for (const auto& c : t.Rows.at(i)->Cells) s += (s.empty() ? "" : " ") + colours(c->Borders);
        return s;
    };
    const std::string grid1 = R"(<w:tblGrid><w:gridCol w:w="10"/></w:tblGrid>)";
    const std::string grid2 = R"(<w:tblGrid><w:gridCol w:w="10"/><w:gridCol w:w="10"/></w:tblGrid>)";
    const std::string tc = "<w:tc><w:p/></w:tc>";
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> want;  // per row, each cell's Top Bottom Left Right colours
    };
    // Where an edge gets an outer or an inside border depends on the grid. Without one, the lone
    // cell in row two gets R although row one has two cells. With two columns, w:gridBefore does
    // not shift the lone cell: it counts as the first column and gets V. A span of 3 already
    // passes the second column, so it gets R, and so does the cell after it.
    const Case cases[] = {
        {"one cell", "<w:tbl><w:tblPr>" + all + "</w:tblPr>" + grid1 + "<w:tr>" + tc + "</w:tr></w:tbl>", {"TBLR"}},
        {"grid missing", "<w:tbl><w:tblPr>" + all + "</w:tblPr><w:tr>" + tc + tc + "</w:tr><w:tr>" + tc + "</w:tr></w:tbl>",
         {"THLV THVR", "HBLR"}},
        {"spans past the grid", "<w:tbl><w:tblPr>" + all + "</w:tblPr>" + grid2 + "<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"3\"/></w:tcPr><w:p/></w:tc>" + tc + "</w:tr></w:tbl>", {"TBLR TBVR"}},
        {"grid before", "<w:tbl><w:tblPr>" + all + "</w:tblPr>" + grid2 + "<w:tr><w:trPr><w:gridBefore w:val=\"1\"/></w:trPr>" + tc + "</w:tr></w:tbl>", {"TBLV"}},
        {"row exception", "<w:tbl><w:tblPr>" + all + "</w:tblPr>" + grid2 + "<w:tr>" + tc + tc + "</w:tr><w:tr><w:tblPrEx><w:tblBorders><w:insideH w:val=\"single\" w:color=\"X\"/></w:tblBorders></w:tblPrEx>" + tc + tc + "</w:tr><w:tr>" + tc + tc + "</w:tr></w:tbl>",
         {"THLV THVR", "XXLV XXVR", "HBLV HBVR"}},
        {"own edge nil kept", "<w:tbl><w:tblPr>" + all + "</w:tblPr>" + grid2 + "<w:tr><w:tc><w:tcPr><w:tcBorders><w:top w:val=\"nil\"/></w:tcBorders></w:tcPr><w:p/></w:tc>" + tc + "</w:tr></w:tbl>", {"BLV TBVR"}},
    };
    // In the row exception case the X replaces H on both the top and bottom of the middle row,
    // while L, V and R still come from the table. The rows around it keep H on the edges they
    // share with it, so an exception reaches its own row only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Table t = decode(c.xml);
        ASSERT_EQ(t.Rows.size(), c.want.size());
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(rowColours(t, i), c.want[i]) << i;
    }
    // "nil" stays as written where the table has an edge.
    const Table nil = decode(cases[5].xml);
    // The letters cannot tell "nil" from no border, as both lack a colour, so the style is checked
    // here. Index 5 is the last case above; a case added before it moves this index.
    EXPECT_EQ(cell0(nil).Borders.Top.Style, model::BorderStyle::Nil);
}

TEST(TableReader, StyleBordersGoUnderTheTablesOwn) {
    Document doc;
    TableStyle style;
    // The style sets top and left, the table only its top, so one edge tests which side wins and
    // the other tests that the style still fills what the table leaves open.
    style.TableBorders.Top = {model::BorderStyle::Double, 1, "S", ""};
    style.TableBorders.Left = {model::BorderStyle::Single, 1, "S", ""};
    doc.TableStyles["Grid"] = style;
    const std::string own = R"(<w:tblBorders><w:top w:val="single" w:color="O"/></w:tblBorders>)";
    const Table t = decode(oneCell(R"(<w:tblStyle w:val="Grid"/>)" + own, "", ""), &doc);
    EXPECT_EQ(cell0(t).Borders.Top.Color, "O");
    EXPECT_EQ(cell0(t).Borders.Left.Color, "S");
    const Table missing = decode(oneCell(R"(<w:tblStyle w:val="Other"/>)", "", ""), &doc);
    // A style id that is not in the document adds no borders and raises no error.
    EXPECT_FALSE(cell0(missing).Borders.Left.Has());

    // A nested table is filled with its own style's borders before the table around it.
    const Table outer = decode(
        "<w:tbl><w:tblPr><w:tblBorders><w:left w:val=\"single\" w:color=\"O\"/></w:tblBorders></w:tblPr>"
        "<w:tr><w:tc><w:tbl><w:tblPr><w:tblStyle w:val=\"Grid\"/></w:tblPr><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/></w:tc></w:tr></w:tbl>",
        &doc);
    // The inner cell's left edge is already taken by the inner table's style, so the outer O does
    // not reach it. Filling the outer table first would give the wrong colour.
    const auto& inner = std::get<Table>(*cell0(outer).Blocks.at(0));
    EXPECT_EQ(cell0(inner).Borders.Left.Color, "S");
    EXPECT_EQ(cell0(outer).Borders.Left.Color, "O");
}

TEST(TableReader, TablesNestedTooDeepBecomeTheirParagraphs) {
    // 70 tables, each in the only cell of the one around it, the innermost holding "deep".
    const int levels = 70;
    std::string xml = para("deep");
    // Built from the inside out: level 70 wraps "deep" first and level 1 last, so L1 labels the
    // outermost table.
    for (int i = levels; i >= 1; --i)
        xml = "<w:tbl><w:tr><w:tc>" + para("L" + std::to_string(i)) + xml + "</w:tc></w:tr></w:tbl>";
    const auto doc = readertest::parseBody(xml);
    ASSERT_EQ(doc->Body.size(), 1u);
    int depth = 0;
    const Blocks* blocks = &doc->Body;
    // Walks down one table at a time, through the first cell of each. When it stops, blocks points
    // at the content of the innermost table, which is what the checks below read.
    while (true) {
        const Table* t = nullptr;
        for (const auto& b : *blocks) {
            if (const auto* nested = std::get_if<Table>(b.get())) t = nested;
        }
        if (!t) break;
        ++depth;
        blocks = &t->Rows.at(0)->Cells.at(0)->Blocks;
    }
    EXPECT_EQ(depth, limits::kMaxTableNesting);
    // The innermost table kept holds the text of every deeper level as paragraphs.
    std::string rest = readertest::blocksText(*blocks);
    // The text starts at L64 because that is the label in the last table kept, and L65 follows it
    // as a plain paragraph. These literals depend on a nesting limit of 64 and must change with
    // it.
    EXPECT_EQ(rest.substr(0, 7), "L64|L65");
    EXPECT_EQ(rest.substr(rest.size() - 8), "L70|deep");
}

TEST(TableReader, PropagationCases) {
    // mergeTableBorders takes the set edges of `over`.
    TableBorders base, over;
    // Nil counts as a set edge, so it replaces Single at the top: that is how a table removes a
    // border its style gives. InsideV is unset in over and keeps the base's value; Bottom is unset
    // in both.
    base.Top = {model::BorderStyle::Single, 1, "", ""};
    base.InsideV = {model::BorderStyle::Single, 1, "", ""};
    over.Top = {model::BorderStyle::Nil, 0, "", ""};
    const TableBorders m = mergeTableBorders(base, over);
    EXPECT_EQ(m.Top.Style, model::BorderStyle::Nil);
    EXPECT_EQ(m.InsideV.Style, model::BorderStyle::Single);
    EXPECT_FALSE(m.Bottom.Has());

    // A table without any border and without exceptions leaves the cells alone.
    Table t;
    // The table shares this row, so the edges propagateTableBorders fills can be read through row
    // afterwards.
    auto row = std::make_shared<TableRow>();
    row->Cells.push_back(std::make_shared<TableCell>());
    row->Cells.back()->GridSpan = std::numeric_limits<std::int64_t>::max();
    row->Cells.push_back(std::make_shared<TableCell>());
    row->Cells.back()->GridSpan = std::numeric_limits<std::int64_t>::max();
    t.Rows.push_back(row);
    propagateTableBorders(t);
    EXPECT_FALSE(row->Cells[0]->Borders.Top.Has());
    // Spans as large as 64 bits allow do not overflow the column count.
    t.Borders.Right = {model::BorderStyle::Single, 1, "R", ""};
    t.Borders.InsideV = {model::BorderStyle::Single, 1, "V", ""};
    t.ColumnWidthsTwips = {10, 10};
    // The first call left the edges empty, so this second one can still fill them.
    propagateTableBorders(t);
    EXPECT_EQ(row->Cells[0]->Borders.Right.Color, "R");
    EXPECT_EQ(row->Cells[1]->Borders.Left.Color, "V");
    EXPECT_EQ(row->Cells[1]->Borders.Right.Color, "R");
}

// Rows and cells count against the model budget as they are made, empty ones too: a table of
// empty rows or cells is a few bytes of XML each, and hundreds of bytes of model.
TEST(TableReader, CountsAgainstTheModelBudget) {
    std::string emptyRows = "<w:tbl>";
    for (int i = 0; i < 1000; ++i) emptyRows += "<w:tr/>";
    emptyRows += "</w:tbl>";
    std::string emptyCells = "<w:tbl><w:tr>";
    for (int i = 0; i < 1000; ++i) emptyCells += "<w:tc/>";
    emptyCells += "</w:tr></w:tbl>";
    Document doc;
    // The running total lives in the session, which decode() above does not set, so these tables
    // are decoded with a context built by hand.
    parseSession session;
    parseDocContext ctx;
    ctx.doc = &doc;
    ctx.session = &session;

    auto small = fragment("<w:tbl><w:tr><w:tc/></w:tr></w:tbl>");
    decodeTable(small->root(), ctx);
    // The total is exact: one block for the table, one row and one cell. The cell has no
    // paragraph, so anything counted twice or missed shows up here.
    EXPECT_EQ(session.modelBytes, sizeof(Block) + sizeof(TableRow) + sizeof(TableCell));

    for (const std::string& xml : {emptyRows, emptyCells}) {
        // Room left for the table and a few rows or cells, not for a thousand.
        session.modelBytes = limits::kMaxModelBytes - sizeof(Block) - 10 * sizeof(TableCell);
        auto big = fragment(xml);
        try {
            decodeTable(big->root(), ctx);
            ADD_FAILURE() << "no error past the model budget";
        } catch (const Error& e) {
            // The full message is compared, the 512 MiB in it included, which is why the error is
            // caught by hand: checking the type alone would accept any other Error.
            EXPECT_EQ(std::string(e.what()),
                      "document too large: its paragraphs, runs and tables need more than "
                      "512 MiB");
        }
    }
}

}  // namespace
}  // namespace tessaro::docx
