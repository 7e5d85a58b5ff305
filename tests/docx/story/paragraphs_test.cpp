#include <map>
#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::describe;
using readertest::fragment;
using readertest::paragraphAt;
using readertest::parseBody;
using readertest::parseDocx;

TEST(DecodeParagraph, InlineChildrenBecomeOneRunList) {
    struct Case {
        const char* name;
        const char* paragraphXml;
        const char* runs;
    };
    const Case cases[] = {
        {"no children", "", ""},
        {"runs around marks that leave no trace",
         R"(<w:r><w:t>a</w:t></w:r><w:proofErr w:type="spellStart"/><w:permStart w:id="1"/>)"
         R"(<w:commentRangeStart w:id="1"/><w:r><w:t>b</w:t></w:r><w:commentRangeEnd w:id="1"/>)"
         R"(<w:permEnd w:id="1"/><w:unknown><w:r><w:t>x</w:t></w:r></w:unknown>)",
         "'a' 'b'"},
        {"bookmark run", R"(<w:bookmarkStart w:id="0" w:name="here"/><w:r><w:t>a</w:t></w:r>)"
                         R"(<w:bookmarkEnd w:id="0"/>)",
         "bm:here 'a' bm-end:here"},
        {"hidden bookmark gives no run", R"(<w:bookmarkStart w:id="0" w:name="_GoBack"/>)", ""},
        {"heading bookmark of a table of contents",
         R"(<w:bookmarkStart w:id="0" w:name="_Toc12"/>)", "bm:_Toc12"},
        {"bookmark without a name", R"(<w:bookmarkStart w:id="0"/>)", ""},
        {"comment reference", R"(<w:commentReference w:id="3"/>)", "'[3]'"},
        {"comment reference without id", R"(<w:commentReference/>)", ""},
        {"sub-document without id", R"(<w:subDoc/>)", "'[Sub-document]'"},
        {"sub-document with an unknown id", R"(<w:subDoc r:id="rId99"/>)", "'[Sub-document]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(std::string("<w:p>") + c.paragraphXml + "</w:p>");
        EXPECT_EQ(describe(paragraphAt(*doc, 0).Runs), c.runs);
    }
}

TEST(DecodeParagraph, EmptyParagraphHasDefaults) {
    auto doc = parseBody("<w:p/>");
    const Paragraph& p = paragraphAt(*doc, 0);
    EXPECT_TRUE(p.Runs.empty());
    EXPECT_EQ(p.StyleID, "");
    EXPECT_EQ(p.Alignment, Alignment::Left);
    EXPECT_FALSE(p.endsSection);
}

TEST(DecodeParagraph, SubDocumentNamesItsTarget) {
    auto doc = parseDocx(test::DocxBuilder::withBody(R"(<w:p><w:subDoc r:id="rId5"/></w:p>)")
                             .rel("rId5", test::relType("subDocument"), "chapter1.docx"));
    EXPECT_EQ(describe(paragraphAt(*doc, 0).Runs), "'[Sub-document: chapter1.docx]'");
}

// Bookmarks gather the text of the runs decoded while they are open, across paragraphs of
// the story; names beginning with "_" gather too but have no anchor run nor end mark.
TEST(DecodeParagraph, BookmarksGatherTextAcrossParagraphs) {
    auto doc = parseBody(
        R"(<w:bookmarkStart w:id="9" w:name="between"/>)"
        R"(<w:p><w:bookmarkStart w:id="1" w:name="span"/><w:bookmarkStart w:id="2" w:name="_Ref5"/>)"
        R"(<w:r><w:t>A</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p>)"
        R"(<w:p><w:r><w:t>B</w:t></w:r><w:bookmarkEnd w:id="1"/><w:bookmarkEnd w:id="77"/>)"
        R"(<w:r><w:t>C</w:t></w:r><w:bookmarkStart w:id="3" w:name="empty"/><w:bookmarkEnd w:id="3"/></w:p>)");
    EXPECT_EQ(describe(paragraphAt(*doc, 0).Runs), "bm:span 'A'");
    EXPECT_EQ(describe(paragraphAt(*doc, 1).Runs), "'B' bm-end:span 'C' bm:empty bm-end:empty");
    std::map<std::string, std::string> expected{{"span", "AB"}, {"_Ref5", "A"}};
    EXPECT_EQ(doc->Bookmarks, expected);  // the body-level start and the empty one: no entry
}

// A bookmark still open when its story ends keeps the text up to the story's end, in the
// body and in a notes part alike; nested bookmarks each keep their own span.
TEST(DecodeParagraph, BookmarksLeftOpenKeepTheRestOfTheirStory) {
    const std::string story =
        R"(<w:p><w:bookmarkStart w:id="1" w:name="OUTER"/><w:bookmarkStart w:id="2" w:name="INNER"/>)"
        R"(<w:r><w:t>A</w:t></w:r></w:p>)"
        R"(<w:p><w:r><w:t>B</w:t></w:r><w:bookmarkEnd w:id="2"/></w:p>)"
        R"(<w:p><w:bookmarkStart w:id="3" w:name="LAST"/><w:r><w:t>C</w:t></w:r></w:p>)";
    auto rename = [](std::string text, const std::string& suffix) {
        for (const char* name : {"OUTER", "INNER", "LAST"}) {
            const auto at = text.find(name);
            text.replace(at, std::string(name).size(), name + suffix);
        }
        return text;
    };
    auto doc = parseDocx(test::DocxBuilder::withBody(rename(story, "")).part(
        "word/footnotes.xml",
        readertest::partXml("w:footnotes",
                            "<w:footnote w:id=\"1\">" + rename(story, "_note") + "</w:footnote>")));
    const std::map<std::string, std::string> expected{
        {"OUTER", "ABC"},      {"INNER", "AB"},      {"LAST", "C"},
        {"OUTER_note", "ABC"}, {"INNER_note", "AB"}, {"LAST_note", "C"}};
    EXPECT_EQ(doc->Bookmarks, expected);
}

// The text kept for a bookmark is capped, on a character boundary, and so is the text of all
// bookmarks together; nested bookmarks that never close cost the document's text once.
TEST(DecodeParagraph, BookmarkTextIsCapped) {
    const std::string two = "\u00E9";  // two bytes in UTF-8
    std::string body = R"(<w:p><w:bookmarkStart w:id="0" w:name="big"/>)";
    body += "<w:r><w:t>x</w:t></w:r><w:r><w:t>" + [&] {
        std::string t;
        for (std::size_t i = 0; i < limits::kMaxBookmarkTextBytes; i += two.size()) t += two;
        return t;
    }() + "</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>";
    // Enough unclosed bookmarks over enough text to pass the document-wide budget.
    const std::size_t open = limits::kMaxBookmarkTextTotalBytes / limits::kMaxBookmarkTextBytes + 8;
    body += "<w:p>";
    for (std::size_t i = 0; i < open; ++i)
        body += "<w:bookmarkStart w:id=\"" + std::to_string(i + 1) + "\" w:name=\"o" +
                std::to_string(i) + "\"/>";
    body += "</w:p>";
    for (int i = 0; i < 64; ++i) body += "<w:p><w:r><w:t>" + std::string(1100, 'y') + "</w:t></w:r></w:p>";

    auto doc = parseBody(body);
    const std::string& big = doc->Bookmarks.at("big");
    EXPECT_EQ(big.size(), limits::kMaxBookmarkTextBytes - 1);  // "x", then whole characters
    EXPECT_EQ(big.substr(0, 3), "x" + two);
    std::size_t total = 0;
    for (const auto& [name, text] : doc->Bookmarks) {
        EXPECT_LE(text.size(), limits::kMaxBookmarkTextBytes) << name;
        total += text.size();
    }
    EXPECT_LE(total, limits::kMaxBookmarkTextTotalBytes);
    EXPECT_GT(total, limits::kMaxBookmarkTextTotalBytes - limits::kMaxBookmarkTextBytes);
}

TEST(DecodeParagraph, CommentMarkHasOnlyTheBaseSize) {
    Document doc;
    doc.Defaults.FontSize = 12;
    doc.Defaults.Bold = true;
    parseDocContext ctx;
    ctx.doc = &doc;
    auto x = fragment(R"(<w:p><w:commentReference w:id="3"/><w:r><w:t>t</w:t></w:r></w:p>)");
    Paragraph p = decodeParagraph(x->root(), ctx);
    ASSERT_EQ(p.Runs.size(), 2u);
    EXPECT_EQ(p.Runs[0].Props.FontSize, 12);
    EXPECT_EQ(p.Runs[0].Props.VertAlign, model::VertAlign::Superscript);
    EXPECT_EQ(p.Runs[0].Props.Color, "C00000");
    EXPECT_FALSE(p.Runs[0].Props.Bold);
    EXPECT_TRUE(p.Runs[1].Props.Bold);  // ordinary runs start from the document defaults
}

TEST(DecodeParagraph, SeedsSpacingFromTheParagraphDefaults) {
    Document doc;
    doc.ParaDefaults.Props.SpacingAfter = 8;
    doc.ParaDefaults.Props.LineHeight.Rule = HeightRule::Auto;
    doc.ParaDefaults.Props.LineHeight.Mul = 1.15;
    parseDocContext ctx;
    ctx.doc = &doc;
    auto x = fragment("<w:p/>");
    Paragraph p = decodeParagraph(x->root(), ctx);
    EXPECT_EQ(p.SpacingAfter, 8);
    EXPECT_EQ(p.LineHeight.Rule, HeightRule::Auto);
    EXPECT_EQ(p.LineHeight.Mul, 1.15);
}

}  // namespace
}  // namespace tessaro::docx

namespace tessaro::docx {
namespace {

// The paragraphs and runs of a parse are counted against the model budget: a paragraph that
// fits is decoded and counted, one that would pass the budget fails the parse with a clear
// error, however its runs were made (text, or breaks made many to one element).
TEST(DecodeParagraph, CountsAgainstTheModelBudget) {
    std::string manyBreaks = "<w:p><w:r>";
    for (int i = 0; i < 1000; ++i) manyBreaks += "<w:br/>";
    manyBreaks += "</w:r></w:p>";
    Document doc;
    parseSession session;
    parseDocContext ctx;
    ctx.doc = &doc;
    ctx.session = &session;

    auto small = fragment("<w:p><w:r><w:t>fits</w:t></w:r></w:p>");
    EXPECT_EQ(decodeParagraph(small->root(), ctx).Runs.size(), 1u);
    EXPECT_GE(session.modelBytes, sizeof(Block) + sizeof(model::Run));

    // Room left for the paragraph and a few runs, not for a thousand.
    session.modelBytes = limits::kMaxModelBytes - sizeof(Block) - 10 * sizeof(model::Run);
    auto big = fragment(manyBreaks);
    try {
        decodeParagraph(big->root(), ctx);
        FAIL() << "no error past the model budget";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "document too large: its paragraphs, runs and tables need more than 512 MiB");
    }
}

}  // namespace
}  // namespace tessaro::docx
