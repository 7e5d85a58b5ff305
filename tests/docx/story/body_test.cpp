/*
 * Tests how the main document part is turned into body blocks and sections. Most tests parse a
 * whole package; the altChunk test calls parseDocument itself so that it can fill in the imported
 * blocks beforehand, and the last one drives finalizeSection directly on a context. Throughout, a
 * block belongs both to the body and to the section open when it was read, and closing a section
 * fills in its defaults and inherited headers.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "docx/parts/readers.h"
#include "docx/reader_fixture.h"
#include "docx/story/blocks.h"
#include "docx/story/parse_context.h"
#include "platform/base/error.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::describe;
using readertest::paragraphAt;
using readertest::parseBody;

// Describes one block by its runs; a block that is not a paragraph is taken to be a table.
std::string textOf(const Block& b) {
    const auto* p = std::get_if<Paragraph>(&b);
    return p ? describe(p->Runs) : "<table>";
}

TEST(ParseDocument, TwoParagraphsAndATableFormOneDefaultSection) {
    auto doc = parseBody(R"(<w:p><w:r><w:t>one</w:t></w:r></w:p>)"
                         R"(<w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>)"
                         R"(<w:p><w:r><w:t>two</w:t></w:r></w:p>)");
    // Fatal, as the three blocks are indexed below. The empty paragraph in the table cell belongs
    // to the table and is not counted.
    ASSERT_EQ(doc->Body.size(), 3u);
    EXPECT_EQ(textOf(*doc->Body[0]), "'one'");
    EXPECT_EQ(textOf(*doc->Body[1]), "<table>");
    EXPECT_EQ(textOf(*doc->Body[2]), "'two'");
    ASSERT_EQ(doc->Sections.size(), 1u);
    const Section& s = doc->Sections[0];
    EXPECT_EQ(s.Blocks, doc->Body);  // the same blocks, shared
    // Without section properties the page is A4 in twips with margins of 1440, one inch. The
    // document's own page size and margins carry the same values.
    EXPECT_EQ(s.PageSize.WidthTwips, 11906);
    EXPECT_EQ(s.PageSize.HeightTwips, 16838);
    EXPECT_EQ(s.Margins.Left, 1440);
    EXPECT_EQ(doc->PageSize.WidthTwips, 11906);
    EXPECT_EQ(doc->Margins.Top, 1440);
}

TEST(ParseDocument, SectionBreaksAndTransparentWrappers) {
    struct Case {
        const char* name;
        const char* body;
        std::vector<std::size_t> sectionSizes;
    };
    // sectionSizes lists the blocks of each section in order. A final sectPr closes the open
    // section without leaving an empty one behind, yet an empty body still gives one section of
    // size 0. In the content control case the first paragraph closes a section of 1, and the
    // paragraph after it joins the one outside the control, giving {1, 2}.
    const Case cases[] = {
        {"empty body is one section", "", {0}},
        {"final section properties", "<w:p/><w:p/><w:sectPr/>", {2}},
        {"blocks after the last section properties form their own section",
         "<w:p/><w:sectPr/><w:p/>", {1, 1}},
        {"unknown wrappers are entered", "<w:customXml><w:p/><w:foo><w:p/></w:foo></w:customXml>",
         {2}},
        {"bookmark marks between paragraphs are no blocks",
         R"(<w:bookmarkStart w:id="1" w:name="x"/><w:p/><w:bookmarkEnd w:id="1"/>)", {1}},
        {"a section-ending paragraph in a content control closes its section",
         "<w:sdt><w:sdtContent><w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p/></w:sdtContent></w:sdt><w:p/>",
         {1, 2}},
        {"a section-ending paragraph in alternate content closes its section",
         "<mc:AlternateContent><mc:Choice><w:p/><w:p><w:pPr><w:sectPr/></w:pPr></w:p></mc:Choice>"
         "</mc:AlternateContent><w:p/>",
         {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(c.body);
        std::vector<std::size_t> sizes;
        std::size_t total = 0;
        for (const Section& s : doc->Sections) {
            sizes.push_back(s.Blocks.size());
            total += s.Blocks.size();
        }
        EXPECT_EQ(sizes, c.sectionSizes);
        // The sections together hold as many blocks as the body, so none is lost or counted twice
        // at a break.
        EXPECT_EQ(doc->Body.size(), total);
    }
}

TEST(ParseDocument, MalformedMainPartFails) {
    // The w:p is closed by the wrong end tag, so the part is not well-formed.
    auto b = test::DocxBuilder::withBody("").part(
        "word/document.xml", std::string("<w:document ") + test::DocxBuilder::kNamespaces +
                                 "><w:body><w:p></w:body></w:document>");
    try {
        readertest::parseDocx(b);
        // Without this a parse that succeeds would pass the test unnoticed.
        FAIL() << "parsed";
    } catch (const Error& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // must name the part first, then the XML layer, and the rest is left open.
        EXPECT_EQ(std::string(e.what()).rfind("document.xml: xml: ", 0), 0u) << e.what();
    }
}

// The document's w:background colour is the page colour of every section; a value that is no
// six-digit colour gives none.
TEST(ParseDocument, BackgroundColourReachesEverySection) {
    const struct {
        const char* background;
        const char* colour;
    } cases[] = {
        {R"(<w:background w:color="1F3864"/>)", "1F3864"},
        {R"(<w:background w:color="auto"/>)", ""},
        {R"(<w:background w:color="FF00"/>)", ""},
        {R"(<w:background w:themeColor="accent1"/>)", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        // The second paragraph ends a section and a third follows, which makes two sections; a
        // colour given only to the first or the last would fail.
        auto doc = readertest::parseDocx(test::DocxBuilder::withBody("").part(
            "word/document.xml", std::string("<w:document ") + test::DocxBuilder::kNamespaces +
                                     ">" + c.background +
                                     "<w:body><w:p/><w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p/>"
                                     "</w:body></w:document>"));
        ASSERT_EQ(doc->Sections.size(), 2u);
        for (const Section& s : doc->Sections) EXPECT_EQ(s.BackgroundColor, c.colour);
    }
}

// The imported blocks of an altChunk are spliced in where it stands, into the body and the
// current section; an id without an import is dropped, and an imported paragraph that ended
// a section in its own document closes none here.
TEST(ParseDocument, AltChunkBlocksAreSplicedIn) {
    // Kept in a named string because src is handed a raw pointer to its characters.
    std::string bytes = test::DocxBuilder::withBody(
                            R"(<w:p/><w:altChunk r:id="rIdC"/><w:altChunk r:id="rIdNone"/>)"
                            R"(<w:altChunk/><w:p/>)")
                            .bytes();
    MemorySource src(bytes.data(), bytes.size());
    zip::Archive archive(src, bytes.size());
    const zip::Entry* main = archive.find("word/document.xml");
    ASSERT_NE(main, nullptr);

    Document doc;
    // The blocks must be in AltChunks before parseDocument runs, since it looks up r:id there.
    for (const char* t : {"x", "y", "z"}) {
        Paragraph p;
        p.Runs.emplace_back().Text = t;
        // Set on all three, so that honouring the flag would split the body into several sections.
        p.endsSection = true;
        doc.AltChunks["rIdC"].push_back(std::make_shared<Block>(std::move(p)));
    }
    parseDocContext ctx;
    ctx.doc = &doc;
    parseDocument(*main, ctx);
    // The two paragraphs around the chunk plus x, y and z. The unknown id and the altChunk without
    // an id add nothing.
    ASSERT_EQ(doc.Body.size(), 5u);
    EXPECT_EQ(textOf(*doc.Body[1]), "'x'");
    EXPECT_EQ(textOf(*doc.Body[3]), "'z'");
    ASSERT_EQ(doc.Sections.size(), 1u);
    EXPECT_EQ(doc.Sections[0].Blocks.size(), 5u);
}

// Section closing: default geometry, and headers and footers passed on from the previous
// section when a section has none of its own.
TEST(FinalizeSection, DefaultsAndInheritance) {
    Document doc;
    parseDocContext ctx;
    ctx.doc = &doc;
    // Both blocks hold an empty paragraph; the comparisons below tell them apart by pointer, not
    // by content.
    auto header = std::make_shared<Block>(Paragraph{});
    auto evenHeader = std::make_shared<Block>(Paragraph{});

    // A size missing one side is replaced as a whole, so the width of 12240 does not survive
    // beside a default height.
    ctx.section.PageSize = {12240, 0};  // a width without a height
    ctx.section.HeaderBlocks = {header};
    finalizeSection(ctx);
    // Any margin that is set marks all four as given, so the top stays 0 and does not become 1440.
    ctx.section.Margins = {0, 0, 720, 0};  // one margin given: all four kept
    // This section has an even header but no ordinary one, which shows that each kind is inherited
    // separately.
    ctx.section.HeaderEvenBlocks = {evenHeader};
    ctx.section.EvenAndOddHeaders = true;
    finalizeSection(ctx);
    finalizeSection(ctx);  // no references at all

    ASSERT_EQ(doc.Sections.size(), 3u);
    EXPECT_EQ(doc.Sections[0].PageSize.WidthTwips, 11906);
    EXPECT_EQ(doc.Sections[0].PageSize.HeightTwips, 16838);
    EXPECT_EQ(doc.Sections[0].Margins.Top, 1440);
    EXPECT_EQ(doc.Sections[0].HeaderBlocks, Blocks{header});
    EXPECT_FALSE(doc.Sections[0].EvenAndOddHeaders);
    EXPECT_EQ(doc.Sections[1].Margins.Top, 0);
    EXPECT_EQ(doc.Sections[1].Margins.Left, 720);
    EXPECT_EQ(doc.Sections[1].HeaderBlocks, Blocks{header});
    // The ordinary header has come down from the first section through the second, the even header
    // and its flag from the second.
    const Section& last = doc.Sections[2];
    EXPECT_EQ(last.HeaderBlocks, Blocks{header});
    EXPECT_EQ(last.HeaderEvenBlocks, Blocks{evenHeader});
    EXPECT_TRUE(last.EvenAndOddHeaders);
    // Closing a section leaves a blank one in the context, so inherited headers appear in the
    // stored section and not here.
    EXPECT_TRUE(ctx.section.Blocks.empty());
    EXPECT_TRUE(ctx.section.HeaderBlocks.empty());
}

}  // namespace
}  // namespace tessaro::docx
