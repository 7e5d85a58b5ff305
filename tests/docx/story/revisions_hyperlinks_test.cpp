/*
 * Checks what the elements wrapped around a run leave on it: revision kind and author, link
 * target, anchor, tooltip and text direction. Each case's XML is put into a single body paragraph
 * and parsed as a whole document, and every run of that paragraph is flattened to a short string,
 * so a case can state its expected runs as a list in order. A second test uses the same parse to
 * check that bookmarks gather text through such wrappers.
 */
#include <gtest/gtest.h>

#include "docx/story_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using namespace storytest;

// One run as text with its stamps: "x{ins:A}{url=rId1}{#anchor}{tip=t}{rtl}"; deleted text
// as "~gone~".
std::string describe(const Run& r) {
    // A run that carries a bookmark name shows only that name, so its own text, if it had any,
    // would not appear in the result.
    std::string s = r.extra().Bookmark.empty() ? r.Text : "<bm:" + r.extra().Bookmark + ">";
    if (!r.extra().DeletedText.empty()) s += "~" + r.extra().DeletedText + "~";
    // The colon is written even when the author is empty, so "{del:}" means a deletion without an
    // author and differs from no stamp at all.
    if (r.extra().RevisionType != model::RevisionKind::None)
        s += "{" + std::string(model::xmlName(r.extra().RevisionType)) + ":" +
             r.extra().RevisionAuthor + "}";
    if (!r.extra().LinkURL.empty()) s += "{url=" + r.extra().LinkURL + "}";
    if (!r.extra().LinkAnchor.empty()) s += "{#" + r.extra().LinkAnchor + "}";
    if (!r.extra().LinkTooltip.empty()) s += "{tip=" + r.extra().LinkTooltip + "}";
    if (!r.extra().DirOverride.empty()) s += "{" + r.extra().DirOverride + "}";
    return s;
}

// Looks at the first body block only. An empty body or a first block that is not a paragraph
// throws here, which fails the test instead of giving an empty list.
std::vector<std::string> describeRuns(const Document& doc) {
    std::vector<std::string> out;
    const auto& p = std::get<Paragraph>(*doc.Body.at(0));
    for (const Run& r : p.Runs) out.push_back(describe(r));
    return out;
}

// The text goes into the XML unescaped, so it must not hold markup characters such as "<" or "&".
std::string run(const std::string& text) { return "<w:r><w:t>" + text + "</w:t></w:r>"; }

TEST(InlineWrappers, RunsAreStampedByTheirWrappers) {
    struct Case {
        const char* name;
        std::string inner;  // the paragraph's children
        std::vector<std::string> want;
    };
    // The innermost revision wrapper decides the whole stamp. With ins by "A" around a del without
    // an author, the run reads "{del:}" and not "{del:A}". The first case also shows that one w:r
    // can yield two runs, one for the deleted text and one for the tab.
    const Case cases[] = {
        {"ins around del: the runs are stamped del, no author",
         "<w:ins w:author=\"A\"><w:del><w:r><w:delText>gone</w:delText><w:tab/></w:r></w:del>"
         "</w:ins>",
         {"~gone~{del:}", "\t{del:}"}},
        {"deleted text keeps its author",
         "<w:del w:author=\"Ann\"><w:r><w:delText>gone</w:delText></w:r></w:del>" + run("kept"),
         {"~gone~{del:Ann}", "kept"}},
        {"smart tag passes the insertion through",
         "<w:ins w:author=\"A\"><w:smartTag w:element=\"x\">" + run("s") + "</w:smartTag></w:ins>",
         {"s{ins:A}"}},
        {"smart tag and custom XML alone stamp nothing",
         "<w:smartTag>" + run("s") + "</w:smartTag><w:customXml>" + run("c") + "</w:customXml>",
         {"s", "c"}},
        {"moves", "<w:moveFrom w:author=\"M\">" + run("f") + "</w:moveFrom><w:moveTo>" +
                      run("t") + "</w:moveTo>",
         {"f{moveFrom:M}", "t{moveTo:}"}},
        {"hyperlink inside an insertion is not stamped",
         "<w:ins w:author=\"A\"><w:hyperlink r:id=\"rId9\" w:tooltip=\"tip\">" + run("l") +
             "</w:hyperlink></w:ins>",
         {"l{url=rId9}{tip=tip}"}},
        {"hyperlink with only an anchor",
         "<w:hyperlink w:anchor=\"_Toc1\">" + run("go") + "</w:hyperlink>", {"go{#_Toc1}"}},
        {"tracked change inside a hyperlink keeps its text and the link",
         "<w:hyperlink r:id=\"rId9\"><w:ins w:author=\"B\">" + run("new") +
             "</w:ins></w:hyperlink>",
         {"new{ins:B}{url=rId9}"}},
        {"direction override reaches nested wrappers and links",
         "<w:bdo w:val=\"RTL\">" + run("a") + "<w:hyperlink w:anchor=\"x\">" + run("b") +
             "</w:hyperlink><w:ins>" + run("c") + "</w:ins></w:bdo>",
         {"a{rtl}", "b{#x}{rtl}", "c{ins:}{rtl}"}},
        {"direction auto overrides nothing", "<w:dir w:val=\"auto\">" + run("a") + "</w:dir>",
         {"a"}},
        {"comment mark inside a wrapper", "<w:ins>" + run("t") +
             "<w:commentReference w:id=\"4\"/></w:ins>",
         {"t{ins:}", "[4]"}},
        {"bookmark inside a wrapper makes no bookmark run",
         "<w:ins><w:bookmarkStart w:id=\"1\" w:name=\"plain\"/>" + run("t") +
             "<w:bookmarkEnd w:id=\"1\"/></w:ins>",
         {"t{ins:}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These cases declare no relationship for rId9, and the expected link URL is then the id
        // itself.
        auto doc = parseDocx(test::DocxBuilder::withBody("<w:p>" + c.inner + "</w:p>"));
        EXPECT_EQ(describeRuns(*doc), c.want);
    }
}

// "outer" starts before the insertion and ends inside the hyperlink, so an open bookmark has to
// outlive the wrapper it started in. It collects "ab" and "cd", while "ef" comes after its end
// mark.
TEST(InlineWrappers, BookmarksGatherTextOfWrappedRuns) {
    auto doc = parseDocx(test::DocxBuilder::withBody(
        "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"outer\"/><w:ins>"
        "<w:bookmarkStart w:id=\"2\" w:name=\"_inner\"/>" + run("ab") +
        "<w:bookmarkEnd w:id=\"2\"/></w:ins><w:hyperlink w:anchor=\"x\">" + run("cd") +
        "<w:bookmarkEnd w:id=\"1\"/></w:hyperlink>" + run("ef") + "</w:p>"));
    // Indexing a missing name would add an empty entry, so a lost bookmark shows as a mismatch
    // with "" and not as an exception.
    EXPECT_EQ(doc->Bookmarks["outer"], "abcd");
    EXPECT_EQ(doc->Bookmarks["_inner"], "ab");
}

}  // namespace
}  // namespace tessaro::docx
