// Layout operations on a renderer built by hand: the line rule and grid, column moves,
// measuring, placement, bookmark pages and processed-picture keys.
#include <gtest/gtest.h>

#include <memory>

#include "platform/image.h"
#include "render/atoms.h"
#include "render/fonts.h"
#include "render/layout.h"
#include "render_fixture.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// A renderer on an A4 page with one-inch margins and the built-in font registered.
struct Harness {
    docx::Document doc;
    pdf::Writer writer{pdf::Config{}};
    std::unique_ptr<renderer> r;

    explicit Harness(docx::Document d = {}) : doc(std::move(d)) {
        Options o = testOptions();
        o.DefaultFontSize = 11;
        r = std::make_unique<renderer>(writer, doc, o, fieldVars{});
        registerFonts(*r);
        r->pageW = 612;
        r->pageH = 792;
        r->marL = r->marR = r->marT = r->marB = 72;
        r->contentW = 612 - 144;
        newPage(*r);
    }
};

TEST(LayoutState, LineRuleAndGrid) {
    struct Case {
        const char* rule;
        double pt, mul;
        int pitchTwips;
        double natural, want;
    };
    const Case cases[] = {
        {"auto", 0, 1.5, 0, 14.4, 21.6}, {"exact", 12, 0, 360, 14.4, 12},  // exact ignores the grid
        {"", 0, 0, 360, 14.4, 18},       {"", 0, 0, 360, 21.6, 36},
        {"", 0, 0, 360, 18, 18},  // already on a multiple
        {"atLeast", 20, 0, 0, 14.4, 20}, {"atLeast", 10, 0, 0, 14.4, 14.4},
        {"other", 99, 9, 0, 14.4, 14.4},
    };
    Harness h;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.rule) + " " + std::to_string(c.pitchTwips));
        h.r->lineHeight = {c.rule, c.pt, c.mul};
        h.r->activeDocGrid = {c.pitchTwips ? "lines" : "", c.pitchTwips, 0};
        EXPECT_NEAR(applyLineHeight(*h.r, c.natural), c.want, 1e-9);
    }
}

TEST(LayoutState, ColumnsAndPageTurns) {
    Harness h;
    docx::Section s;
    s.Columns = 3;
    s.ColumnSpaceTwips = 720;
    s.ColumnEqualWidth = true;
    auto& r = *h.r;
    setupColumns(r, s);
    EXPECT_NEAR(r.colW, 132, 1e-9);
    const double wantX[] = {72, 240, 408, 72};
    const int wantPages[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.marL, wantX[i], 1e-9);
        EXPECT_NEAR(r.contentW, 132, 1e-9);
        EXPECT_EQ(h.writer.pageCount(), wantPages[i]);
        EXPECT_EQ(r.cursorY, 72);
        r.cursorY = 700;
        ensureRoom(r, 20);  // 720 = pageH - marB: fits exactly, nothing moves
        EXPECT_EQ(r.cursorY, 700);
        ensureRoom(r, 21);
    }
    r.noPageBreak = true;
    r.cursorY = 700;
    ensureRoom(r, 1e6);
    EXPECT_EQ(h.writer.pageCount(), 2);
}

docx::Paragraph textPara(const std::string& text) { return std::get<docx::Paragraph>(*para(text)); }

TEST(LayoutState, MeasuringEstimatesAndLeavesNotesAlone) {
    Harness h;
    auto& r = *h.r;
    docx::Paragraph endsWithBreak = textPara("one");
    endsWithBreak.Runs.push_back([] {
        docx::Run br;
        br.IsBreak = true;
        return br;
    }());
    docx::Paragraph withNote = textPara("noted");
    withNote.Runs.push_back([] {
        docx::Run ref;
        ref.Text = "1";
        ref.FootnoteID = "1";
        return ref;
    }());
    docx::Paragraph spaced = textPara("x");
    spaced.SpacingBefore = 6;
    spaced.SpacingAfter = 4;
    struct Case {
        const char* name;
        docx::Paragraph p;
        double want;
    };
    const Case cases[] = {
        {"empty paragraph", docx::Paragraph{}, 13.2},
        {"one short word", textPara("word"), 13.2},
        {"a final break adds no line", endsWithBreak, 13.2},
        {"spacing counts", spaced, 23.2},
        {"note reference", withNote, 13.2},
        {"wraps", textPara(std::string(200, 'a') + " " + std::string(200, 'b')), 2 * 13.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(measureParagraph(r, c.p), c.want, 1e-9);
        EXPECT_TRUE(r.pendingFootnotes.empty());
    }
    drawParagraph(r, withNote);
    EXPECT_EQ(r.pendingFootnotes.size(), 1u);
}

TEST(LayoutState, PlacementRestoresTheTextBoxAndRecordsTheDrawnPage) {
    Harness h;
    auto& r = *h.r;
    newPage(r);
    newPage(r);
    h.writer.selectPage(1);  // as the decoration pass does for a header
    docx::Paragraph marked;
    docx::Run bm;
    bm.Bookmark = "here";
    marked.Runs.push_back(bm);
    marked.Runs.push_back(textPara("text").Runs[0]);
    docx::Paragraph breaking = textPara("after");
    breaking.PageBreak = true;
    docx::Run pageBreak;
    pageBreak.IsBreak = true;
    pageBreak.Text = "\f";
    breaking.Runs.insert(breaking.Runs.begin(), pageBreak);
    docx::Blocks blocks{std::make_shared<docx::Block>(marked),
                        std::make_shared<docx::Block>(textPara(std::string(5000, 'z'))),
                        std::make_shared<docx::Block>(breaking)};
    r.cursorY = 100;
    drawAt(r, blocks, 50, 20, 300);
    EXPECT_EQ(r.cursorY, 100);
    EXPECT_EQ(r.marL, 72);
    EXPECT_EQ(r.contentW, 468);
    EXPECT_FALSE(r.noPageBreak);
    EXPECT_EQ(h.writer.pageCount(), 3);  // neither the tall block nor the breaks turned a page
    EXPECT_EQ(r.fields.bookmarkPages->at("here"), 1);
}

TEST(LayoutState, DifferentlyProcessedRunsOfOnePictureKeepTheirOwnPixels) {
    auto pic = std::make_shared<image::Picture>();
    pic->Width = pic->Height = 4;
    pic->Rgba.resize(64, 255);
    docx::Document doc;
    doc.Images["rId1"] = pic;
    Harness h(std::move(doc));
    auto& r = *h.r;
    std::vector<docx::Run> runs(3);
    for (auto& run : runs) run.ImageID = "rId1";
    runs[0].CropLeftPct = 50;
    runs[1].CropTopPct = 50;
    const auto atoms = runsToAtoms(r, runs);
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_NE(atoms[0].extra().imageID, atoms[1].extra().imageID);
    EXPECT_TRUE(atoms[0].extra().imageID.ends_with(":crop"));
    EXPECT_TRUE(atoms[1].extra().imageID.ends_with(":crop"));
    EXPECT_EQ(atoms[2].extra().imageID, "rId1");
    const auto& left = *r.croppedCache.at(atoms[0].extra().imageID);
    const auto& top = *r.croppedCache.at(atoms[1].extra().imageID);
    EXPECT_EQ(left.Width, 2);
    EXPECT_EQ(left.Height, 4);
    EXPECT_EQ(top.Width, 4);
    EXPECT_EQ(top.Height, 2);
    // 4 px at 96 dpi is 3 points.
    EXPECT_NEAR(atoms[2].width, 3, 1e-9);
}

}  // namespace
}  // namespace tessaro::render
