#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "model/document.h"
#include "model/paragraph_walk.h"
#include "model/plain_text.h"

namespace tessaro::model {
namespace {

TEST(DocumentModel, DefaultPageGeometryIsA4WithOneInchMargins) {
    EXPECT_EQ(DefaultPageSize.WidthTwips, 11906);
    EXPECT_EQ(DefaultPageSize.HeightTwips, 16838);
    for (int side : {DefaultMargins.Top, DefaultMargins.Bottom, DefaultMargins.Left,
                     DefaultMargins.Right}) {
        EXPECT_EQ(side, 1440);
    }
    // A fresh document carries the defaults until the body walk replaces them.
    Document doc;
    EXPECT_EQ(doc.PageSize.WidthTwips, 11906);
    EXPECT_EQ(doc.PageSize.HeightTwips, 16838);
    EXPECT_EQ(doc.Margins.Left, 1440);
    EXPECT_EQ(doc.Margins.Bottom, 1440);
}

TEST(DocumentModel, BorderEdgeHasTellsGivenFromMissing) {
    struct Case {
        const char* name;
        BorderEdge edge;
        bool has;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"colour only", {BorderStyle::Unset, 0, "FF0000", ""}, true},
        {"nil style is an explicit absence", {model::BorderStyle::Nil, 0, "", ""}, true},
        {"none style", {model::BorderStyle::None, 0, "", ""}, true},
        {"width only", {BorderStyle::Unset, 0.5, "", ""}, true},
        {"art only", {BorderStyle::Unset, 0, "", "apples"}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.edge.Has(), c.has) << c.name;
    }

    TableBorders none;
    EXPECT_FALSE(none.Has());
    TableBorders insideOnly;
    insideOnly.InsideV.Style = model::BorderStyle::Single;
    EXPECT_TRUE(insideOnly.Has());
}

TEST(DocumentModel, ChartStyleSummaryHasAnyNeedsAPositiveSize) {
    ChartStyleSummary s;
    EXPECT_FALSE(s.HasAny());
    s.AxisTitleFontSizePt = -3;
    EXPECT_FALSE(s.HasAny());
    s.DataLabelFontSizePt = 9;
    EXPECT_TRUE(s.HasAny());
}

// A copy of a table shares its rows and cells with the original: a change made through the
// copy's rows shows in the original, so whoever changes cells must copy them first.
TEST(DocumentModel, TableCopySharesRowsAndCells) {
    Table table;
    auto row = std::make_shared<TableRow>();
    row->Cells.push_back(std::make_shared<TableCell>());
    table.Rows.push_back(row);
    table.StyleID = "Grid";

    Table copy = table;
    copy.StyleID = "Other";
    copy.Rows[0]->Cells[0]->Shading = "FF0000";
    copy.Rows[0]->Cells[0]->MarginTopPt = 42;

    EXPECT_EQ(table.StyleID, "Grid");
    EXPECT_EQ(table.Rows[0]->Cells[0]->Shading, "FF0000");
    EXPECT_EQ(table.Rows[0]->Cells[0]->MarginTopPt, 42);
}

// A body block is also a block of its section: both lists hold the same block.
TEST(DocumentModel, BlocksAreSharedBetweenLists) {
    Document doc;
    Paragraph p;
    p.Runs.push_back(model::Run{});  // qualified: gtest's Test::Run hides it here
    auto block = std::make_shared<Block>(std::move(p));
    doc.Body.push_back(block);
    Section section;
    section.Blocks.push_back(block);
    doc.Sections.push_back(section);

    std::get<Paragraph>(*doc.Body[0]).Runs[0].Text = "changed";
    EXPECT_EQ(std::get<Paragraph>(*doc.Sections[0].Blocks[0]).Runs[0].Text, "changed");
}

// Paragraphs of block lists and table cells come in document order, row by row and cell by
// cell; missing blocks, rows and cells are passed over. Read as text, a line stands between
// two blocks of a list and between two rows, a tab between two cells of a row, nothing for
// what is missing, and an empty cell or row still keeps its place.
TEST(ParagraphWalk, EveryParagraphInDocumentOrder) {
    const auto para = [](const std::string& text) {
        Paragraph p;
        p.Runs.push_back(model::Run{});
        p.Runs.back().Text = text;
        return std::make_shared<Block>(std::move(p));
    };
    const auto table = [](std::vector<std::vector<Blocks>> rows) {
        Table t;
        for (auto& cells : rows) {
            auto row = std::make_shared<TableRow>();
            for (auto& blocks : cells) {
                auto cell = std::make_shared<TableCell>();
                cell->Blocks = std::move(blocks);
                row->Cells.push_back(std::move(cell));
            }
            row->Cells.push_back(nullptr);
            t.Rows.push_back(std::move(row));
        }
        t.Rows.push_back(nullptr);
        return std::make_shared<Block>(std::move(t));
    };
    const Blocks blocks = {
        para("a"),
        table({{{para("b"), table({{{para("c")}}, {{}, {para("d")}}})}, {para("e")}},
               {{para("f")}}}),
        nullptr,
        para("g"),
    };
    std::string seen;
    forEachParagraph(blocks, [&](const Paragraph& p) { seen += p.Runs[0].Text; });
    EXPECT_EQ(seen, "abcdefg");

    seen.clear();
    forEachParagraph(std::get<Table>(*blocks[1]),
                     [&](const Paragraph& p) { seen += p.Runs[0].Text; });
    EXPECT_EQ(seen, "bcdef");

    EXPECT_EQ(plainText(blocks), "a\nb\nc\n\td\te\nf\ng");
    EXPECT_EQ(plainText(blocks, {" ", "|"}), "a b c |d|e f g");
    EXPECT_EQ(plainText({table({{{}, {}}, {}, {{para("x")}}}), para("y")}), "\t\n\nx\ny");
    EXPECT_EQ(plainText({}), "");
}

}  // namespace
}  // namespace tessaro::model
