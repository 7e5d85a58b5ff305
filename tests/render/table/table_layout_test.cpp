// The table layout's parts on a renderer built by hand: column widths and autofit, cell and
// row measuring, merges and shared edges, table style conditions and default margins.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/table/column_widths.h"
#include "render/table/table_measure.h"
#include "render/table/table_merges.h"
#include "render/table/table_style.h"
#include "render/text/fonts.h"
#include "render/layout.h"
#include "render/render_fixture.h"
#include "support/render_harness.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// A cell with one paragraph, even for empty text: the paragraph then has no run but still measures
// as one line. A cell without blocks, as the row measuring cases need, has to be made directly
// from model::TableCell.
std::shared_ptr<model::TableCell> cellOf(const std::string& text = "") {
    auto c = std::make_shared<model::TableCell>();
    model::Paragraph p;
    if (!text.empty()) {
        model::Run run;
        run.Text = text;
        p.Runs.push_back(run);
    }
    c->Blocks.push_back(std::make_shared<model::Block>(std::move(p)));
    return c;
}

// A table of `rows` rows of `cols` empty cells over the grid.
model::Table tableOf(std::vector<std::int64_t> grid, int rows, int cols) {
    // An empty grid leaves ColumnWidthsTwips empty, so column widths then have to come from the
    // first row's cells. Cells are separate objects, so a test can change one without touching its
    // neighbours.
    model::Table t;
    t.ColumnWidthsTwips = std::move(grid);
    for (int i = 0; i < rows; ++i) {
        auto row = std::make_shared<model::TableRow>();
        for (int j = 0; j < cols; ++j) row->Cells.push_back(cellOf());
        t.Rows.push_back(row);
    }
    return t;
}

TEST(ColumnWidths, FromGridFirstRowAndAdjustments) {
    Harness h;
    const double word = h.width("MMMMMMMM");  // wider than 42 points
    // The 8 is the cell's left and right margins together. The long word case below gives this
    // word a 50 point column (1000 twips), so the check makes sure that it really overflows there.
    // Without it, a font change could make that case pass for the wrong reason.
    ASSERT_GT(word + 8, 50.5);
    struct Case {
        const char* name;
        double contentW;
        int n;
        std::function<model::Table()> table;
        std::vector<double> want;
    };
    // Fixed layout takes content and page fitting out of the result, so these cases show the width
    // sources alone. Twips become points by dividing by 20: 1000, 2000 and 3000 give 50, 100 and
    // 150. With three grid entries for two columns the grid is not used, and 400 is split evenly.
    auto fixed = [](model::Table t) {
        t.Layout = model::TableLayout::Fixed;
        return t;
    };
    const Case cases[] = {
        {"grid of the column count", 468, 3, [&] { return fixed(tableOf({1000, 2000, 3000}, 1, 3)); }, {50, 100, 150}},
        {"grid of another count", 400, 2, [&] { return fixed(tableOf({1000, 2000, 3000}, 1, 2)); }, {200, 200}},
        {"first row dxa, one without", 400, 2,
         [&] {
             auto t = fixed(tableOf({}, 1, 2));
             t.Rows[0]->Cells[0]->CellWidthType = model::WidthType::Dxa;
             // 2000 twips are 100 points. The second cell states no width and is expected to get
             // 100 as well, not the 300 left over from 400.
             t.Rows[0]->Cells[0]->CellWidthTwips = 2000;
             return t;
         },
         {100, 100}},
        {"first row pct spanning two", 400, 2,
         [&] {
             auto t = fixed(tableOf({}, 1, 1));
             auto& c = *t.Rows[0]->Cells[0];
             // A Pct width counts fiftieths of a percent, so 2500 is 50% of 400, or 200 points.
             // The span of two shares it, giving 100 per column.
             c.CellWidthType = model::WidthType::Pct;
             c.CellWidthTwips = 2500;
             c.GridSpan = 2;
             return t;
         },
         {100, 100}},
        {"pct table doubles", 400, 2,
         [&] {
             auto t = fixed(tableOf({2000, 2000}, 1, 2));
             t.TableWidthType = model::WidthType::Pct;
             // 5000 is 100%, so the table must be 400 points wide. The grid adds up to 100 + 100 =
             // 200, and both columns are scaled by two.
             t.TableWidthTwips = 5000;
             return t;
         },
         {200, 200}},
        {"fixed keeps a wide grid", 400, 2, [&] { return fixed(tableOf({6000, 6000}, 1, 2)); }, {300, 300}},
        {"1.04 of the width stays", 400, 2,
         [&] {
             // 4160 twips are 208 points, and two columns make 416, which is 1.04 times the 400
             // available. This small overhang is tolerated. The next case, at 424 or 1.06 times,
             // is scaled back to 400, so the limit lies between the two.
             auto t = tableOf({4160, 4160}, 1, 2);
             t.TableWidthType = model::WidthType::Dxa;
             return t;
         },
         {208, 208}},
        {"1.06 of the width shrinks", 400, 2,
         [&] {
             auto t = tableOf({4240, 4240}, 1, 2);
             t.TableWidthType = model::WidthType::Dxa;
             return t;
         },
         {200, 200}},
        {"automatic stretched", 400, 2, [&] { return tableOf({3600, 3600}, 1, 2); }, {200, 200}},
        {"automatic kept on a narrow page", 200, 2, [&] { return tableOf({1800, 1800}, 1, 2); }, {90, 90}},
        {"floating not stretched", 400, 2,
         [&] {
             // The same grid as the stretched case, 180 + 180 = 360 of 400 points, but a float
             // position keeps it at its own width. The narrow page case also fills 90% (180 of
             // 200) and is kept, so the share alone doesn't decide on stretching.
             auto t = tableOf({3600, 3600}, 1, 2);
             t.FloatPos = model::TableFloatPos{};
             return t;
         },
         {180, 180}},
        {"slack to the column of a long word", 200, 2,
         [&] {
             // The grid gives 50 + 150 = 200 points, exactly the page width. The first column must
             // grow to the word plus margins, and the second gives up that amount, so the sum
             // stays 200.
             auto t = tableOf({1000, 3000}, 1, 2);
             t.TableWidthType = model::WidthType::Dxa;
             t.Rows[0]->Cells[0] = cellOf("MMMMMMMM");
             return t;
         },
         {word + 8, 200 - (word + 8)}},
        {"picture: no two-pass split", 400, 2,
         [&] {
             auto t = tableOf({3600, 3600}, 1, 2);
             // Many short words give this cell a wide full line but a small minimum, which would
             // pull width to the first column if content decided. The picture in the other cell
             // rules that out, so 180 + 180 is stretched evenly to 200 + 200.
             t.Rows[0]->Cells[0] = cellOf("a b c d e f g h i j k l m n o p q r s t u v w x y z");
             model::Run pic;
             pic.editExtra().ImageID = "rId9";
             std::get<model::Paragraph>(*t.Rows[0]->Cells[1]->Blocks[0]).Runs.push_back(pic);
             return t;
         },
         {200, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The renderer is shared by the cases, so the page width has to be set before each call.
        // The table is built anew by the case's function.
        h.r->page.contentW = c.contentW;
        const auto got = resolveColumnWidths(*h.r, c.n, c.table());
        // The sizes must agree before the loop indexes both vectors, hence an assertion that ends
        // the test.
        ASSERT_EQ(got.size(), c.want.size());
        for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.want[k], 1e-6) << k;
    }
}

TEST(ColumnWidths, ContentWidthsOfACell) {
    Harness h;
    auto c = cellOf("ab cd ef");
    const double line = h.width("ab cd ef");
    // The first value is the narrowest width that breaks no word: the widest word, here "ab", plus
    // 8 points of margins. The second is the width at which the text stays on one line.
    EXPECT_NEAR(cellMinMaxWidth(*h.r, *c).first, h.width("ab") + 8, 1e-6);
    EXPECT_NEAR(cellMinMaxWidth(*h.r, *c).second, line + 8, 1e-6);
    // Without wrapping the line can't be broken at spaces, so the minimum rises to the full line
    // width.
    c->NoWrap = true;
    EXPECT_NEAR(cellMinWidth(*h.r, *c), line + 8, 1e-6);
}

TEST(CellMeasuring, CellsAndRows) {
    Harness h;
    auto& r = *h.r;
    // The height of one line: 1.2 times the 11 point font size, 13.2 points. An empty paragraph
    // still takes a line, so the empty cell measures 8 + 13.2 = 21.2.
    const double base = 1.2 * 11;
    EXPECT_NEAR(measureCell(r, *cellOf(), 100), 8 + base, 1e-9);

    // A paragraph under an exact line rule measures at that height; the renderer's rule is
    // the same afterwards.
    auto exact = cellOf("word");
    std::get<model::Paragraph>(*exact->Blocks[0]).LineHeight = {model::HeightRule::Exact, 30, 0};
    // A rule that differs from both the paragraph's and the initial one, so that the check after
    // measuring can tell a restored rule from a leftover or a reset one.
    r.para.lineHeight = {model::HeightRule::Auto, 0, 2};
    EXPECT_NEAR(measureCell(r, *exact, 100), 8 + 30, 1e-9);
    EXPECT_EQ(r.para.lineHeight.Mul, 2);
    // Back to the initial rule, because the row cases below measure text on the same renderer and
    // expect lines of 13.2 points.
    r.para.lineHeight = {};

    // Rows of two cells without blocks (8 points each).
    const std::vector<double> widths{100, 100};
    struct Case {
        const char* name;
        std::function<void(model::TableRow&)> set;
        double want;
    };
    // The cells' 8 points are below the row minimum of 1.4 times the font size, 15.4 points, so
    // the minimum decides where nothing else does. Hidden marks lift that minimum, and a row
    // holding just a vertical continuation has no height of its own. Hiding the row doesn't change
    // its predicted height.
    const Case cases[] = {
        {"the minimum", [](model::TableRow&) {}, 1.4 * 11},
        {"only a continuation",
         [](model::TableRow& row) {
             row.Cells.resize(1);
             row.Cells[0]->VMerge = model::CellMerge::Continue;
         },
         0},
        {"hidden marks", [](model::TableRow& row) { for (auto& c : row.Cells) c->HideMark = true; }, 8},
        {"hidden row", [](model::TableRow& row) { row.Hidden = true; }, 1.4 * 11},
        {"exact",
         [](model::TableRow& row) {
             // 400 twips are 20 points, and an exact rule gives that height whatever the minimum
             // or the content.
             row.HeightTwips = 400;
             row.HeightRuleExact = true;
             row.HeightRule = model::HeightRule::Exact;
         },
         20},
        {"at least, taller content",
         [](model::TableRow& row) {
             // HeightRule is left as constructed, and the height acts as a lower bound. Here 300
             // twips are 15 points, but the two lines need 8 + 2 * 13.2 = 34.4, so the content
             // wins. In the next case 1000 twips are 50 points and the rule wins.
             row.HeightTwips = 300;
             row.Cells[0] = cellOf("a\nb");
         },
         8 + 2 * base},
        {"at least, taller rule", [](model::TableRow& row) { row.HeightTwips = 1000; }, 50},
        {"auto rule",
         [](model::TableRow& row) {
             row.HeightTwips = 1000;
             // With the auto rule the stated 50 points are ignored, and the row falls back to its
             // 15.4 point minimum.
             row.HeightRule = model::HeightRule::Auto;
         },
         1.4 * 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::TableRow row;
        // Fresh cells for each case, since the setters change them in place. They hold no blocks,
        // so the margins alone make up their 8 points.
        row.Cells = {std::make_shared<model::TableCell>(), std::make_shared<model::TableCell>()};
        c.set(row);
        EXPECT_NEAR(predictRowHeight(r, widths, row), c.want, 1e-9);
    }
}

TEST(Merges, PickBorderAndWeights) {
    using enum model::BorderStyle;
    const model::BorderEdge thin{Single, 0.5, "000000", ""}, thick{Single, 1.5, "000000", ""},
        red{Single, 1, "FF0000", ""}, navy{Single, 1, "000080", ""}, nil{Nil, 0, "", ""},
        none{model::BorderStyle::None, 0, "", ""}, unset{};
    struct Case {
        const model::BorderEdge *a, *b, *want;
    };
    // The wider line wins in either order. At equal width the colour of lower weight wins: navy at
    // 128 beats red at 255. Nil and None give way to the other edge, even to one that is unset.
    const Case cases[] = {
        {&thin, &thick, &thick}, {&thick, &thin, &thick}, {&red, &navy, &navy}, {&navy, &red, &navy},
        {&red, &red, &red},      {&nil, &unset, &unset},  {&none, &thick, &thick}, {&thick, &none, &thick},
        {&unset, &thin, &thin},
    };
    for (const auto& c : cases) {
        // Compared by value, because red against red could return either operand.
        const model::BorderEdge& got = pickBorder(*c.a, *c.b);
        EXPECT_TRUE(got.Style == c.want->Style && got.Sz == c.want->Sz && got.Color == c.want->Color);
    }
    // The weight is the sum of the three colour channels, so darker colours weigh less. A channel
    // that isn't hexadecimal counts as 0: "zz0101" gives 0 + 1 + 1 = 2.
    EXPECT_EQ(borderColorWeight("FF0000"), 255);
    EXPECT_EQ(borderColorWeight("000080"), 128);
    EXPECT_EQ(borderColorWeight("auto"), 0);
    EXPECT_EQ(borderColorWeight("zz0101"), 2);
}

TEST(Merges, HorizontalAndVerticalMerges) {
    Harness h;
    model::Table t = tableOf({}, 3, 3);
    // Row 0: cells 1 and 2 continue cell 0. Column 2 of rows 0-2 merges vertically.
    t.Rows[0]->Cells[1]->HMerge = model::CellMerge::Continue;
    t.Rows[0]->Cells[2]->HMerge = model::CellMerge::Continue;
    t.Rows[1]->Cells[0]->HMerge = model::CellMerge::Continue;  // a row's first cell stays a cell
    // The vertical merge starts in row 1 and goes on in row 2, both at grid column 2. Row 0 is
    // left with one cell across all three columns and takes no part in it.
    t.Rows[1]->Cells[2]->VMerge = model::CellMerge::Restart;
    t.Rows[2]->Cells[2]->VMerge = model::CellMerge::Continue;
    // Changes the table in place: continuing cells are removed from the row and their columns go
    // to the cell before them, 1 + 2 = 3. Cell indexes in such a row are no longer grid columns
    // afterwards.
    resolveHMerge(t);
    ASSERT_EQ(t.Rows[0]->Cells.size(), 1u);
    EXPECT_EQ(t.Rows[0]->Cells[0]->GridSpan, 3);
    EXPECT_EQ(t.Rows[1]->Cells.size(), 3u);

    // The set holds the cells that open a merge which a later row continues. Cells are identified
    // by address, so the table must keep the same cell objects while the set is in use.
    const std::set<const model::TableCell*> open = resolveVMerge(t);
    EXPECT_TRUE(open.contains(t.Rows[1]->Cells[2].get()));
    EXPECT_FALSE(open.contains(t.Rows[2]->Cells[2].get()));
    EXPECT_FALSE(open.contains(t.Rows[1]->Cells[1].get()));

    const std::vector<double> widths{100, 100, 100};
    // One entry per opening cell, holding the summed heights of the rows it covers. Cells with one
    // empty paragraph make both rows 21.2 points high, so the merged cell gets 42.4.
    const auto heights = mergedHeights(*h.r, t, widths);
    const double row1 = predictRowHeight(*h.r, widths, *t.Rows[1]);
    const double row2 = predictRowHeight(*h.r, widths, *t.Rows[2]);
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_NEAR(heights.at(t.Rows[1]->Cells[2].get()), row1 + row2, 1e-9);

    // Shared edges: side by side first, then above and below by start column.
    model::Table e = tableOf({}, 2, 2);
    // The winner of a shared edge is written to the cells on both sides. The 1.5 point right edge
    // replaces the neighbour's 0.5 left edge, and the 1 point top edge below replaces the nil
    // bottom edge above it.
    e.Rows[0]->Cells[0]->Borders.Right = {model::BorderStyle::Single, 1.5, "", ""};
    e.Rows[0]->Cells[1]->Borders.Left = {model::BorderStyle::Single, 0.5, "", ""};
    e.Rows[0]->Cells[0]->Borders.Bottom = {model::BorderStyle::Nil, 0, "", ""};
    e.Rows[1]->Cells[0]->Borders.Top = {model::BorderStyle::Single, 1, "", ""};
    e.Rows[0]->Cells[1]->Borders.Bottom = {model::BorderStyle::Nil, 0, "", ""};
    resolveAdjacentBorders(e);
    EXPECT_EQ(e.Rows[0]->Cells[1]->Borders.Left.Sz, 1.5);
    EXPECT_EQ(e.Rows[1]->Cells[0]->Borders.Top.Sz, 1);
    EXPECT_EQ(e.Rows[0]->Cells[0]->Borders.Bottom.Sz, 1);
    EXPECT_FALSE(e.Rows[0]->Cells[1]->Borders.Bottom.Has());  // "nil" against nothing
}

TEST(TableStyle, ConditionsInOrder) {
    // This look turns on the formats for the first and last row and column. The last two flags are
    // false in all three looks, and bands are expected with them.
    const model::TableLook all{true, true, true, true, false, false};
    const model::TableLook firstRow{true, false, false, false, false, false};
    const model::TableLook none{};
    model::CnfStyle marked;
    marked.Band1Horz = true;
    struct Case {
        const char* name;
        model::TableLook look;
        cellPlace at;  // row, rows, header rows, cell, cells
        std::int64_t rowBand;
        model::CnfStyle rowCnf;
        const char* want;
    };
    // Bands count from the first row after the header rows, in groups of the band size. With one
    // header row and bands of two, row 2 gives (2 - 1) / 2 = 0, band 1, and row 3 gives (3 - 1) /
    // 2 = 1, band 2. First and last rows and columns take no band in their own direction.
    const Case cases[] = {
        {"first row, first cell", all, {0, 2, 1, 0, 2}, 1, {}, "firstRow firstCol nwCell"},
        {"last row, last cell", all, {1, 2, 1, 1, 2}, 1, {}, "lastRow lastCol seCell"},
        {"first body cell", all, {1, 4, 1, 1, 3}, 1, {}, "band1Horz band1Vert"},
        {"second body row", all, {2, 4, 1, 1, 3}, 1, {}, "band2Horz band1Vert"},
        {"first column of a body row", all, {1, 4, 1, 0, 3}, 1, {}, "band1Horz firstCol"},
        {"look off: bands from the first row", none, {0, 3, 0, 0, 2}, 1, {}, "band1Horz band1Vert"},
        {"look off, second row and cell", none, {1, 3, 0, 1, 2}, 1, {}, "band2Horz band2Vert"},
        {"second of two header rows", firstRow, {1, 5, 2, 0, 1}, 1, {}, "firstRow"},
        {"body after two header rows", firstRow, {2, 5, 2, 0, 1}, 1, {}, "band1Horz"},
        {"bands of two", firstRow, {3, 6, 1, 0, 1}, 2, {}, "band2Horz"},
        {"bands of two, first pair", firstRow, {2, 6, 1, 0, 1}, 2, {}, "band1Horz"},
        {"one row: no band, no last row", all, {0, 1, 1, 0, 1}, 1, {}, "firstRow firstCol nwCell"},
        {"the row's own mark wins", firstRow, {2, 4, 1, 0, 1}, 0, marked, "band2Horz band1Horz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string s;
        // The column band size is passed as 0, and the last case passes 0 for rows too; both then
        // count in bands of one. Names are joined in the order returned because that order
        // matters: a later format overrides an earlier one, which is how the row's own mark wins.
        for (auto n : matchingConditions(c.look, c.at, c.rowBand, 0, c.rowCnf, {}))
            s += (s.empty() ? "" : " ") + std::string(n);
        EXPECT_EQ(s, c.want);
    }
}

TEST(TableStyle, HeaderRowsOfTheFirstRowFormat) {
    struct Case {
        const char* name;
        bool firstRow;
        std::vector<bool> header;  // w:tblHeader per row
        std::size_t want;
    };
    // With the first row format on, at least one row gets it, marked or not. Beyond that the count
    // covers marked rows from the top without a break, so a header mark after a gap adds nothing.
    const Case cases[] = {
        {"look off", false, {true, true, false}, 0},
        {"no header rows", true, {false, false, false}, 1},
        {"two leading header rows", true, {true, true, false}, 2},
        {"a gap ends them", true, {true, false, true}, 1},
        {"first row not a header row", true, {false, true, false}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Table t = tableOf({}, static_cast<int>(c.header.size()), 1);
        t.Look.FirstRow = c.firstRow;
        for (std::size_t i = 0; i < c.header.size(); ++i) t.Rows[i]->IsHeader = c.header[i];
        EXPECT_EQ(headerRowsOf(t), c.want);
    }
}

TEST(TableStyle, ApplicationAndDefaultMargins) {
    Harness h;
    model::TableStyle style;
    style.Run.Italic = true;
    model::TableCondPr first;
    first.CellShading = "00FF00";
    first.Borders.Top = {model::BorderStyle::Double, 1, "", ""};
    style.Conditional["firstRow"] = first;
    model::TableCondPr band;
    band.CellShading = "0000FF";
    style.Conditional["band1Horz"] = band;
    // The table refers to its style by this key, so the style has to be in the document before it
    // is applied.
    h.doc.TableStyles["S"] = style;

    model::Table t = tableOf({}, 2, 1);
    t.StyleID = "S";
    t.Look.FirstRow = true;
    t.Look.LastRow = true;  // no "lastRow" format: nothing added, not even bold
    // its own edge stays
    t.Rows[0]->Cells[0]->Borders.Top = {model::BorderStyle::Single, 0.5, "", ""};
    t.Rows[1]->Cells[0] = cellOf("text");
    // Holds the old block alive: the cell is given a new one, while the source map and the checks
    // below still refer to the paragraph in this one.
    const std::shared_ptr<model::Block> original = t.Rows[1]->Cells[0]->Blocks[0];
    std::map<const model::Paragraph*, const model::Paragraph*> sources;
    applyTableStyleToCells(*h.r, t, sources);
    EXPECT_EQ(t.Rows[0]->Cells[0]->Shading, "00FF00");  // firstRow comes after the band
    // The cell's single edge outranks the double edge of the firstRow format; a style fills in
    // what the cell doesn't set itself.
    EXPECT_EQ(t.Rows[0]->Cells[0]->Borders.Top.Style, model::BorderStyle::Single);
    const auto& styled = std::get<model::Paragraph>(*t.Rows[1]->Cells[0]->Blocks[0]);
    EXPECT_TRUE(styled.Runs[0].Props.Italic);
    EXPECT_FALSE(styled.Runs[0].Props.Bold);
    // Row 1 is the last row, and a last row takes no band even when the style has no format for
    // it, so the band's shading must not show up here.
    EXPECT_EQ(t.Rows[1]->Cells[0]->Shading, "");
    // The styled paragraph is a copy that leads back to the one it replaced, left as it was.
    const auto& before = std::get<model::Paragraph>(*original);
    EXPECT_FALSE(before.Runs[0].Props.Italic);
    EXPECT_EQ(sources.at(&styled), &before);

    // A style that is not there leaves the cells alone, the table's shading included.
    model::Table missing = tableOf({}, 1, 1);
    missing.StyleID = "Nope";
    missing.Shading = "123456";
    applyTableStyleToCells(*h.r, missing, sources);
    EXPECT_EQ(missing.Rows[0]->Cells[0]->Shading, "");
    // No style but a shading: the cells take it.
    missing.StyleID.clear();
    applyTableStyleToCells(*h.r, missing, sources);
    EXPECT_EQ(missing.Rows[0]->Cells[0]->Shading, "123456");

    model::Table m = tableOf({}, 2, 1);
    // The values run top, bottom, left, right, as the checks show: 4 ends up on the right and the
    // row's third value, 6, on the left.
    m.DefaultCellMargins = {1, 2, 3, 4};
    m.Rows[1]->TblPrEx = model::TblPrEx{};
    m.Rows[1]->TblPrEx->HasCellMargins = true;
    // The row's exceptions come before the table's margins where they aren't zero: left becomes 6
    // instead of 3, while the zero top falls back to the table's 1.
    m.Rows[1]->TblPrEx->CellMargins = {0, 0, 6, 0};
    // A margin set on the cell itself comes first, so 9 stays in place of the table's 3, and the
    // unset right margin still takes 4.
    m.Rows[0]->Cells[0]->MarginLeftPt = 9;
    applyDefaultCellMargins(m);
    EXPECT_EQ(m.Rows[0]->Cells[0]->MarginLeftPt, 9);
    EXPECT_EQ(m.Rows[0]->Cells[0]->MarginRightPt, 4);
    EXPECT_EQ(m.Rows[1]->Cells[0]->MarginLeftPt, 6);
    EXPECT_EQ(m.Rows[1]->Cells[0]->MarginTopPt, 1);
}

}  // namespace
}  // namespace tessaro::render
