// Footnote and endnote labels: numbering across sections, formats, restarts, notes found
// only outside the body, and labels read back from the PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "docx/docx.h"
#include "platform/base/source.h"
#include "render/flow/note_labels.h"
#include "render/render_fixture.h"
#include "support/docx_builder.h"
#include "support/pdf_reader.h"

namespace tessaro::render {
namespace {

using namespace fixture;
using Labels = std::map<std::string, std::string>;

TEST(NoteLabels, FormatNoteNumber) {
    struct Case {
        std::int64_t n;
        const char* format;
        const char* want;
    };
    // Letters count like digits without a zero: 53 = 2 * 26 + 1 gives "ba", and 27 gives "AA".
    // Chicago has six marks, then repeats them: 7 is the first mark twice, 13 the first mark three
    // times. An unsupported or empty format falls back to digits. 3,000,000,000 does not fit in 32
    // signed bits, so a narrowing on the way would show.
    const Case cases[] = {
        {1, "lowerRoman", "i"},
        {4, "lowerRoman", "iv"},
        {14, "upperRoman", "XIV"},
        {26, "lowerLetter", "z"},
        {27, "upperLetter", "AA"},
        {53, "lowerLetter", "ba"},
        {1, "chicago", "*"},
        {2, "chicago", "\u2020"},
        {6, "chicago", "\u00B6"},
        {7, "chicago", "**"},
        {13, "chicago", "***"},
        {1, "decimalEnclosedCircle", "1"},
        {12, "decimal", "12"},
        {12, "", "12"},
        // Numbers whose marks would run to megabytes are written in digits.
        {3'000'000'000, "chicago", "3000000000"},
        {2'000'000'000, "chicago", "2000000000"},
        {5'000'000, "lowerRoman", "5000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.n));
        EXPECT_EQ(formatNoteNumber(c.n, c.format), c.want);
    }
}

// Footnote and endnote references share the FootnoteID field; IsEndnote alone tells them apart, so
// the same id may name one note of each kind.
model::Run ref(const std::string& id, bool endnote = false) {
    model::Run r;
    r.Text = id;
    r.editExtra().FootnoteID = id;
    r.editExtra().IsEndnote = endnote;
    return r;
}

std::shared_ptr<model::Block> refs(std::vector<model::Run> runs) {
    model::Paragraph p;
    p.Runs = std::move(runs);
    return std::make_shared<model::Block>(std::move(p));
}

// A `start` of 0 stands for no start given: numbering then begins at 1, as the first case below
// expects. Continuous is handed over as the fallback for the restart text.
model::NoteConfig config(const std::string& fmt, int start, const std::string& restart) {
    model::NoteConfig c;
    c.NumFmt = fmt;
    c.NumStart = start;
    c.Restart = model::fromXmlGiven(restart, model::NoteRestart::Continuous);
    return c;
}

// `ids` are the notes that exist, set apart from the references in the sections. The two may
// differ on purpose: a note without a reference is still labelled, and a reference without a note
// gets no label.
model::Document notesDoc(std::vector<model::Section> sections, std::vector<std::string> ids) {
    auto doc = document(std::move(sections));
    for (const auto& id : ids) doc.Footnotes[id] = {para("note " + id)};
    return doc;
}

TEST(NoteLabels, NumberingAcrossSections) {
    auto s1 = section("", {refs({ref("1")})});
    auto s2 = section("", {refs({ref("2"), ref("3")})});
    auto empty1 = section("", {para("no notes")});

    struct Case {
        const char* name;
        model::Document doc;
        Labels want;
    };
    std::vector<Case> cases;
    {
        // Each case changes its own copies, so the settings of one do not leak into the next.
        auto a = s1, b = s2;
        a.FootnotePr = config("", 0, "eachSect");
        b.FootnotePr = config("", 1, "eachSect");
        cases.push_back({"each section restarts", notesDoc({a, b}, {"1", "2", "3"}),
                         {{"1", "1"}, {"2", "1"}, {"3", "2"}}});
    }
    {
        auto a = s1, b = s2;
        // Note 1 has already taken number 1 when the second section asks to start at 10, so the
        // count simply goes on with 2 and 3.
        b.FootnotePr = config("", 10, "continuous");
        cases.push_back({"continuous ignores a later start", notesDoc({a, b}, {"1", "2", "3"}),
                         {{"1", "1"}, {"2", "2"}, {"3", "3"}}});
    }
    {
        auto b = s2;
        // The first section holds no reference, so nothing has been counted and the start of 10
        // applies: X, then XI.
        b.FootnotePr = config("upperRoman", 10, "");
        cases.push_back({"a start counts while nothing is numbered yet",
                         notesDoc({empty1, b}, {"2", "3"}), {{"2", "X"}, {"3", "XI"}}});
    }
    {
        // buildNoteLabels() is given the document and no page positions, so the section boundary
        // is the restart that can be seen here. Each section also uses its own format: "a", then
        // the first two chicago marks.
        auto a = s1, b = s2;
        a.FootnotePr = config("lowerLetter", 0, "eachPage");
        b.FootnotePr = config("chicago", 0, "eachPage");
        cases.push_back({"each page restarts at each section", notesDoc({a, b}, {"1", "2", "3"}),
                         {{"1", "a"}, {"2", "*"}, {"3", "\u2020"}}});
    }
    {
        // Note 5 in a cell of a table nested in a table, between notes 4 and 6.
        auto s = section("", {refs({ref("4")}), table(table(refs({ref("5")}))), refs({ref("6")})});
        cases.push_back({"nested cells in document order", notesDoc({s}, {"4", "5", "6"}),
                         {{"4", "1"}, {"5", "2"}, {"6", "3"}}});
    }
    {
        // Each reference takes a number, repeated or not: 5 gets 1, 6 gets 2, then 5 gets 3, which
        // replaces its 1. No label reads "1" in the end.
        auto s = section("", {refs({ref("5"), ref("6"), ref("5")})});
        cases.push_back({"a repeated reference keeps the later number", notesDoc({s}, {"5", "6"}),
                         {{"5", "3"}, {"6", "2"}}});
    }
    {
        // Notes 1, x and 10 are referenced nowhere the body walk looks (a header, say): they
        // follow in decimal by their ids' values, "x" counting as 0.
        auto s = section("", {refs({ref("2")})});
        // The body's count is carried on and not restarted: note 2 took 1 (as "i"), so the rest
        // get 2, 3 and 4. The section's Roman format does not reach them. Ordering by value keeps
        // "10" behind "1" and "x".
        s.FootnotePr = config("lowerRoman", 0, "");
        cases.push_back({"notes outside the body come last, in decimal",
                         notesDoc({s}, {"1", "10", "2", "x"}),
                         {{"2", "i"}, {"x", "2"}, {"1", "3"}, {"10", "4"}}});
    }
    {
        // The blocks sit in doc.Body with no section at all, so there are no note settings and the
        // defaults apply: decimal from 1.
        model::Document doc;
        doc.Body = {refs({ref("3"), ref("4")})};
        doc.Footnotes["3"] = {para("three")};
        doc.Footnotes["4"] = {para("four")};
        cases.push_back({"no sections: the body counts as one", std::move(doc),
                         {{"3", "1"}, {"4", "2"}}});
    }
    // Section s1 does refer to note 1, but no such note is defined, so the map stays empty.
    cases.push_back({"no notes, no labels", notesDoc({s1}, {}), {}});

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildNoteLabels(c.doc, false), c.want);
    }
}

TEST(NoteLabels, EndnotesUseTheirOwnReferencesAndSettings) {
    // Id "1" names both a footnote and an endnote, and the two formats differ, so a mix-up of
    // references or settings shows in the labels. Endnote counting skips the footnote reference:
    // endnote 1 is "i", not "ii".
    auto s = section("", {refs({ref("1"), ref("1", true), ref("2", true)})});
    s.FootnotePr = config("chicago", 0, "");
    s.EndnotePr = config("lowerRoman", 0, "");
    auto doc = notesDoc({s}, {"1"});
    doc.Endnotes["1"] = {para("e1")};
    doc.Endnotes["2"] = {para("e2")};
    EXPECT_EQ(buildNoteLabels(doc, false), (Labels{{"1", "*"}}));
    EXPECT_EQ(buildNoteLabels(doc, true), (Labels{{"1", "i"}, {"2", "ii"}}));
    // Ids come back in reading order, without the footnote reference that also reads "1".
    EXPECT_EQ(collectNoteRefs(s.Blocks, true), (std::vector<std::string>{"1", "2"}));
}

std::string footnotesPart(int n) {
    // The separator entry is a footnote element too, but it must not use up a number: the labels
    // expected below begin with the first real note.
    std::string notes = "<w:footnotes " + std::string(test::DocxBuilder::kNamespaces) +
                        R"(><w:footnote w:type="separator" w:id="-1"><w:p/></w:footnote>)";
    for (int i = 1; i <= n; ++i) {
        notes += R"(<w:footnote w:id=")" + std::to_string(i) + R"("><w:p><w:r><w:t>note)" +
                 std::to_string(i) + "</w:t></w:r></w:p></w:footnote>";
    }
    return notes + "</w:footnotes>";
}

// Footnotes numbered in lower-case Roman numerals and in chicago marks, read back from the
// reference marks in the text and the labels at the page bottom.
TEST(NoteLabels, LabelsFromAPackage) {
    struct Case {
        const char* format;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"lowerRoman", {"i", "ii", "iii", "iv"}},
        {"chicago", {"*", "\u2020", "\u2021", "\u00A7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::string body = "<w:p>";
        for (int i = 1; i <= 4; ++i) {
            // The preserved space before "word" parts it from the mark in front of it, so that
            // each mark can be read back as a word of its own.
            body += R"(<w:r><w:t xml:space="preserve"> word</w:t></w:r>)"
                    R"(<w:r><w:rPr><w:vertAlign w:val="superscript"/></w:rPr>)"
                    R"(<w:footnoteReference w:id=")" +
                    std::to_string(i) + R"("/></w:r>)";
        }
        // The number format comes from the section properties closing the body, which apply to the
        // paragraph before them.
        body += std::string("</w:p><w:sectPr><w:footnotePr><w:numFmt w:val=\"") + c.format +
                "\"/></w:footnotePr></w:sectPr>";
        const std::string bytes = test::DocxBuilder::withBody(body)
                                      .part("word/footnotes.xml", footnotesPart(4))
                                      .bytes();
        // The pointer from data() holds only while `bytes` is alive and unchanged, hence the named
        // string and not a temporary.
        MemorySource src(bytes.data(), bytes.size());
        auto doc = docx::ParseWithPassword(src, static_cast<std::int64_t>(bytes.size()), "");
        test::PdfReader pdf(renderBytes(*doc));
        // The marks over the first line, left to right; the labels of the note area, top to
        // bottom.
        auto words = pdf.words(1);
        // Y grows down the page. The marks share one size and one line, hence one Y, and so fall
        // into order by X; the labels stand on separate lines and are ordered by Y.
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return a.Box.Y != b.Box.Y ? a.Box.Y < b.Box.Y : a.Box.X < b.Box.X;
        });
        std::vector<std::string> marks, listed;
        for (const auto& w : words) {
            // Y below 90 takes in just the first line, where whatever is not "word" is a mark.
            if (w.Box.Y < 90 && w.Text != "word") marks.push_back(w.Text);
            // A label in the note area is written with a period after it, which the mark in the
            // text lacks. The period picks labels out from note texts such as "note1" and is cut
            // off before the comparison.
            if (w.Box.Y > 400 && w.Text.ends_with(".")) {
                listed.push_back(w.Text.substr(0, w.Text.size() - 1));
            }
        }
        // Both lists are compared whole, so a missing, extra or misplaced label fails, and the
        // marks must agree with the labels at the page bottom.
        EXPECT_EQ(marks, c.labels) << pdf.text(1);
        EXPECT_EQ(listed, c.labels) << pdf.text(1);
    }
}

}  // namespace
}  // namespace tessaro::render
