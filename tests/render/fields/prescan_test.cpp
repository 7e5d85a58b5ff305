// The forward-reference test that decides on the pre-pass, INCLUDETEXT's plain text and the
// LISTNUM start switch.
#include "render/fields/prescan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_fixture.h"

namespace tessaro::render {
namespace {

using namespace fixture;

std::shared_ptr<model::Block> instrPara(const std::vector<std::string>& instrs) {
    model::Paragraph p;
    for (const auto& i : instrs) {
        model::Run r;
        r.InstrText = i;
        p.Runs.push_back(r);
    }
    return std::make_shared<model::Block>(std::move(p));
}

TEST(Prescan, ForwardReferencesNeedThePrePass) {
    struct Case {
        const char* name;
        std::function<void(model::Document&)> place;
        bool want;
    };
    const Case cases[] = {
        {"none", [](model::Document&) {}, false},
        {"PAGEREF in the body",
         [](model::Document& d) { d.Sections[0].Blocks.push_back(instrPara({" pageref x \\h "})); },
         true},
        {"in a table in a table",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(table(table(instrPara({"PAGEREF x"}))));
         },
         true},
        {"in an even-page footer",
         [](model::Document& d) {
             d.Sections[0].FooterEvenBlocks.push_back(instrPara({"PAGEREF y"}));
         },
         true},
        {"a table of contents",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({" TOC \\o \"1-3\" "}));
         },
         true},
        {"a code split over two runs",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({"PAGE", "REF x"}));
         },
         false},
        {"other codes",
         [](model::Document& d) {
             d.Sections[0].Blocks.push_back(instrPara({"PAGE", "SEQ TOC"}));
         },
         false},
        {"the body of a document without sections",
         [](model::Document& d) {
             d.Sections.clear();
             d.Body.push_back(instrPara({"PAGEREF z"}));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Document doc = document({section("", {para("text")})});
        doc.Body.clear();
        c.place(doc);
        EXPECT_EQ(needsForwardPageRefPass(doc), c.want);
    }
}

TEST(Prescan, BlocksPlainText) {
    auto t = std::make_shared<model::Table>();
    for (const auto& cells : {std::vector<std::string>{"a", "b"}, {"c", "d"}}) {
        auto row = std::make_shared<model::TableRow>();
        for (const auto& text : cells) {
            auto cell = std::make_shared<model::TableCell>();
            cell->Blocks.push_back(para(text));
            row->Cells.push_back(cell);
        }
        t->Rows.push_back(row);
    }
    const model::Blocks blocks = {para("x"), std::make_shared<model::Block>(*t)};
    EXPECT_EQ(blocksPlainText(blocks), "x\na\tb\nc\td");
}

TEST(Prescan, ListNumStart) {
    EXPECT_EQ(listNumStart("LISTNUM \\s 5"), 5);
    EXPECT_EQ(listNumStart("LISTNUM \\s x \\s 7"), 7);
    EXPECT_EQ(listNumStart("LISTNUM \\S 5"), std::nullopt);
    EXPECT_EQ(listNumStart("LISTNUM \\s"), std::nullopt);
}

// The pre-pass writes nothing and reports nothing: the caller's progress callback sees one pass.
TEST(Prescan, PrePassIsSilent) {
    model::Document doc = document({section("", {para("text"), instrPara({"PAGEREF x"})})});
    Options opts = testOptions();
    int sections = 0, done = 0;
    opts.OnProgress = [&](double, const std::string& what) {
        if (what == "done") {
            ++done;
        } else {
            ++sections;
        }
    };
    renderBytes(doc, opts);
    EXPECT_EQ(sections, 1);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace tessaro::render
