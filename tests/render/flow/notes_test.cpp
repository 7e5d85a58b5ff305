// Footnotes at the page bottom and endnotes in their listings, read back from the PDF: the body
// keeps room for the notes its lines reference, a note too tall for its page goes on in the
// next page's area, nothing runs below the bottom margin, and each endnote is listed once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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
