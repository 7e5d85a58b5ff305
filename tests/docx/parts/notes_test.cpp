/*
 * Checks how the footnotes and endnotes parts are sorted into maps of blocks. Ordinary notes are
 * keyed by id and separators by type, in separate maps for footnotes and endnotes. Whole-package
 * parses cover the sorting, the note bodies and the error messages, while one test calls
 * parseNotes directly so that it can look at the Document after the exception.
 */
#include <gtest/gtest.h>

#include "docx/parts/readers.h"
#include "docx/story_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace storytest;

std::string notesPart(const std::string& root, const std::string& notes) {
    return readertest::partXml("w:" + root, notes);
}

// A std::map is walked in key order, so expected lists are written in string order and not in the
// order of the XML.
std::vector<std::string> keys(const std::map<std::string, Blocks>& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}

TEST(Notes, SeparatorsKeyedByTypeAndNotesByIdLaterWins) {
    // The type decides where a note goes: "continuationNotice" is a separator even with the
    // positive id 7, while "normal", no type and the unknown "other" are ordinary notes. Both the
    // separators and id 2 come twice, to show that the later one replaces the earlier. The note
    // without an id must leave no key.
    const std::string footnotes = notesPart(
        "footnotes",
        "<w:footnote w:type=\"separator\" w:id=\"-1\">" + para("sep-old") + "</w:footnote>"
        "<w:footnote w:type=\"separator\" w:id=\"-2\">" + para("sep") + "</w:footnote>"
        "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\">" + para("cont") +
        "</w:footnote>"
        "<w:footnote w:type=\"continuationNotice\" w:id=\"7\">" + para("notice") +
        "</w:footnote>"
        "<w:footnote w:type=\"normal\" w:id=\"1\">" + para("one") + "</w:footnote>"
        "<w:footnote w:id=\"2\">" + para("two-old") + "</w:footnote>"
        "<w:footnote w:id=\"2\">" + para("two") + "</w:footnote>"
        "<w:footnote w:type=\"other\" w:id=\"3\">" + para("three") + "</w:footnote>"
        "<w:footnote w:id=\"4\"/>"
        "<w:footnote>" + para("no id") + "</w:footnote>");
    const std::string endnotes = notesPart(
        "endnotes", "<w:endnote w:type=\"separator\" w:id=\"-1\">" + para("esep") +
                        "</w:endnote><w:endnote w:id=\"1\">" + para("e1") + "</w:endnote>");
    auto doc = parseDocx(test::DocxBuilder::withBody(para("body"))
                                .part("word/footnotes.xml", footnotes)
                                .part("word/endnotes.xml", endnotes));

    EXPECT_EQ(keys(doc->Footnotes), (std::vector<std::string>{"1", "2", "3", "4"}));
    // operator[] would insert an empty entry for an absent note, so the key lists are compared
    // before any lookup.
    EXPECT_EQ(blocksText(doc->Footnotes["1"]), "one");
    EXPECT_EQ(blocksText(doc->Footnotes["2"]), "two");
    EXPECT_EQ(blocksText(doc->Footnotes["3"]), "three");
    // A note without content still gets its key, with no blocks.
    EXPECT_TRUE(doc->Footnotes["4"].empty());
    EXPECT_EQ(keys(doc->FootnoteSeparators),
              (std::vector<std::string>{"continuationNotice", "continuationSeparator",
                                        "separator"}));
    EXPECT_EQ(blocksText(doc->FootnoteSeparators["separator"]), "sep");
    EXPECT_EQ(blocksText(doc->FootnoteSeparators["continuationNotice"]), "notice");
    EXPECT_EQ(keys(doc->Endnotes), (std::vector<std::string>{"1"}));
    EXPECT_EQ(blocksText(doc->EndnoteSeparators["separator"]), "esep");
}

TEST(Notes, BodyTakesBlocksSkipsMarksAndRecordsOnlyDirectPermissionRanges) {
    // Of the three w:permStart elements, 10 is a direct child of the note, 11 sits inside a
    // paragraph and the last has an empty id. Only 10 may be recorded, yet the paragraph around 11
    // must still give its text "b".
    const std::string footnotes = notesPart(
        "footnotes",
        "<w:footnote w:id=\"1\">"
        "<w:bookmarkStart w:id=\"0\" w:name=\"bm\"/>"
        "<w:permStart w:id=\"10\" w:edGrp=\"everyone\"/>" +
        para("a") +
        "<w:tbl><w:tr><w:tc>" + para("cell") + "</w:tc></w:tr></w:tbl>"
        "<w:customXml w:element=\"x\">" + para("wrapped") + "</w:customXml>"
        "<w:p><w:permStart w:id=\"11\" w:ed=\"someone\"/><w:r><w:t>b</w:t></w:r></w:p>"
        "<w:permStart w:id=\"\" w:ed=\"nobody\"/>"
        "</w:footnote>");
    auto doc = parseDocx(
        test::DocxBuilder::withBody(para("body")).part("word/footnotes.xml", footnotes));

    EXPECT_EQ(blocksText(doc->Footnotes["1"]), "a|<table>|wrapped|b");
    // Exactly one range rules out 11 and the empty id together, and makes the at() below valid.
    ASSERT_EQ(doc->PermissionRanges.size(), 1u);
    const PermissionRange& range = doc->PermissionRanges.at("10");
    EXPECT_EQ(range.ID, "10");
    EXPECT_EQ(range.EditorGroup, "everyone");
    EXPECT_EQ(range.Editor, "");
}

TEST(Notes, MalformedNotesPartsStopTheParseWithTheirName) {
    struct Case {
        const char* part;
        const char* prefix;
    };
    for (const Case& c : {Case{"word/footnotes.xml", "footnotes.xml: xml: "},
                          Case{"word/endnotes.xml", "endnotes.xml: xml: "}}) {
        SCOPED_TRACE(c.part);
        // The root is w:footnotes for both parts. The expected prefix therefore depends on the
        // part's path and not on its root element.
        std::string broken = notesPart("footnotes", "<w:footnote w:id=\"1\"><w:p>");
        // The closing tag </w:footnotes> has 14 characters, so taking off 16 also removes the end
        // of the opening <w:p>.
        broken.resize(broken.size() - 16);  // cut inside the note
        std::string message =
            parseError(test::DocxBuilder::withBody(para("x")).part(c.part, broken));
        EXPECT_TRUE(message.starts_with(c.prefix)) << message;
    }
}

TEST(Notes, NotesReadBeforeABreakStayAndTheBrokenNoteIsDropped) {
    std::string part = notesPart("footnotes", "<w:footnote w:id=\"1\">" + para("kept") +
                                                  "</w:footnote><w:footnote w:id=\"2\">" +
                                                  para("cut"));
    // Note 2 was written without its end tag. Cutting off the root's end tag too makes the text
    // run out inside that note, after its complete paragraph.
    part.resize(part.find("</w:footnotes>"));
    PackagePart entry(test::DocxBuilder::withBody("").part("word/footnotes.xml", part),
                      "word/footnotes.xml");
    Document doc;
    // The Document lives outside the throwing call, so what was stored before the error can still
    // be examined. Note 1 was finished and stays; note 2 has a whole paragraph but was never
    // closed, so it gets no key.
    EXPECT_THROW(parseNotes(entry.entry(), doc, "footnote", doc.Footnotes), Error);
    EXPECT_EQ(keys(doc.Footnotes), (std::vector<std::string>{"1"}));
    EXPECT_EQ(blocksText(doc.Footnotes["1"]), "kept");
}

}  // namespace
}  // namespace tessaro::docx
