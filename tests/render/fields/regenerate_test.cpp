// Generated tables regenerated into entry paragraphs: where a stored result over many
// paragraphs begins and ends, what stays of the paragraphs around it, tables in cells, and the
// formatting the entries take from the document's styles.
#include "render/fields/regenerate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/fields/field_runs.h"

namespace tessaro::render {
namespace {

using namespace fieldruns;

// The runs that open a field with the instruction `code`, up to its separator.
Runs open(const std::string& code) { return {begin(), instr(code), sep()}; }

std::shared_ptr<model::Block> para(Runs runs) {
    model::Paragraph p;
    p.Runs = std::move(runs);
    return std::make_shared<model::Block>(std::move(p));
}

std::shared_ptr<model::Block> table(model::Blocks cell) {
    auto c = std::make_shared<model::TableCell>();
    c->Blocks = std::move(cell);
    auto row = std::make_shared<model::TableRow>();
    row->Cells.push_back(std::move(c));
    model::Table t;
    t.Rows.push_back(std::move(row));
    return std::make_shared<model::Block>(std::move(t));
}

// Each block as "indent|runs": a paragraph's left indent in points and its runs (text as
// written, a bookmark as "#name", a positional tab as "->", a field mark as "{", "|" or "}",
// an instruction as nothing);
// a table as its first cell's blocks in brackets.
std::vector<std::string> shown(const model::Blocks& blocks) {
    std::vector<std::string> out;
    for (const auto& b : blocks) {
        if (const auto* t = std::get_if<model::Table>(b.get())) {
            std::string cell = "[";
            for (const auto& s : shown(t->Rows[0]->Cells[0]->Blocks)) cell += s + ";";
            out.push_back(cell + "]");
            continue;
        }
        const auto& p = std::get<model::Paragraph>(*b);
        std::string s = std::to_string(static_cast<int>(p.IndentLeftPt)) + "|";
        for (const auto& r : p.Runs) {
            if (r.FieldBegin) s += "{";
            if (r.FieldSep) s += "|";
            if (r.FieldEnd) s += "}";
            if (!r.extra().Bookmark.empty()) s += "#" + r.extra().Bookmark;
            s += r.extra().Ptab ? std::string("->") : r.Text;
        }
        out.push_back(s);
    }
    return out;
}

fieldVars headings() {
    fieldVars fv = twoHeadings(3);
    fv.xeEntries = std::make_shared<const std::vector<std::string>>(
        std::vector<std::string>{"apple"});
    return fv;
}

TEST(Regenerate, StoredResultsGiveWayToEntryParagraphs) {
    const std::string toc = " TOC \\o \"1-3\" ";
    const struct {
        const char* name;
        model::Blocks in;
        std::vector<std::string> want;
    } cases[] = {
        {"end in a paragraph of its own, which stays",
         {para(join({open(toc), {text("stale 1")}})), para({text("stale 2")}), para({end()}),
          para({text("after")})},
         {"0|Intro->3", "11|Scope", "0|", "0|after"}},
        {"end in the last entry, text after it",
         {para(join({open(toc), {text("stale 1")}})), para({text("stale 2"), end(), text("tail")})},
         {"0|Intro->3", "11|Scope", "0|tail"}},
        {"end in the last entry, only a bookmark after it",
         {para(join({open(toc), {text("stale")}})), para({text("stale"), end(), mark("b")})},
         {"0|Intro->3", "11|Scope#b"}},
        {"text before the begin stays a paragraph",
         {para(join({{text("Contents: ")}, open(toc), {text("stale"), end()}}))},
         {"0|Contents: ", "0|Intro->3", "11|Scope"}},
        {"a bookmark before the begin goes to the first entry",
         {para(join({{mark("_TocTop")}, open(toc), {text("stale"), end()}}))},
         {"0|#_TocTopIntro->3", "11|Scope"}},
        {"two tables in one paragraph, text between",
         {para(join({open(toc), {text("x"), end(), text(" and ")}, open(" INDEX "), {end()}}))},
         {"0|Intro->3", "11|Scope", "0| and ", "11|apple"}},
        {"in a table cell",
         {table({para(join({open(toc), {text("stale")}})), para({end()})})},
         {"[0|Intro->3;11|Scope;0|;]"}},
        // The stored result stays where the table cannot be regenerated.
        {"locked", {para(join({open(" TOC \\! "), {text("stale"), end()}}))}, {"0|{|stale}"}},
        {"no end in the list", {para(join({open(toc), {text("stale")}}))}, {"0|{|stale"}},
        {"nothing to list", {para(join({open(" TOC \\o 5-5 "), {text("stale"), end()}}))},
         {"0|{|stale}"}},
        {"a field of another code", {para(join({open(" PAGE "), {text("1"), end()}}))},
         {"0|{|1}"}},
    };
    const model::Document doc;
    const fieldVars fv = headings();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const model::Blocks out = regenerateTables(c.in, fv, doc);
        EXPECT_EQ(shown(out), c.want);
    }
    // A list without generated tables is given back as it is, blocks shared.
    const model::Blocks plain = {para({text("a")}), table({para({text("b")})})};
    const model::Blocks same = regenerateTables(plain, fv, doc);
    EXPECT_EQ(same, plain);
}

// Entries take the formatting of the document's style of their built-in name, found by name
// whatever its id, and the leader of its right-aligned tab stop; without such a style, the
// document's default paragraph style with the built-in indent.
TEST(Regenerate, EntriesTakeTheirStyles) {
    model::Document doc;
    model::ParagraphStyle toc1;
    toc1.ID = "TM1";
    toc1.Name = "toc 1";
    toc1.Run.Bold = true;
    toc1.Props.SpacingAfter = 7;
    toc1.HasSpacingAfter = true;
    toc1.Props.IndentLeftPt = 4;
    toc1.Props.Tabs = {{100, model::TabKind::Left, model::TabLeader::Unset},
                       {400, model::TabKind::Right, model::TabLeader::Hyphen}};
    doc.Styles["TM1"] = toc1;
    model::ParagraphStyle normal;
    normal.ID = "Normal";
    normal.Name = "Normal";
    normal.Run.Italic = true;
    doc.Styles["Normal"] = normal;
    doc.DefaultParagraphStyle = "Normal";

    const model::Blocks out =
        regenerateTables({para(join({open(" TOC "), {text("stale"), end()}}))}, headings(), doc);
    ASSERT_EQ(out.size(), 2u);
    const auto& first = std::get<model::Paragraph>(*out[0]);
    EXPECT_EQ(first.StyleID, "TM1");
    EXPECT_DOUBLE_EQ(first.IndentLeftPt, 4);
    EXPECT_DOUBLE_EQ(first.SpacingAfter, 7);
    ASSERT_EQ(first.Runs.size(), 3u);
    EXPECT_TRUE(first.Runs[0].Props.Bold);
    ASSERT_TRUE(first.Runs[1].extra().Ptab);
    EXPECT_EQ(first.Runs[1].extra().Ptab->Leader, model::TabLeader::Hyphen);
    EXPECT_EQ(first.Runs[2].Text, "3");

    const auto& second = std::get<model::Paragraph>(*out[1]);  // "toc 2": not in the document
    EXPECT_EQ(second.StyleID, "Normal");
    EXPECT_DOUBLE_EQ(second.IndentLeftPt, 11);
    ASSERT_FALSE(second.Runs.empty());
    EXPECT_TRUE(second.Runs[0].Props.Italic);
    EXPECT_FALSE(second.Runs[0].Props.Bold);
}

}  // namespace
}  // namespace tessaro::render
