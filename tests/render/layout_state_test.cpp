// Layout operations on a renderer built by hand: the line rule and grid, column moves,
// measuring, placement, bookmark pages and processed-picture keys.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/image/image.h"
#include "render/layout.h"
#include "render/text/atom_cache.h"
#include "render/text/atoms.h"
#include "render/text/fonts.h"
#include "render/text/line_layout.h"
#include "render_fixture.h"
#include "support/pdf_reader.h"
#include "support/render_harness.h"

namespace tessaro::render {
namespace {

using namespace fixture;

TEST(LayoutState, LineRuleAndGrid) {
    using enum model::HeightRule;
    struct Case {
        model::HeightRule rule;
        double pt, mul;
        int pitchTwips;
        double natural, want;
    };
    const Case cases[] = {
        {Auto, 0, 1.5, 0, 14.4, 21.6}, {Exact, 12, 0, 360, 14.4, 12},  // exact ignores the grid
        {Unset, 0, 0, 360, 14.4, 18},  {Unset, 0, 0, 360, 21.6, 36},
        {Unset, 0, 0, 360, 18, 18},  // already on a multiple
        {AtLeast, 20, 0, 0, 14.4, 20}, {AtLeast, 10, 0, 0, 14.4, 14.4},
        {Unset, 99, 9, 0, 14.4, 14.4},  // no rule: neither height nor multiple applies
    };
    Harness h;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(model::xmlName(c.rule)) + " " + std::to_string(c.pitchTwips));
        h.r->para.lineHeight = {c.rule, c.pt, c.mul};
        const auto grid = c.pitchTwips ? model::DocGridType::Lines : model::DocGridType::NotGiven;
        h.r->para.activeDocGrid = {grid, c.pitchTwips, 0};
        EXPECT_NEAR(applyLineHeight(*h.r, c.natural), c.want, 1e-9);
    }
}

TEST(LayoutState, ColumnsAndPageTurns) {
    Harness h;
    model::Section s;
    s.Columns = 3;
    s.ColumnSpaceTwips = 720;
    s.ColumnEqualWidth = true;
    auto& r = *h.r;
    setupColumns(r, s);
    EXPECT_NEAR(r.cols.colW, 132, 1e-9);
    const double wantX[] = {72, 240, 408, 72};
    const int wantPages[] = {1, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.page.marL, wantX[i], 1e-9);
        EXPECT_NEAR(r.page.contentW, 132, 1e-9);
        EXPECT_EQ(h.writer.pageCount(), wantPages[i]);
        EXPECT_EQ(r.page.cursorY, 72);
        r.page.cursorY = 700;
        ensureRoom(r, 20);  // 720 = pageH - marB: fits exactly, nothing moves
        EXPECT_EQ(r.page.cursorY, 700);
        ensureRoom(r, 21);
    }
    r.page.noPageBreak = true;
    r.page.cursorY = 700;
    ensureRoom(r, 1e6);
    EXPECT_EQ(h.writer.pageCount(), 2);
}

// Pages are held until the file is written: the page after the last one allowed fails with a
// one-line message instead of growing memory without bound, and adds nothing.
TEST(LayoutState, NoPageBeyondThePageLimit) {
    Harness h;
    auto& r = *h.r;
    while (h.writer.pageCount() < limits::kMaxPages) newPage(r);
    try {
        newPage(r);
        FAIL() << "a page past the limit was added";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "too many pages (more than " + std::to_string(limits::kMaxPages) + ")");
    }
    EXPECT_EQ(h.writer.pageCount(), limits::kMaxPages);
    // A page selected again is not a new one: a row's later cell goes on over its pages.
    h.writer.selectPage(1);
    r.page.revisitPages = true;
    EXPECT_NO_THROW(newPage(r));
    EXPECT_EQ(h.writer.currentPage(), 2);
}

// The words of a list of atoms, joined by "|".
std::string atomTexts(const std::vector<atom>& atoms) {
    std::string out;
    for (const auto& a : atoms) out += (out.empty() ? "" : "|") + a.text;
    return out;
}

// A story's plain paragraphs are built once; paragraphs with fields, and paragraphs the cache
// was not given (a copy may reuse an address), are built anew on every call.
TEST(LayoutState, StoryAtomsAreKeptOnlyForAdmittedPlainParagraphs) {
    Harness h;
    auto& r = *h.r;
    auto plain = para("plain words");
    auto fielded = para("No ");
    {
        auto& runs = std::get<model::Paragraph>(*fielded).Runs;
        model::Run begin, instr, sep, result, end;
        begin.FieldBegin = true;
        instr.editExtra().InstrText = " PAGE ";
        sep.FieldSep = true;
        result.Text = "0";
        end.FieldEnd = true;
        for (auto* run : {&begin, &instr, &sep, &result, &end}) runs.push_back(*run);
    }
    auto stranger = para("not admitted");
    auto inCell = para("in a cell");
    storyAtomCache cache;
    cache.admit({plain, fielded, table(inCell)});

    auto& plainP = std::get<model::Paragraph>(*plain);
    const auto fresh = runsToAtoms(r, plainP.Runs);
    const auto first = cache.atomsOf(r, plainP);
    ASSERT_EQ(first.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(first[i].text, fresh[i].text);
        EXPECT_EQ(first[i].width, fresh[i].width);
        EXPECT_EQ(first[i].kind, fresh[i].kind);
    }
    // Kept: a change the cache cannot see does not reach the second call.
    plainP.Runs[0].Text = "changed";
    EXPECT_EQ(atomTexts(cache.atomsOf(r, plainP)), "plain| |words");
    // Another text box width is another entry.
    r.page.contentW -= 10;
    EXPECT_EQ(atomTexts(cache.atomsOf(r, plainP)), "changed");

    auto& fieldP = std::get<model::Paragraph>(*fielded);
    for (const std::int64_t page : {3, 12}) {
        SCOPED_TRACE(page);
        r.fields.page = page;
        EXPECT_EQ(atomTexts(cache.atomsOf(r, fieldP)), "No| |" + std::to_string(page));
    }

    auto& cellP = std::get<model::Paragraph>(*inCell);
    EXPECT_EQ(atomTexts(cache.atomsOf(r, cellP)), "in| |a| |cell");
    cellP.Runs[0].Text = "kept";
    EXPECT_EQ(atomTexts(cache.atomsOf(r, cellP)), "in| |a| |cell");

    auto& strangerP = std::get<model::Paragraph>(*stranger);
    EXPECT_EQ(atomTexts(cache.atomsOf(r, strangerP)), "not| |admitted");
    strangerP.Runs[0].Text = "other";
    EXPECT_EQ(atomTexts(cache.atomsOf(r, strangerP)), "other");
}

model::Paragraph textPara(const std::string& text) { return std::get<model::Paragraph>(*para(text)); }

TEST(LayoutState, MeasuringLeavesNotesAlone) {
    Harness h;
    auto& r = *h.r;
    model::Paragraph endsWithBreak = textPara("one");
    endsWithBreak.Runs.push_back([] {
        model::Run br;
        br.IsBreak = true;
        return br;
    }());
    model::Paragraph withNote = textPara("noted");
    withNote.Runs.push_back([] {
        model::Run ref;
        ref.Text = "1";
        ref.editExtra().FootnoteID = "1";
        return ref;
    }());
    model::Paragraph spaced = textPara("x");
    spaced.SpacingBefore = 6;
    spaced.SpacingAfter = 4;
    struct Case {
        const char* name;
        model::Paragraph p;
        double want;
    };
    const Case cases[] = {
        {"empty paragraph", model::Paragraph{}, 13.2},
        {"one short word", textPara("word"), 13.2},
        {"a final break ends an empty line", endsWithBreak, 2 * 13.2},
        {"spacing counts", spaced, 23.2},
        {"note reference", withNote, 13.2},
        // Each word is wider than the line and cut into three line-wide pieces.
        {"wraps", textPara(std::string(200, 'a') + " " + std::string(200, 'b')), 6 * 13.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(measureParagraph(r, c.p), c.want, 1e-9);
        EXPECT_TRUE(r.notes.pendingFootnotes.empty());
    }
    drawParagraph(r, withNote);
    EXPECT_EQ(r.notes.pendingFootnotes.size(), 1u);
}

TEST(LayoutState, PlacementRestoresTheTextBoxAndRecordsTheDrawnPage) {
    Harness h;
    auto& r = *h.r;
    newPage(r);
    newPage(r);
    h.writer.selectPage(1);  // as the decoration pass does for a header
    model::Paragraph marked;
    model::Run bm;
    bm.editExtra().Bookmark = "here";
    marked.Runs.push_back(bm);
    marked.Runs.push_back(textPara("text").Runs[0]);
    model::Paragraph breaking = textPara("after");
    breaking.PageBreak = true;
    model::Run pageBreak;
    pageBreak.IsBreak = true;
    pageBreak.Text = "\f";
    breaking.Runs.insert(breaking.Runs.begin(), pageBreak);
    model::Blocks blocks{std::make_shared<model::Block>(marked),
                        std::make_shared<model::Block>(textPara(std::string(5000, 'z'))),
                        std::make_shared<model::Block>(breaking)};
    r.page.cursorY = 100;
    drawAt(r, blocks, 50, 20, 300);
    EXPECT_EQ(r.page.cursorY, 100);
    EXPECT_EQ(r.page.marL, 72);
    EXPECT_EQ(r.page.contentW, 468);
    EXPECT_FALSE(r.page.noPageBreak);
    EXPECT_EQ(h.writer.pageCount(), 3);  // neither the tall block nor the breaks turned a page
    EXPECT_EQ(r.fields.bookmarkPages->at("here"), 1);
}

TEST(LayoutState, DifferentlyProcessedRunsOfOnePictureKeepTheirOwnPixels) {
    auto pic = std::make_shared<image::Picture>();
    pic->Width = pic->Height = 4;
    pic->Rgba.resize(64, 255);
    model::Document doc;
    doc.Images["rId1"] = pic;
    Harness h(std::move(doc));
    auto& r = *h.r;
    std::vector<model::Run> runs(3);
    for (auto& run : runs) run.editExtra().ImageID = "rId1";
    runs[0].editExtra().CropLeftPct = 50;
    runs[1].editExtra().CropTopPct = 50;
    const auto atoms = runsToAtoms(r, runs);
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_NE(atoms[0].extra().imageID, atoms[1].extra().imageID);
    EXPECT_TRUE(atoms[0].extra().imageID.ends_with(":crop"));
    EXPECT_TRUE(atoms[1].extra().imageID.ends_with(":crop"));
    EXPECT_EQ(atoms[2].extra().imageID, "rId1");
    const auto& left = *r.res.croppedCache.at(atoms[0].extra().imageID);
    const auto& top = *r.res.croppedCache.at(atoms[1].extra().imageID);
    EXPECT_EQ(left.Width, 2);
    EXPECT_EQ(left.Height, 4);
    EXPECT_EQ(top.Width, 4);
    EXPECT_EQ(top.Height, 2);
    // 4 px at 96 dpi is 3 points.
    EXPECT_NEAR(atoms[2].width, 3, 1e-9);
}

// How a run's text is cut into atoms: words (a stretch of ASCII or other letters), one atom per
// East Asian character, spaces, tabs and line breaks.
TEST(LayoutState, RunTextIsCutIntoWordsSpacesAndBreaks) {
    struct Case {
        const char* text;
        std::vector<std::pair<atomKind, std::string>> want;
    };
    const Case cases[] = {
        {"plain words", {{atomWord, "plain"}, {atomSpace, " "}, {atomWord, "words"}}},
        {"na\u00efve caf\u00e9", {{atomWord, "na\u00efve"}, {atomSpace, " "}, {atomWord, "caf\u00e9"}}},
        {"ab\u4e2dcd", {{atomWord, "ab"}, {atomWord, "\u4e2d"}, {atomWord, "cd"}}},
        {"a\tb\nc", {{atomWord, "a"}, {atomTab, ""}, {atomWord, "b"}, {atomLineBreak, ""},
                      {atomWord, "c"}}},
        {"x  y.", {{atomWord, "x"}, {atomSpace, " "}, {atomSpace, " "}, {atomWord, "y."}}},
    };
    Harness h;
    auto& r = *h.r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model::Run run;
        run.Text = c.text;
        const auto atoms = runsToAtoms(r, {run});
        ASSERT_EQ(atoms.size(), c.want.size());
        for (std::size_t i = 0; i < atoms.size(); ++i) {
            EXPECT_EQ(atoms[i].kind, c.want[i].first) << i;
            EXPECT_EQ(atoms[i].text, c.want[i].second) << i;
        }
    }
    // Every word and space is measured in the run's font.
    model::Run run;
    run.Text = "plain words";
    const auto atoms = runsToAtoms(r, {run});
    applyRunFont(r, model::RunProps{});
    ASSERT_EQ(atoms.size(), 3u);
    EXPECT_EQ(atoms[0].width, r.pdf.textWidth("plain"));
    EXPECT_EQ(atoms[1].width, r.pdf.textWidth(" "));
    EXPECT_EQ(atoms[2].width, r.pdf.textWidth("words"));
}

// Links, ruby and positional tabs reach exactly the atoms that use them, also when a word is
// cut into pieces; plain atoms carry no extra record.
TEST(LayoutState, RareFieldsReachOnlyTheAtomsThatUseThem) {
    Harness h;
    auto& r = *h.r;
    model::Run run;
    run.Text = "go there\t";
    run.editExtra().LinkURL = "rId7";
    run.editExtra().LinkAnchor = "mark";
    run.editExtra().Ruby = model::RubyInfo{};
    run.editExtra().Ruby->Text = "ruby";
    run.editExtra().Ptab =
        model::PtabInfo{model::TabKind::Right, model::PtabBase::Margin, model::TabLeader::Dot};
    model::Run plain;
    plain.Text = "x";
    const auto atoms = runsToAtoms(r, {run, plain});
    ASSERT_EQ(atoms.size(), 5u);
    for (const std::size_t i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(atoms[i].extra().linkRID, "rId7");
        EXPECT_EQ(atoms[i].extra().linkAnchor, "mark");
        EXPECT_EQ(atoms[i].extra().ruby, "ruby");
        EXPECT_FALSE(atoms[i].extra().ptab);
    }
    EXPECT_EQ(atoms[1].kind, atomSpace);
    EXPECT_EQ(atoms[1].extraRef, nullptr);
    ASSERT_EQ(atoms[3].kind, atomTab);
    ASSERT_TRUE(atoms[3].extra().ptab);
    EXPECT_EQ(atoms[3].extra().ptab->Leader, model::TabLeader::Dot);
    EXPECT_TRUE(atoms[3].extra().linkRID.empty());
    EXPECT_TRUE(atoms[3].extra().ruby.empty());
    EXPECT_EQ(atoms[4].extraRef, nullptr);

    const auto pieces = splitWordAtomToWidth(r, atoms[2], 0);
    ASSERT_EQ(pieces.size(), 5u);
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece.extra().linkRID, "rId7");
        EXPECT_EQ(piece.extra().linkAnchor, "mark");
        EXPECT_TRUE(piece.extra().ruby.empty());  // ruby stays with the whole word
    }
    EXPECT_EQ(splitWordAtomToWidth(r, atoms[4], 0).front().extraRef, nullptr);
}

// A word wider than the line is cut where a line filled one character at a time would end:
// each piece holds the characters whose summed advances fit (at least one), its width is that
// sum, and a last character that may not end a line stands alone.
TEST(LayoutState, LongWordPiecesEndWhereCharacterByCharacterLinesWould) {
    Harness h;
    auto& r = *h.r;
    struct Case {
        const char* name;
        std::string text;
        double available;
    };
    const Case cases[] = {
        {"narrow letters", std::string(500, 'i'), 100},
        {"mixed widths", "iMiiMMiiiMMMm.WWiiW,ii" + std::string(60, 'M'), 40},
        {"multi-byte", "\u00e9\u00e8\u03b1\u03b2\u0436" + std::string(40, 'a'), 30},
        {"narrower than a character", "MMMM", 1},
        {"opening bracket last", std::string(75, 'x') + "(", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Run run;
        run.Text = c.text;
        const auto atoms = runsToAtoms(r, {run});
        ASSERT_EQ(atoms.size(), 1u);
        // The reference: the characters laid into lines one by one.
        std::vector<std::string> lines(1);
        std::vector<double> widths(1, 0.0);
        for (std::size_t i = 0; i < c.text.size();) {
            std::size_t len = 1;
            while (i + len < c.text.size() && (c.text[i + len] & 0xC0) == 0x80) ++len;
            const double w = r.pdf.textWidth(c.text.substr(i, len));
            if (!lines.back().empty() && widths.back() + w > c.available) {
                lines.emplace_back();
                widths.push_back(0);
            }
            lines.back() += c.text.substr(i, len);
            widths.back() += w;
            i += len;
        }
        const auto pieces = splitWordAtomToWidth(r, atoms[0], c.available);
        std::vector<std::string> got;
        std::vector<double> gotWidths;
        for (const auto& p : pieces) {
            EXPECT_EQ(p.kind, atomWord);
            EXPECT_EQ(p.props, atoms[0].props);
            got.push_back(p.text);
            gotWidths.push_back(p.width);
        }
        if (c.text.back() == '(') {
            ASSERT_GE(got.size(), 2u);
            EXPECT_EQ(got.back(), "(");
        }
        if (c.text.back() == '(' && lines.back() != "(") {
            // The bracket is split off the last line's piece: the same line, two atoms.
            got[got.size() - 2] += got.back();
            gotWidths[gotWidths.size() - 2] += gotWidths.back();
            got.pop_back();
            gotWidths.pop_back();
        }
        EXPECT_EQ(got, lines);
        ASSERT_EQ(gotWidths.size(), widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_DOUBLE_EQ(gotWidths[i], widths[i]);
    }
}

// Words of one run in one line share the font applied for the first: drawing them together
// must give the same page as drawing each word on its own (where each applies its font),
// also for the text effects that change the text colour after the font is applied.
TEST(LayoutState, WordsOfOneLineDrawAsIfEachAppliedItsFont) {
    struct Case {
        const char* name;
        void (*set)(model::RunProps&);
    };
    const Case cases[] = {
        {"plain", [](model::RunProps&) {}},
        {"emboss", [](model::RunProps& p) { p.editRare().TextEffect = model::TextEffect::Emboss; }},
        {"glow", [](model::RunProps& p) { p.editRare().W14GlowColor = "FF0000"; }},
        {"outline",
         [](model::RunProps& p) {
             p.editRare().W14OutlineColor = "00FF00";
             p.editRare().W14OutlineWidthPt = 1;
         }},
        {"reflection", [](model::RunProps& p) { p.editRare().W14Reflection = true; }},
        {"3d", [](model::RunProps& p) { p.editRare().W14Has3D = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Run run;
        run.Text = "one two";
        run.Props.ThemeColor = "accent1";  // applied colour differs from the effects' own
        c.set(run.Props);
        model::Document doc;
        doc.Theme.Colors["accent1"] = "4472C4";
        std::string pages[2];
        for (int separately = 0; separately < 2; ++separately) {
            Harness h(doc);
            auto& r = *h.r;
            const auto atoms = runsToAtoms(r, {run});
            ASSERT_EQ(atoms.size(), 3u);
            if (separately == 0) {
                drawLineAtoms(r, atoms, 72, 14, 100, 0);
            } else {
                drawLineAtoms(r, std::span(&atoms[0], 1), 72, 14, 100, 0);
                drawLineAtoms(r, std::span(&atoms[2], 1), 72 + atoms[0].width + atoms[1].width, 14,
                              100, 0);
            }
            std::ostringstream out;
            h.writer.write(out);
            pages[separately] = std::move(out).str();
        }
        EXPECT_EQ(pages[0], pages[1]);
    }
}

// Line ends: a word that may not end a line (an opening bracket) goes to the next line with
// the word that did not fit, and closing punctuation that does not fit hangs past the end;
// other words break as usual. Widths are set by hand on a 468-point line; every word is drawn
// once, on the line given.
TEST(LayoutState, LineEndsKeepBracketsWithTheirWords) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> atoms;  // text and width; " " is a space
        std::vector<std::pair<std::string, int>> lineOf;
    };
    const Case cases[] = {
        {"plain word ends the line",
         {{"alpha", 300}, {" ", 10}, {"beta", 100}, {"x", 20}, {"gamma", 100}},
         {{"alpha", 0}, {"beta", 0}, {"x", 0}, {"gamma", 1}}},
        {"opening bracket goes on",
         {{"alpha", 300}, {" ", 10}, {"beta", 100}, {"(", 20}, {"gamma", 100}},
         {{"alpha", 0}, {"beta", 0}, {"(", 1}, {"gamma", 1}}},
        {"plain word does not fit",
         {{"alpha", 300}, {" ", 10}, {"beta", 150}, {"x", 20}, {"gamma", 10}},
         {{"alpha", 0}, {"beta", 0}, {"x", 1}, {"gamma", 1}}},
        {"closing bracket hangs",
         {{"alpha", 300}, {" ", 10}, {"beta", 150}, {")", 20}, {"gamma", 10}},
         {{"alpha", 0}, {"beta", 0}, {")", 0}, {"gamma", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        auto& r = *h.r;
        r.para.paragraphKinsoku = true;
        r.para.paragraphOverflowPunct = true;
        model::Run run;
        run.Text = "a b";
        const auto made = runsToAtoms(r, {run});
        ASSERT_EQ(made.size(), 3u);
        std::vector<atom> atoms;
        for (const auto& [text, width] : c.atoms) {
            atom a = text == " " ? made[1] : made[0];
            a.text = text;
            a.width = width;
            atoms.push_back(std::move(a));
        }
        layoutLine(r, std::move(atoms), 0, 0);
        std::ostringstream out;
        h.writer.write(out);
        test::PdfReader pdf(std::move(out).str());
        std::map<std::string, double> top;
        for (const auto& w : pdf.words(1)) top.emplace(w.Text, w.Box.Y);
        ASSERT_EQ(top.size(), c.lineOf.size());
        for (const auto& [text, line] : c.lineOf) {
            ASSERT_TRUE(top.count(text)) << text;
            EXPECT_EQ(top[text] > top["alpha"] + 1, line == 1) << text;
        }
    }
}

}  // namespace
}  // namespace tessaro::render
