/*
 * Pins down which branch of an mc:AlternateContent reaches the document. The prefix check is
 * tested alone first; the other tests parse a small body and compare the resulting runs, shapes or
 * blocks. The rules depend on position: among runs an unsupported Requires rules a Choice out,
 * while among blocks it does not, and a Choice is passed over there when it yields no block.
 * Content chosen inside a run must also carry that run's formatting.
 */
#include <string>

#include <gtest/gtest.h>

#include "docx/binding/custom_xml_fixture.h"
#include "docx/drawing/text_box_story.h"
#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::bodyTexts;
using readertest::describe;
using readertest::paragraphAt;
using readertest::parseBody;

// Requires is a list split at spaces, tabs and line breaks, and one unknown prefix fails the whole
// list. An empty or blank list names nothing unknown and so passes. Case matters: "w14" is known,
// "W14" is not.
TEST(AlternateContent, RequiresNeedsEveryPrefixKnown) {
    struct Case {
        const char* value;
        bool supported;
    };
    const Case cases[] = {
        {"", true},           {"   ", true},       {"wps", true},
        {" w14  wp14 ", true}, {"w14 x14", false}, {"W14", false},
        {"cx1", true},        {"v\to\npic", true}, {"cx cx8", true},
        {"cx9", false},
    };
    // The value is streamed into the message because the cases have no names.
    for (const Case& c : cases) EXPECT_EQ(requiresSupported(c.value), c.supported) << c.value;
}

// A DrawingML shape, with a text box holding `text` when it is not empty.
std::string wpsShape(const std::string& text) {
    // With no text the whole wps:txbx element is left out, so the result is a shape without a text
    // box and not one with an empty box.
    std::string box = text.empty() ? ""
                                   : "<wps:txbx><w:txbxContent><w:p><w:r><w:t>" + text +
                                         "</w:t></w:r></w:p></w:txbxContent></wps:txbx>";
    return R"(<w:drawing><wp:inline><wp:extent cx="914400" cy="914400"/><wp:docPr id="1" name="s"/>)"
           R"(<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape">)"
           R"(<wps:wsp><wps:spPr><a:prstGeom prst="rect"/></wps:spPr>)" +
           box + "<wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

// One paragraph holding the alternate content; "old" stands in the fallback.
std::string runAlt(const std::string& branches) {
    return "<w:p><mc:AlternateContent>" + branches + "</mc:AlternateContent></w:p>";
}

// A Choice is taken when its Requires is supported and it yields something to show; otherwise the
// next branch is tried. A bookmark alone is not enough, but a shape without text is.
TEST(AlternateContent, RunLevelTakesFirstUsefulSupportedChoice) {
    const std::string fallback = R"(<mc:Fallback><w:r><w:t>old</w:t></w:r></mc:Fallback>)";
    struct Case {
        const char* name;
        std::string branches;
        const char* runs;
    };
    // In the expected strings '' is one run with empty text, as the bare shape gives, while an
    // empty string means no runs at all. With two fallbacks the later one counts, so the empty one
    // hides "old". In the nested case the outer Choice is taken and the inner element then falls
    // back by itself, giving 'inner' and not 'old'.
    const Case cases[] = {
        {"supported choice", R"(<mc:Choice Requires="w14"><w:r><w:t>new</w:t></w:r></mc:Choice>)" + fallback,
         "'new'"},
        {"one unknown prefix", R"(<mc:Choice Requires="w14 x14"><w:r><w:t>new</w:t></w:r></mc:Choice>)" + fallback,
         "'old'"},
        {"no Requires at all", R"(<mc:Choice><w:r><w:t>new</w:t></w:r></mc:Choice>)" + fallback, "'new'"},
        {"empty choice passes on",
         R"(<mc:Choice Requires="w14"><w:bookmarkStart w:id="1" w:name="b"/></mc:Choice>)" + fallback, "'old'"},
        {"second choice after an unsupported one",
         R"(<mc:Choice Requires="x"><w:r><w:t>a</w:t></w:r></mc:Choice>)"
         R"(<mc:Choice Requires="wps"><w:r><w:t>b</w:t></w:r></mc:Choice>)" + fallback,
         "'b'"},
        {"a shape without text is taken",
         R"(<mc:Choice Requires="wps">)" + wpsShape("") + "</mc:Choice>" + fallback, "''"},
        {"last fallback counts even when empty", fallback + "<mc:Fallback/>", ""},
        {"nothing to take", R"(<mc:Choice Requires="x"><w:r><w:t>a</w:t></w:r></mc:Choice>)", ""},
        {"nested alternate content",
         R"(<mc:Choice Requires="w14"><mc:AlternateContent><mc:Choice Requires="x"/>)"
         R"(<mc:Fallback><w:r><w:t>inner</w:t></w:r></mc:Fallback></mc:AlternateContent></mc:Choice>)" +
             fallback,
         "'inner'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(runAlt(c.branches));
        EXPECT_EQ(describe(paragraphAt(*doc, 0).Runs), c.runs);
    }
}

// The bold is set on the outer run and the text sits in a run of its own inside the branch, so the
// outer properties have to be handed down.
TEST(AlternateContent, RunLevelInsideRunKeepsTheRunsFormatting) {
    auto doc = parseBody(
        R"(<w:p><w:r><w:rPr><w:b/></w:rPr><mc:AlternateContent><mc:Choice Requires="w14">)"
        R"(<w:r><w:t>x</w:t></w:r></mc:Choice></mc:AlternateContent></w:r></w:p>)");
    const auto& runs = paragraphAt(*doc, 0).Runs;
    // Fatal on a mismatch, since runs[0] is read next.
    ASSERT_EQ(describe(runs), "'x'");
    EXPECT_TRUE(runs[0].Props.Bold);
}

// Inside a run, a branch's drawing is read as a w:drawing of the run is: a shape keeps its
// text box; only when no Choice is taken does the VML fallback show, shapes included.
TEST(AlternateContent, RunLevelDrawingsAreReadWhole) {
    // An oval with a red fill differs from the DrawingML rectangle in both kind and fill, so the
    // checks show which branch was read.
    const std::string vml =
        R"(<mc:Fallback><w:pict><v:oval style="width:10pt;height:10pt" fillcolor="red"/>)"
        R"(</w:pict></mc:Fallback>)";
    struct Case {
        const char* name;
        std::string content;
        std::string kind, fill, text;
    };
    // wpsShape sets no fill, hence the empty fill in the first case. In the second the empty text
    // shows that "new" from the rejected Choice did not leak into the oval.
    const Case cases[] = {
        {"a text box stays in its shape", R"(<mc:Choice Requires="wps">)" + wpsShape("boxed") +
                                              "</mc:Choice>" + vml,
         "rect", "", "boxed"},
        {"the VML fallback of a Choice not taken", R"(<mc:Choice Requires="x">)" +
                                                       wpsShape("new") + "</mc:Choice>" + vml,
         "oval", "RED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody("<w:p><w:r><w:rPr><w:b/></w:rPr><mc:AlternateContent>" + c.content +
                             "</mc:AlternateContent></w:r></w:p>");
        const auto& runs = paragraphAt(*doc, 0).Runs;
        // Exactly one run: a second would mean that the text box's content, or the other branch,
        // had also been added to the paragraph.
        ASSERT_EQ(runs.size(), 1u) << describe(runs);
        const auto& shape = runs[0].extra().VMLShape;
        // Must be fatal, because the shape is dereferenced below.
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->Kind, c.kind);
        EXPECT_EQ(shape->FillColor, c.fill);
        EXPECT_EQ(shape->TextBox, c.text);
        EXPECT_TRUE(runs[0].Props.Bold) << "the run's formatting";
    }
}

// Unlike the run level, a Choice here is used even when its Requires is unsupported, so "x14"
// still gives "new". What sends the parser on to the fallback is a Choice without blocks, such as
// one holding only a bookmark.
TEST(AlternateContent, BlockLevelShowsExactlyOneBranch) {
    struct Case {
        const char* name;
        const char* body;
        const char* blocks;
    };
    // In the nesting case the content control gives "a" and the inner fallback gives "b"; both
    // belong to the one outer Choice, so they appear side by side.
    const Case cases[] = {
        {"unsupported Requires is decoded all the same",
         R"(<mc:AlternateContent><mc:Choice Requires="x14"><w:p><w:r><w:t>new</w:t></w:r></w:p></mc:Choice>)"
         R"(<mc:Fallback><w:p><w:r><w:t>old</w:t></w:r></w:p></mc:Fallback></mc:AlternateContent>)",
         "new"},
        {"choice without blocks passes to the fallback",
         R"(<mc:AlternateContent><mc:Choice Requires="w14"><w:bookmarkStart w:id="1" w:name="b"/></mc:Choice>)"
         R"(<mc:Fallback><w:p><w:r><w:t>old</w:t></w:r></w:p></mc:Fallback></mc:AlternateContent>)",
         "old"},
        {"content controls and nesting inside a branch",
         R"(<mc:AlternateContent><mc:Choice><w:sdt><w:sdtContent><w:p><w:r><w:t>a</w:t></w:r></w:p>)"
         R"(</w:sdtContent></w:sdt><mc:AlternateContent><mc:Fallback><w:p><w:r><w:t>b</w:t></w:r></w:p>)"
         R"(</mc:Fallback></mc:AlternateContent></mc:Choice></mc:AlternateContent>)",
         "a|b"},
        {"no branch yields", R"(<mc:AlternateContent><mc:Choice/></mc:AlternateContent>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(c.body);
        EXPECT_EQ(bodyTexts(doc->Body), c.blocks);
    }
}

}  // namespace
}  // namespace tessaro::docx
