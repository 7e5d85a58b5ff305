// Revision display: the run filter, author colours, and the marks beside changed paragraphs
// and cells, read back from the PDF.
#include "render/text/revisions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/package_fixture.h"
#include "support/pdf_content.h"
#include "support/render_harness.h"

namespace tessaro::render {
namespace {

using namespace fixture;

// The fallback colour counts for an empty author alone: Bob gets his own colour although 808080 is
// passed. The tests below look for marks by these colours, so a change to how names map to colours
// also breaks the expectations for Bob, Frank, Grace and Carol there.
TEST(Revisions, AuthorColours) {
    const struct {
        const char* author;
        const char* fallback;
        const char* want;
    } cases[] = {
        {"", "C00000", "C00000"},     {"", "0000C0", "0000C0"},   {"Carol", "", "C00000"},
        {"Grace", "", "0070C0"},      {"c", "", "007A33"},        {"Frank", "", "7030A0"},
        {"Bob", "808080", "BF6900"},  {"Alice", "", "006A6A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(revisionColorForAuthor(c.author, c.fallback), c.want) << c.author;
    }
}

// Builds a run as the parser would leave it, with `revision` given by its XML name; None is the
// value fromXml falls back to for a name it does not know. `colour` is the run's own text colour,
// separate from any revision colour.
model::Run run(const std::string& text, const std::string& revision,
               const std::string& author = "", const std::string& colour = "") {
    model::Run r;
    r.Text = text;
    r.editExtra().RevisionType = model::fromXml(revision, model::RevisionKind::None);
    r.editExtra().RevisionAuthor = author;
    r.Props.Color = colour;
    return r;
}

// The same six runs pass through the filter twice. Hidden, the result reads as if the changes were
// accepted: deletions and the source of a move go, insertions and the target of a move stay in
// order. Shown, all runs stay and are marked by their formatting.
TEST(Revisions, RunPolicy) {
    const std::vector<model::Run> runs = {
        run("kept", ""),          run("gone", "del"),           run("moved", "moveFrom", "Bob"),
        run("new", "ins"),        run("there", "moveTo", "Bob"), run("blue", "del", "", "0000FF"),
    };
    {
        Harness h;
        std::vector<std::string> texts;
        for (const auto& r : applyRevisionPolicy(*h.r, runs)) texts.push_back(r.Text);
        EXPECT_EQ(texts, (std::vector<std::string>{"kept", "new", "there"}));
    }
    Options shown = testOptions();
    shown.ShowRevisions = true;
    Harness h({}, shown);
    const auto out = applyRevisionPolicy(*h.r, runs);
    // The loop below reads `want` by the index of `out`, so a differing size has to stop the test
    // here.
    ASSERT_EQ(out.size(), runs.size());
    // Removed text is struck and added text underlined, with C00000 and 0000C0 as the colours
    // without an author. Both halves of Bob's move take his colour, and the last run keeps its own
    // 0000FF instead of the deletion colour.
    const struct {
        bool strike, underline;
        const char* colour;
    } want[] = {
        {false, false, ""},     {true, false, "C00000"}, {true, false, "BF6900"},
        {false, true, "0000C0"}, {false, true, "BF6900"}, {true, false, "0000FF"},
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].Props.Strike, want[i].strike) << out[i].Text;
        EXPECT_EQ(out[i].Props.Underline, want[i].underline) << out[i].Text;
        EXPECT_EQ(out[i].Props.Color, want[i].colour) << out[i].Text;
    }
}

// The filled paths of the page in colour `rgb`.
std::vector<test::PdfBox> fills(const test::PdfReader& pdf, int page, unsigned rgb) {
    std::vector<test::PdfBox> out;
    for (const auto& p : test::pageDrawing(pdf, page).Paths) {
        if (p.filled() && p.FillRgb == rgb) out.push_back(p.bounds());
    }
    return out;
}

// The counterpart of fills for outlines and rules. A path both filled and stroked can turn up in
// both lists, so the colour and the kind of painting together tell the marks apart.
std::vector<test::PdfBox> strokesIn(const test::PdfReader& pdf, int page, unsigned rgb) {
    std::vector<test::PdfBox> out;
    for (const auto& p : test::pageDrawing(pdf, page).Paths) {
        if (p.stroked() && p.StrokeRgb == rgb) out.push_back(p.bounds());
    }
    return out;
}

// Calls the drawing functions directly, without any layout, and finds their marks again by colour:
// grey for change bars, the author's colour for the badge and the cell marker.
TEST(Revisions, MarksInTheMargin) {
    Options shown = testOptions();
    shown.ShowRevisions = true;
    Harness h({}, shown);
    h.r->pdf.setFont("doc", 11);  // the letters are drawn in the current font
    drawRevisionChangeBar(*h.r, 100, 100);  // empty: nothing
    drawRevisionChangeBar(*h.r, 100, 130);
    model::PrChange change;
    change.Author = "Frank";
    drawPrChangeBadge(*h.r, "P", change, 200);
    model::CellRevision merged{model::CellRevisionKind::Merge, "Grace", "", "", ""};
    drawCellRevisionMarker(*h.r, merged, 300, 400, 100, 20);
    // A cell of no height. Its mark would be in C00000, the colour of deletions without an author,
    // which is why that colour is looked for further down.
    drawCellRevisionMarker(*h.r, model::CellRevision{model::CellRevisionKind::Del, "", "", "", ""},
                           300, 500, 100, 0);
    // The first bar's place at 66 points is far right of so narrow a margin. The bar is expected
    // at 2, still on the page and left of the text.
    h.r->page.marL = 4;
    drawRevisionChangeBar(*h.r, 600, 620);
    const test::PdfReader pdf(h.bytes());

    const auto bars = strokesIn(pdf, 1, 0x808080);
    // Three calls but two bars, as the one from 100 to 100 has no height. The assertion also
    // guards the indexing below.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_NEAR(bars[0].X, 66, 0.5);
    EXPECT_NEAR(bars[0].Y, 100, 0.5);
    EXPECT_NEAR(bars[0].H, 30, 0.5);
    EXPECT_NEAR(bars[1].X, 2, 0.5);

    const auto badge = fills(pdf, 1, 0x7030A0);
    ASSERT_EQ(badge.size(), 1u);
    EXPECT_NEAR(badge[0].X, 58, 0.5);
    EXPECT_NEAR(badge[0].Y, 200, 0.5);
    EXPECT_NEAR(badge[0].W, 9, 0.5);

    const auto disc = fills(pdf, 1, 0x0070C0);  // the author's colour, not the merge colour
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_NEAR(disc[0].X, 301, 0.5);
    EXPECT_NEAR(disc[0].Y, 401, 0.5);
    EXPECT_EQ(strokesIn(pdf, 1, 0x0070C0).size(), 1u);
    EXPECT_TRUE(fills(pdf, 1, 0xC00000).empty());  // the empty cell box draws nothing
    // The test passes "P" itself, while the M is the letter the cell marker picks for a merge.
    const std::string text = pdf.text(1);
    EXPECT_NE(text.find('P'), std::string::npos);
    EXPECT_NE(text.find('M'), std::string::npos);
}

// The preserved trailing spaces matter: they part the words, so that "Kept Added" can be found
// once the deletion is hidden. The insertion has no author, which gives it the default colour.
std::string trackedBody() {
    return R"(<w:p><w:r><w:t xml:space="preserve">Kept </w:t></w:r>)"
           R"(<w:del w:id="1" w:author="Carol"><w:r><w:t xml:space="preserve">Gone </w:t></w:r></w:del>)"
           R"(<w:ins w:id="2"><w:r><w:t>Added</w:t></w:r></w:ins></w:p>)";
}

TEST(RevisionsInPdf, DeletionsStruckAndInsertionsUnderlined) {
    const auto builder = test::DocxBuilder::withBody(trackedBody());
    {
        const test::PdfReader pdf(renderPackage(builder));
        EXPECT_EQ(pdf.text(1).find("Gone"), std::string::npos) << pdf.text(1);
        EXPECT_NE(pdf.text(1).find("Kept Added"), std::string::npos) << pdf.text(1);
        EXPECT_TRUE(strokesIn(pdf, 1, 0x808080).empty());
    }
    Options shown = testOptions();
    shown.ShowRevisions = true;
    const test::PdfReader pdf(renderPackage(builder, shown));
    test::PdfWord gone, added;
    for (const auto& w : pdf.words(1)) {
        if (w.Text == "Gone") gone = w;
        if (w.Text == "Added") added = w;
    }
    // A word not found would leave an empty box at zero, and the comparisons below would then
    // measure nothing.
    ASSERT_FALSE(gone.Text.empty()) << pdf.text(1);
    ASSERT_FALSE(added.Text.empty()) << pdf.text(1);
    // Struck through the middle in Carol's colour; underlined below the baseline in the
    // colour of insertions without an author.
    bool struck = false;
    for (const auto& s : strokesIn(pdf, 1, 0xC00000)) {
        // A strike is a stroke under 1 point high that spans the whole word, to within a point at
        // either end, and lies between the top and bottom of its box. Y grows downwards.
        struck = struck || (s.H < 1 && s.X <= gone.Box.X + 1 && s.X + s.W >= gone.Box.X + gone.Box.W - 1 &&
                            s.Y > gone.Box.Y && s.Y < gone.Box.Y + gone.Box.H);
    }
    EXPECT_TRUE(struck);
    bool underlined = false;
    for (const auto& s : strokesIn(pdf, 1, 0x0000C0)) {
        // The line has to lie in the lower 40% of the word's box: for a top of 100 and a height of
        // 10, below 106. The left end alone is compared with the word.
        underlined = underlined || (s.H < 2 && s.X <= added.Box.X + 1 &&
                                    s.Y > added.Box.Y + 0.6 * added.Box.H);
    }
    EXPECT_TRUE(underlined);
    EXPECT_EQ(strokesIn(pdf, 1, 0x808080).size(), 1u);  // the change bar
}

// A word of `pdf`'s first page, or an empty word.
test::PdfWord findWord(const test::PdfReader& pdf, const std::string& text) {
    for (const auto& w : pdf.words(1)) {
        // The match is on the whole word and the first one wins. Callers recognise a miss by the
        // empty Text.
        if (w.Text == text) return w;
    }
    return {};
}

// Deleted text as Word writes it (w:delText, w:delInstrText) is kept with its author: hidden,
// the page reads as if the deletion were accepted; shown, it stands struck through in the
// author's colour. A live field whose old result was deleted still shows its value.
TEST(RevisionsInPdf, DeletedTextIsStruckInItsAuthorsColour) {
    const std::string kept = R"(<w:r><w:t xml:space="preserve">kept </w:t></w:r>)";
    // The numbers are chosen to tell stored results from computed ones. PAGE would give 1 on this
    // page, so 77 can come from the deleted result alone; the last field stores 4 but has to show
    // 5, the value of its formula.
    const struct {
        const char* name;
        std::string body;
        std::string deleted;      // the deleted word shown struck
        std::string hiddenText;   // the first line with revisions hidden
    } cases[] = {
        {"deleted text", "<w:p>" + kept +
             R"(<w:del w:id="1" w:author="Carol"><w:r><w:delText>gone</w:delText></w:r></w:del>)"
             "</w:p>",
         "gone", "kept"},
        {"deleted field",
         "<w:p>" + kept +
             R"(<w:del w:id="1" w:author="Carol"><w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
             R"(<w:r><w:delInstrText xml:space="preserve"> PAGE </w:delInstrText></w:r>)"
             R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
             R"(<w:r><w:delText>77</w:delText></w:r>)"
             R"(<w:r><w:fldChar w:fldCharType="end"/></w:r></w:del></w:p>)",
         "77", "kept"},
        {"field whose old result was deleted",
         "<w:p>" + kept +
             R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
             R"(<w:r><w:instrText xml:space="preserve"> = 2 + 3 </w:instrText></w:r>)"
             R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
             R"(<w:del w:id="1" w:author="Carol"><w:r>)"
             R"(<w:delText xml:space="preserve">old </w:delText></w:r></w:del>)"
             R"(<w:r><w:t>4</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)",
         "old", "kept 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto builder = test::DocxBuilder::withBody(c.body);
        {
            const test::PdfReader pdf(renderPackage(builder));
            EXPECT_EQ(pdf.text(1).find(c.deleted), std::string::npos) << pdf.text(1);
            // Without a line break find returns npos, and substr then takes the whole text.
            EXPECT_EQ(pdf.text(1).substr(0, pdf.text(1).find('\n')), c.hiddenText);
        }
        Options shown = testOptions();
        shown.ShowRevisions = true;
        const test::PdfReader pdf(renderPackage(builder, shown));
        const test::PdfWord gone = findWord(pdf, c.deleted);
        ASSERT_FALSE(gone.Text.empty()) << pdf.text(1);
        bool struck = false;
        for (const auto& s : strokesIn(pdf, 1, 0xC00000)) {  // Carol's colour
            struck = struck || (s.H < 1 && s.X <= gone.Box.X + 1 &&
                                s.X + s.W >= gone.Box.X + gone.Box.W - 1 && s.Y > gone.Box.Y &&
                                s.Y < gone.Box.Y + gone.Box.H);
        }
        EXPECT_TRUE(struck);
    }
}

// A paragraph left with nothing but deleted text is laid out, revisions hidden, as the empty
// paragraph it then is.
TEST(RevisionsInPdf, ParagraphOfDeletedTextAloneIsAnEmptyParagraph) {
    // Gives the top of the paragraph that follows `first`. The 400 twips (20 points) after the
    // first paragraph count as long as it is laid out, so dropping it would move "next" up by that
    // space and a line.
    auto nextTop = [](const std::string& first) {
        const test::PdfReader pdf(renderPackage(test::DocxBuilder::withBody(
            R"(<w:p><w:pPr><w:spacing w:after="400"/></w:pPr>)" + first +
            "</w:p><w:p><w:r><w:t>next</w:t></w:r></w:p>")));
        return findWord(pdf, "next").Box.Y;
    };
    const std::string deleted =
        R"(<w:del w:id="1" w:author="Carol"><w:r><w:delText>gone</w:delText></w:r></w:del>)";
    // Both documents should go through the same layout steps, so the positions are compared
    // without the half point of tolerance used for drawn marks.
    EXPECT_DOUBLE_EQ(nextTop(deleted), nextTop(""));
}

}  // namespace
}  // namespace tessaro::render
