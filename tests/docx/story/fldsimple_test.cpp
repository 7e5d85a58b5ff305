/*
 * Checks how a w:fldSimple element becomes a flat sequence of runs: begin mark, instruction,
 * separator, cached result, end mark. Each case parses a whole document, turns the runs of its
 * first paragraph into short strings and compares the two lists, so a missing, extra or misplaced
 * mark shows up by position. A second test follows the result text into a bookmark that is open
 * around the field.
 */
#include <gtest/gtest.h>

#include "docx/story_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace storytest;

// The marks and the instruction are tested first and returned alone, so text on such a run would
// not show. Other runs give their text plus suffixes in a fixed order: revision, link anchor,
// bold. A linked "l" reads "l{#h}".
std::string describe(const Run& r) {
    if (r.FieldBegin) return "<begin>";
    if (r.FieldSep) return "<sep>";
    if (r.FieldEnd) return "<end>";
    if (!r.extra().InstrText.empty()) return "<instr:" + r.extra().InstrText + ">";
    std::string s = r.Text;
    if (r.extra().RevisionType != model::RevisionKind::None)
        s += "{" + std::string(model::xmlName(r.extra().RevisionType)) + "}";
    if (!r.extra().LinkAnchor.empty()) s += "{#" + r.extra().LinkAnchor + "}";
    if (r.Props.Bold) s += "{b}";
    return s;
}

// The text goes into the XML unescaped, so it must hold no markup characters.
std::string run(const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; }

TEST(SimpleFields, ExpandIntoFieldRunSequences) {
    using V = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string inner;
        V want;
    };
    const Case cases[] = {
        {"PAGE with a cached result",
         "<w:fldSimple w:instr=\" PAGE \">" + run("3") + "</w:fldSimple>",
         V{"<begin>", "<instr: PAGE >", "<sep>", "3", "<end>"}},
        {"no instruction", "<w:fldSimple>" + run("x") + "</w:fldSimple>",
         V{"<begin>", "<sep>", "x", "<end>"}},
        {"empty field", "<w:fldSimple w:instr=\"DATE\"/>",
         V{"<begin>", "<instr:DATE>", "<sep>", "<end>"}},
        {"inserted result unstamped, deleted result dropped",
         "<w:fldSimple w:instr=\"REF a\"><w:ins w:author=\"A\">" + run("new") +
             "</w:ins><w:del><w:r><w:tab/></w:r></w:del><w:moveFrom>" + run("old") +
             "</w:moveFrom></w:fldSimple>",
         V{"<begin>", "<instr:REF a>", "<sep>", "new", "<end>"}},
        {"nested field inside the result",
         "<w:fldSimple w:instr=\"IF\">" + run("a") +
             "<w:fldSimple w:instr=\"PAGE\">" + run("2") + "</w:fldSimple></w:fldSimple>",
         V{"<begin>", "<instr:IF>", "<sep>", "a", "<begin>", "<instr:PAGE>", "<sep>", "2",
           "<end>", "<end>"}},
        {"hyperlink in the result",
         "<w:fldSimple w:instr=\"X\"><w:hyperlink w:anchor=\"h\">" + run("l") +
             "</w:hyperlink></w:fldSimple>",
         V{"<begin>", "<instr:X>", "<sep>", "l{#h}", "<end>"}},
        {"result runs keep their own formatting, marks the base's",
         "<w:fldSimple w:instr=\"X\"><w:r><w:rPr><w:b/></w:rPr><w:t>b</w:t></w:r>"
         "</w:fldSimple>",
         V{"<begin>", "<instr:X>", "<sep>", "b{b}", "<end>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseDocx(test::DocxBuilder::withBody("<w:p>" + c.inner + "</w:p>"));
        V got;
        for (const docx::Run& r : std::get<Paragraph>(*doc->Body.at(0)).Runs)
            got.push_back(describe(r));
        EXPECT_EQ(got, c.want);
    }
}

// The bookmark opens before the field and ends before "x", so it gathers "12" alone. Were its end
// skipped along with the deleted content, it would still be open when "3" arrives.
TEST(SimpleFields, OpenBookmarkGathersTheCachedResult) {
    auto doc = parseDocx(test::DocxBuilder::withBody(
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"_page\"/><w:fldSimple w:instr=\"PAGE\">" +
        run("12") + "<w:del><w:bookmarkEnd w:id=\"1\"/>" + run("x") + "</w:del>" + run("3") +
        "</w:fldSimple></w:p>"));
    // The bookmark closes inside deleted content: bookmarks there still count.
    EXPECT_EQ(doc->Bookmarks["_page"], "12");
}

}  // namespace
}  // namespace tessaro::docx
