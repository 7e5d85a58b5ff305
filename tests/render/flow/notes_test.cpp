// Footnotes at the page bottom and endnotes in their listings, read back from the PDF: the body
// keeps room for the notes its lines reference, a note too tall for its page goes on in the
// next page's area, nothing runs below the bottom margin, and each endnote is listed once.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "render/package_fixture.h"
#include "render/render_fixture.h"
#include "support/pdf_content.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using test::PdfReader;

// A4 with one-inch margins: the text ends at 841.9 - 72.
constexpr double kBottom = 841.9 - 72;

// `n` words "PREFIX0 PREFIX1 ...", each found again in the PDF by its own text.
std::string words(int n, const std::string& prefix) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + prefix + std::to_string(i);
    return s;
}

// A paragraph "NAME " followed by a reference to footnote `id`.
std::shared_ptr<model::Block> referencing(const std::string& name, const std::string& id) {
    auto b = para(name + " ");
    model::Run ref;
    ref.Text = id;
    ref.editExtra().FootnoteID = id;
    std::get<model::Paragraph>(*b).Runs.push_back(ref);
    return b;
}

struct Placed {
    int page = 0;
    test::PdfBox box;
};

// Every word of the document by its text, with how many times it was drawn.
struct Words {
    std::map<std::string, Placed> at;
    std::map<std::string, int> count;
};

Words wordsOf(const PdfReader& pdf) {
    Words out;
    for (int p = 1; p <= pdf.pageCount(); ++p) {
        for (const auto& w : pdf.words(p)) {
            out.at.emplace(w.Text, Placed{p, w.Box});
            ++out.count[w.Text];
        }
    }
    return out;
}

TEST(Notes, FootnotesStayOnTheirPageAboveTheBottomMargin) {
    struct Case {
        const char* name;
        model::Document doc;
        std::map<std::string, int> noteWords;  // note id -> number of words of its text
        // Whether each note starts on its reference's page (a note taller than the page starts
        // there but ends on a later one).
        bool wholeOnReferencePage;
    };
    // A full page of one-line paragraphs whose last lines reference four notes of two lines
    // each: the lines whose notes would not fit above the bottom margin go to the next page.
    model::Blocks full;
    for (int i = 0; i < 60; ++i) {
        full.push_back(i >= 44 && i < 48 ? referencing("ref" + std::to_string(i - 43),
                                                       std::to_string(i - 43))
                                         : para("line" + std::to_string(i)));
    }
    auto fourNotes = section("", full);
    fourNotes.FooterBlocks = {para("footerword")};
    model::Document four = document({fourNotes});
    for (int n = 1; n <= 4; ++n) {
        four.Footnotes[std::to_string(n)] = {para(words(30, "n" + std::to_string(n) + "x"))};
    }
    // One note longer than a whole page, referenced from the first line.
    model::Document tall = document({section("", {referencing("ref1", "1"), para("after")})});
    tall.Footnotes["1"] = {para(words(1500, "n1x"))};
    // A note of some 40 lines referenced low on the page: it starts below its reference, which
    // stays where it is, and goes on on the next page.
    model::Blocks lines;
    for (int i = 0; i < 45; ++i) {
        lines.push_back(i == 30 ? referencing("ref1", "1") : para("line" + std::to_string(i)));
    }
    model::Document longNote = document({section("", lines)});
    longNote.Footnotes["1"] = {para(words(600, "n1x"))};

    const Case cases[] = {
        {"four two-line notes on a full page", four, {{"1", 30}, {"2", 30}, {"3", 30}, {"4", 30}},
         true},
        {"a note taller than the page goes on on the next", tall, {{"1", 1500}}, false},
        {"a long note goes on on the next page", longNote, {{"1", 600}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReader pdf(renderBytes(c.doc));
        const Words w = wordsOf(pdf);
        for (int p = 1; p <= pdf.pageCount(); ++p) {
            for (const auto& word : pdf.words(p)) {
                if (word.Text == "footerword") continue;
                EXPECT_LE(word.Box.Y + word.Box.H, kBottom + 0.5) << word.Text << " on " << p;
            }
        }
        for (const auto& [id, n] : c.noteWords) {
            SCOPED_TRACE("note " + id);
            const std::string prefix = "n" + id + "x";
            ASSERT_TRUE(w.at.count("ref" + id));
            const int refPage = w.at.at("ref" + id).page;
            for (int k = 0; k < n; ++k) {
                const std::string word = prefix + std::to_string(k);
                ASSERT_EQ(w.count.count(word) ? w.count.at(word) : 0, 1) << word;
                if (c.wholeOnReferencePage) {
                    EXPECT_EQ(w.at.at(word).page, refPage) << word;
                }
            }
            EXPECT_EQ(w.at.at(prefix + "0").page, refPage);
            // In reading order: page by page, and down each page.
            for (int k = 1; k < n; ++k) {
                const Placed& a = w.at.at(prefix + std::to_string(k - 1));
                const Placed& b = w.at.at(prefix + std::to_string(k));
                EXPECT_TRUE(a.page < b.page || (a.page == b.page && a.box.Y <= b.box.Y + 0.5))
                    << prefix << k;
            }
            // Below every line of the body on its page.
            for (const auto& word : pdf.words(refPage)) {
                if (word.Text.starts_with("line") || word.Text.starts_with("ref")) {
                    EXPECT_LT(word.Box.Y, w.at.at(prefix + "0").box.Y) << word.Text;
                }
            }
        }
    }
    // The long note's reference stays on the page of the line before it.
    {
        PdfReader pdf(renderBytes(longNote));
        const Words w = wordsOf(pdf);
        EXPECT_EQ(w.at.at("ref1").page, w.at.at("line29").page);
        EXPECT_GT(w.at.at("n1x599").page, w.at.at("ref1").page);
    }
    // The tall note's last words are on a later page, where the body goes on above them.
    PdfReader pdf(renderBytes(tall));
    const Words w = wordsOf(pdf);
    const Placed last = w.at.at("n1x1499");
    const Placed after = w.at.at("after");
    EXPECT_GT(last.page, 1);
    EXPECT_TRUE(after.page < last.page || (after.page == last.page && after.box.Y < last.box.Y));
}

// A note of `lines` lines, one word "PREFIXk" on each.
model::Blocks noteOfLines(int lines, const std::string& prefix) {
    model::Paragraph p;
    for (int k = 0; k < lines; ++k) {
        model::Run word;
        word.Text = prefix + std::to_string(k);
        model::Run br;
        br.IsBreak = true;
        p.Runs.push_back(word);
        p.Runs.push_back(br);
    }
    return {std::make_shared<model::Block>(std::move(p))};
}

// A note's label is drawn with the note's first line: a note whose label does not fit with
// that line at the foot of a page goes on the next page whole. Each document references a long
// note and, on the first line of the next page, a second note; the longer the first note, the
// less room its rest leaves the second below it, until the second goes to the page after.
TEST(Notes, LabelStandsOnThePageOfTheNotesFirstLine) {
    struct Case {
        const char* name;
        model::Blocks second;   // the second note's blocks
        const char* firstWord;  // the first word of its text
    };
    const Case cases[] = {
        {"text", {para("secondtext and more")}, "secondtext"},
        {"a table", {table(para("secondcell"))}, "secondcell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int lastPage = 0;
        for (int lines = 100; lastPage < 3 && lines < 160; ++lines) {
            SCOPED_TRACE(lines);
            model::Document doc =
                document({section("", {referencing("refA", "1"), referencing("refB", "2")})});
            doc.Footnotes["1"] = noteOfLines(lines, "a");
            doc.Footnotes["2"] = c.second;
            PdfReader pdf(renderBytes(doc));
            const Words w = wordsOf(pdf);
            ASSERT_TRUE(w.at.count("2.") && w.at.count(c.firstWord));
            const Placed label = w.at.at("2.");
            const Placed first = w.at.at(c.firstWord);
            EXPECT_EQ(label.page, first.page);
            EXPECT_LT(label.box.Y, first.box.Y);
            EXPECT_LE(first.box.Y + first.box.H, kBottom + 0.5);  // not pushed below the margin
            lastPage = label.page;
        }
        EXPECT_EQ(lastPage, 3);  // the second note did reach the page after its reference's
    }
}

// A note going on over pages is laid out once, where it begins, and the later pages draw the
// rest of its lines: an object its paragraph places is drawn once, each word once, and every
// justified line but the note's last reaches from margin to margin. A note cited twice is
// drawn twice, the second time over the lines the first one laid out.
TEST(Notes, ContinuedNoteIsLaidOutOnce) {
    constexpr double kLeft = 72, kRight = 595.3 - 72;
    constexpr int kWords = 3000;  // some three pages of note
    auto picture = std::make_shared<image::Picture>();
    picture->Width = picture->Height = 2;
    picture->Rgba.assign(16, 255);
    for (const int cites : {1, 2}) {
        SCOPED_TRACE(cites);
        model::Blocks body;
        for (int i = 0; i < cites; ++i) body.push_back(referencing("ref" + std::to_string(i), "1"));
        model::Document doc = document({section("", body)});
        doc.Images["pic"] = picture;
        model::Paragraph note;
        note.Alignment = model::Alignment::Justify;
        model::Run object;
        object.editExtra().ImageID = "pic";
        object.editExtra().ImageWidthPt = object.editExtra().ImageHeightPt = 20;
        object.editExtra().ImageAnchored = true;
        object.editExtra().AnchorWrap = model::WrapKind::None;
        object.editExtra().AnchorOffsetXPt = 200;
        note.Runs.push_back(std::move(object));
        model::Run text;
        text.Text = words(kWords, "w");
        note.Runs.push_back(std::move(text));
        doc.Footnotes["1"] = {std::make_shared<model::Block>(std::move(note))};
        PdfReader pdf(renderBytes(doc));
        ASSERT_GE(pdf.pageCount(), 3 * cites);

        std::size_t pictures = 0;
        for (int p = 1; p <= pdf.pageCount(); ++p) pictures += test::pageDrawing(pdf, p).Images.size();
        EXPECT_EQ(pictures, static_cast<std::size_t>(cites));
        const Words w = wordsOf(pdf);
        for (int k = 0; k < kWords; ++k) {
            const std::string word = "w" + std::to_string(k);
            EXPECT_EQ(w.count.count(word) ? w.count.at(word) : 0, cites) << word;
        }
        // The lines of note words on each page, by their top: left and right ends.
        for (int p = 1; p <= pdf.pageCount(); ++p) {
            std::map<long, std::pair<double, double>> lines;
            std::map<long, bool> last;
            for (const auto& word : pdf.words(p)) {
                if (word.Text.empty() || word.Text[0] != 'w') continue;
                const long top = std::lround(word.Box.Y * 10);
                auto [it, added] = lines.try_emplace(top, word.Box.X, word.Box.X + word.Box.W);
                it->second.first = std::min(it->second.first, word.Box.X);
                it->second.second = std::max(it->second.second, word.Box.X + word.Box.W);
                if (word.Text == "w" + std::to_string(kWords - 1)) last[top] = true;
            }
            for (const auto& [top, ends] : lines) {
                SCOPED_TRACE("page " + std::to_string(p) + " line at " + std::to_string(top));
                EXPECT_NEAR(ends.first, kLeft, 1);
                if (!last.count(top)) {
                    EXPECT_NEAR(ends.second, kRight, 1);
                }
            }
        }
    }
}

// The next page's area starts with the rest of a cut note, under a rule across the column.
TEST(Notes, ContinuedNoteIsMarkedByAFullWidthRule) {
    model::Document doc = document({section("", {referencing("ref1", "1")})});
    doc.Footnotes["1"] = {para(words(1500, "n1x"))};
    PdfReader pdf(renderBytes(doc));
    ASSERT_GE(pdf.pageCount(), 2);
    auto ruleWidths = [&](int page) {
        std::vector<double> out;
        for (const auto& path : test::pageDrawing(pdf, page).Paths) {
            const auto b = path.bounds();
            if (path.stroked() && path.StrokeRgb == 0x787878 && b.H < 0.1 && b.W > 1) {
                out.push_back(b.W);
            }
        }
        return out;
    };
    const double column = 595.3 - 2 * 72;
    ASSERT_EQ(ruleWidths(1).size(), 1u);
    EXPECT_NEAR(ruleWidths(1)[0], 0.3 * column, 0.5);
    ASSERT_EQ(ruleWidths(2).size(), 1u);
    EXPECT_NEAR(ruleWidths(2)[0], column, 0.5);
}

std::string endnotesPart(const std::string& text) {
    return std::string("<w:endnotes ") + test::DocxBuilder::kNamespaces +
           R"(><w:endnote w:id="1"><w:p><w:r><w:t>)" + text +
           "</w:t></w:r></w:p></w:endnote></w:endnotes>";
}

std::string settingsPart(const std::string& inner) {
    return std::string("<w:settings ") + test::DocxBuilder::kNamespaces + ">" + inner +
           "</w:settings>";
}

TEST(Notes, EachEndnoteIsListedOnce) {
    struct Case {
        const char* name;
        const char* settings;      // children of w:settings
        const char* firstSectPr;   // children of the first section's w:sectPr
        bool atFirstSectionEnd;    // listed before the second section, else at the end
    };
    const Case cases[] = {
        {"at the document's end", "", "", false},
        {"at the section's end, by the settings",
         R"(<w:endnotePr><w:pos w:val="sectEnd"/></w:endnotePr>)", "", true},
        {"at the section's end, by the section",
         "", R"(<w:endnotePr><w:pos w:val="sectEnd"/></w:endnotePr>)", true},
        {"the section's own position first",
         R"(<w:endnotePr><w:pos w:val="sectEnd"/></w:endnotePr>)",
         R"(<w:endnotePr><w:pos w:val="docEnd"/></w:endnotePr>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body =
            R"(<w:p><w:r><w:t xml:space="preserve">first </w:t></w:r>)"
            R"(<w:r><w:endnoteReference w:id="1"/></w:r></w:p>)"
            R"(<w:p><w:pPr><w:sectPr>)" + std::string(c.firstSectPr) +
            R"(</w:sectPr></w:pPr></w:p><w:p><w:r><w:t>second</w:t></w:r></w:p>)";
        const auto b = test::DocxBuilder::withBody(body)
                           .part("word/endnotes.xml", endnotesPart("endnotetext"))
                           .part("word/settings.xml", settingsPart(c.settings))
                           .rel("rS", test::relType("settings"), "settings.xml");
        PdfReader pdf(renderPackage(b));
        const Words w = wordsOf(pdf);
        ASSERT_EQ(w.count.count("endnotetext") ? w.count.at("endnotetext") : 0, 1);
        const Placed note = w.at.at("endnotetext");
        const Placed second = w.at.at("second");
        const bool before = note.page < second.page ||
                            (note.page == second.page && note.box.Y < second.box.Y);
        EXPECT_EQ(before, c.atFirstSectionEnd);
    }
}

}  // namespace
}  // namespace tessaro::render
