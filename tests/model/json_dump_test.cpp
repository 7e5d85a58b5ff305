/*
 * Checks the JSON dump of one hand-built document against the text it must produce. sampleDocument
 * fills in a value for each awkward case, dumpJson writes it, and the tests look for fragments of
 * the result. The value test first strips the layout with compact, while the other two read the
 * dump as it comes, since one of them is about the layout itself.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model_json/json_dump.h"
#include "platform/image/image.h"

namespace tessaro::model {
namespace {

// Removes the indentation and line breaks outside strings, so expectations stay short.
std::string compact(const std::string& json) {
    std::string out;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\') {
                // The character after a backslash is copied along with it, so an escaped quote
                // does not end the string and an escaped backslash does not hide the quote after
                // it.
                out += json[++i];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
            out += c;
        } else if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa".
std::size_t count(const std::string& haystack, const std::string& needle) {
    std::size_t n = 0;
    for (auto pos = haystack.find(needle); pos != std::string::npos;
         pos = haystack.find(needle, pos + 1)) {
        ++n;
    }
    return n;
}

std::shared_ptr<Block> paragraphWithText(const std::string& text) {
    Paragraph p;
    Run r;
    r.Text = text;
    p.Runs.push_back(std::move(r));
    return std::make_shared<Block>(std::move(p));
}

// A small document touching escaping, nesting, sharing, numbers, maps and absent records.
Document sampleDocument() {
    Document doc;
    auto shared = paragraphWithText("shared-block");
    doc.Body.push_back(shared);

    Table table;
    auto row = std::make_shared<TableRow>();
    auto cell = std::make_shared<TableCell>();
    cell->Blocks.push_back(paragraphWithText("in-cell"));
    cell->GridSpan = 2;
    cell->VMerge = CellMerge::Continue;
    row->Cells.push_back(cell);
    table.Rows.push_back(row);
    doc.Body.push_back(std::make_shared<Block>(std::move(table)));

    Section section;
    // Copies the list of pointers, not the blocks, so the paragraph and the table are now
    // reachable both from Body and from this section.
    section.Blocks = doc.Body;
    doc.Sections.push_back(section);

    // The key puts characters with short escapes, two control codes, a valid two-byte character
    // and 0xff, which can never occur in UTF-8, into one string.
    doc.Bookmarks["quote\"back\\slash\nline\ttab\x01" "\x7f" "é\xff"] = "x";
    doc.Defaults.FontSize = 10.5;
    doc.Defaults.LetterSpacingPt = -0.25;
    // Inserted as b then a, and below as 10 then 2, so insertion order cannot pass for sorted
    // order. The numbers also tell numeric order from text order, in which "10" would come before
    // "2".
    doc.Styles["b"].ID = "b";
    doc.Styles["a"].ID = "a";
    doc.Numbering.NumToAbs = {{10, 1}, {2, 3}};

    ChartData chart;
    chart.Kind = "line";
    ChartSeries series;
    series.Values = {1.5, std::numeric_limits<double>::quiet_NaN(), 3, 1e21};
    chart.Series.push_back(series);
    doc.ChartsData["rId9"] = std::make_shared<const ChartData>(chart);

    auto picture = std::make_shared<image::Picture>();
    picture->Width = 3;
    picture->Height = 2;
    picture->Rgba.assign(3 * 2 * 4, 0xff);
    doc.Images["rId1"] = picture;

    auto font = std::make_shared<const std::string>(1234, 'x');
    doc.EmbeddedFonts["Calibri"].Name = "Calibri";
    // Only this face is set; the others stay null pointers, which the dump must show as null.
    doc.EmbeddedFonts["Calibri"].Regular = font;
    return doc;
}

TEST(JsonDump, WritesCanonicalFormOfEachKindOfValue) {
    const std::string json = compact(dumpJson(sampleDocument()));
    struct Case {
        const char* what;
        const char* expected;
    };
    // Where a fragment ends in a comma, the comma pins the whole value: "FontSize":10.5, would not
    // match 10.55. A fragment spanning two members also pins their order.
    const Case cases[] = {
        {"string escapes, UTF-8 kept, invalid byte replaced",
         R"("Bookmarks":{"quote\"back\\slash\nline\ttab\u0001\u007fé\ufffd":"x"})"},
        {"shortest numbers", R"("FontSize":10.5,)"},
        {"negative fraction", R"("LetterSpacingPt":-0.25,)"},
        {"NaN as null, large number", R"("Values":[1.5,null,3,1e+21])"},
        {"string map in key order", R"("Styles":{"a":{"ID":"a",)"},
        {"integer map in numeric order", R"("NumToAbs":{"2":3,"10":1})"},
        {"picture as its size only", R"("Images":{"rId1":{"Width":3,"Height":2}})"},
        {"font bytes as their length", R"("Regular":1234,"Bold":null,)"},
        {"block kind wraps its record", R"("Body":[{"Paragraph":{"Runs":[{"Text":"shared-block")"},
        {"nested blocks inside a table cell",
         R"({"Table":{"Rows":[{"Cells":[{"Blocks":[{"Paragraph":{"Runs":[{"Text":"in-cell")"},
        {"absent optional record", R"("List":null,)"},
        {"absent three-state flag", R"("WidowControl":null,)"},
        {"alignment as its number", R"("Alignment":0,)"},
        {"enumerated values as their names, none for not given",
         R"("VMerge":"continue","HMerge":"",)"},
        {"empty list and map", R"("Tabs":[],)"},
        {"empty map", R"("Footnotes":{},)"},
        {"default geometry", R"("PageSize":{"WidthTwips":11906,"HeightTwips":16838})"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(json.find(c.expected), std::string::npos) << c.what << "\n" << c.expected;
    }
}

TEST(JsonDump, SharedBlocksAreWrittenWhereTheyStand) {
    const std::string json = dumpJson(sampleDocument());
    // Once in Body and once in the section's Blocks.
    EXPECT_EQ(count(json, "\"shared-block\""), 2u);
    // This text sits inside the table, so a second copy shows that the shared table is written in
    // full again, down to its cells.
    EXPECT_EQ(count(json, "\"in-cell\""), 2u);
}

TEST(JsonDump, LayoutIsIndentedOneMemberPerLineAndStable) {
    const Document doc = sampleDocument();
    const std::string json = dumpJson(doc);
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(json.rfind("{\n  \"Body\": [\n    {\n      \"Paragraph\": {\n", 0), 0u);
    EXPECT_NE(json.find("\n  \"Footnotes\": {},\n"), std::string::npos);
    EXPECT_EQ(json.substr(json.size() - 3), "\n}\n");
    // Dumping the same document again must give the same bytes, or dumps could not be compared as
    // text.
    EXPECT_EQ(json, dumpJson(doc));
}

}  // namespace
}  // namespace tessaro::model
