/*
 * Checks how the children of w:pPr turn into the values of a Paragraph, layered from document
 * defaults through styles to the paragraph's own properties. Most tests pass a fragment to decode,
 * which seeds a paragraph with the defaults, runs decodePPr and returns everything that call can
 * write. The shared document from styledDoc supplies styles and numbering; tests that need other
 * data alter a copy or parse a document of their own. Lengths in the XML are mostly twentieths of
 * a point, so an expected value is usually the written number divided by 20.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;
using readertest::elementXml;
using readertest::parseDocx;
using readertest::partXml;

// Paragraph defaults of 10 pt before, 8 pt after and 259/240 auto spacing; styles for each
// value a style hands to a paragraph; a numbering whose levels link the paragraph styles
// "Heading1" (level 1) and "Nope" (level 2, a style the sheet does not define) to list 7.
const Document& styledDoc() {
    // Parsed once, on the first call, and shared by the tests. It is handed out as const, so a
    // test that wants to change it has to take a copy first.
    static const std::unique_ptr<Document> doc = parseDocx(
        DocxBuilder::withBody("")
            .part("word/styles.xml",
                  partXml(
                      "w:styles",
                      R"(<w:docDefaults><w:pPrDefault><w:pPr>
                           <w:spacing w:before="200" w:after="160" w:line="259" w:lineRule="auto"/>
                         </w:pPr></w:pPrDefault></w:docDefaults>
                         <w:style w:type="paragraph" w:styleId="Centered">
                           <w:pPr><w:jc w:val="center"/><w:spacing w:before="240"/></w:pPr>
                         </w:style>
                         <w:style w:type="paragraph" w:styleId="ZeroSpacing">
                           <w:pPr><w:spacing w:before="0" w:after="0"/></w:pPr></w:style>
                         <w:style w:type="paragraph" w:styleId="Exact">
                           <w:pPr><w:spacing w:line="300" w:lineRule="exact"/></w:pPr></w:style>
                         <w:style w:type="paragraph" w:styleId="Listed">
                           <w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="3"/></w:numPr>
                           </w:pPr></w:style>
                         <w:style w:type="paragraph" w:styleId="Unlisted">
                           <w:basedOn w:val="Listed"/>
                           <w:pPr><w:numPr><w:numId w:val="0"/></w:numPr></w:pPr></w:style>
                         <w:style w:type="paragraph" w:styleId="Heading1">
                           <w:pPr><w:keepNext/><w:ind w:left="720"/><w:outlineLvl w:val="0"/>
                             <w:tabs><w:tab w:val="left" w:pos="1440"/></w:tabs></w:pPr>
                         </w:style>)"))
            .part("word/numbering.xml",
                  partXml("w:numbering",
                                R"(<w:abstractNum w:abstractNumId="1">
                                     <w:lvl w:ilvl="1"><w:pStyle w:val="Heading1"/></w:lvl>
                                     <w:lvl w:ilvl="2"><w:pStyle w:val="Nope"/></w:lvl>
                                   </w:abstractNum>
                                   <w:num w:numId="7"><w:abstractNumId w:val="1"/></w:num>)")));
    return *doc;
}

// Gathers the three places a w:pPr can write to, so that a test can also check that one of them
// was left alone.
struct Decoded {
    Paragraph para;
    RunProps base;
    Section section;
};

// Decodes <w:pPr>inner</w:pPr> the way the paragraph decoder starts a paragraph: the paragraph
// defaults' properties, base run properties from the run defaults.
Decoded decode(const std::string& inner, Document doc = styledDoc()) {
    // The document is a by-value parameter, so each call works on its own copy and nothing done
    // while decoding can leak into the shared one or into the next case.
    auto part = elementXml("w:pPr", inner);
    parseDocContext ctx;
    // The context points at the parameter, which lives until this function returns. What goes into
    // the result is therefore copied out and does not refer back to the context.
    ctx.doc = &doc;
    Decoded d;
    // The defaults must be in place before decodePPr runs, since they are what shows through
    // wherever neither style nor paragraph gives a value, such as 10 pt before and 8 pt after.
    d.para = doc.ParaDefaults.Props;
    d.base = doc.Defaults;
    decodePPr(part->root(), d.para, d.base, ctx);
    d.section = ctx.section;
    return d;
}

// ASSERT_TRUE keeps an empty optional from being dereferenced. It needs a function returning void
// and leaves only this helper, so the caller carries on after a failure.
void expectList(const Paragraph& p, int numID, int level) {
    ASSERT_TRUE(p.List.has_value());
    EXPECT_EQ(p.List->NumID, numID);
    EXPECT_EQ(p.List->Level, level);
}

// Each row is decoded from a fresh copy of the shared document and judged by its own check, so
// rows do not depend on their order. An ASSERT inside a check returns from that lambda only, and
// the loop goes on to the next row.
TEST(ParagraphProps, StylesListsAndDirectValues) {
    struct Case {
        const char* name;
        const char* pPr;
        std::function<void(const Paragraph&)> check;
    };
    const std::vector<Case> cases = {
        {"jc without val under a centred style is left", R"(<w:pStyle w:val="Centered"/><w:jc/>)",
         [](const Paragraph& p) {
             EXPECT_EQ(p.StyleID, "Centered");
             // A w:jc without a value counts as given and resets the alignment; if it were
             // skipped, the style's Center would remain.
             EXPECT_EQ(p.Alignment, Alignment::Left);
             // The style writes only "before", 240 / 20 = 12, so "after" still comes from the
             // defaults, 160 / 20 = 8. The attributes of one w:spacing are inherited separately.
             EXPECT_DOUBLE_EQ(p.SpacingBefore, 12);  // the style's
             EXPECT_DOUBLE_EQ(p.SpacingAfter, 8);    // the defaults'
         }},
        {"centred style", R"(<w:pStyle w:val="Centered"/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.Alignment, Alignment::Center); }},
        {"jc values", R"(<w:jc w:val="end"/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.Alignment, Alignment::Right); }},
        {"jc distribute", R"(<w:jc w:val="distribute"/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.Alignment, Alignment::Justify); }},
        {"jc compares letter case", R"(<w:jc w:val="Center"/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.Alignment, Alignment::Left); }},
        {"a style's written zero spacing replaces the defaults'", R"(<w:pStyle w:val="ZeroSpacing"/>)",
         [](const Paragraph& p) {
             // A written zero has to be told apart from a value not given, otherwise the defaults'
             // 10 and 8 would stay.
             EXPECT_DOUBLE_EQ(p.SpacingBefore, 0);
             EXPECT_DOUBLE_EQ(p.SpacingAfter, 0);
         }},
        {"a direct zero beats the style",
         R"(<w:pStyle w:val="Centered"/><w:spacing w:before="0"/>)",
         [](const Paragraph& p) { EXPECT_DOUBLE_EQ(p.SpacingBefore, 0); }},
        {"style line rule", R"(<w:pStyle w:val="Exact"/>)",
         [](const Paragraph& p) {
             // An exact height is in points, 300 / 20 = 15. The multiplier inherited from the
             // defaults, 259/240, must be cleared along with the change of rule, because the two
             // are alternatives.
             EXPECT_EQ(p.LineHeight.Rule, HeightRule::Exact);
             EXPECT_DOUBLE_EQ(p.LineHeight.Pt, 15);
             EXPECT_DOUBLE_EQ(p.LineHeight.Mul, 0);
         }},
        {"style's own list", R"(<w:pStyle w:val="Listed"/>)",
         [](const Paragraph& p) { expectList(p, 3, 0); }},
        {"numId 0 switches the style's list off",
         R"(<w:pStyle w:val="Listed"/><w:numPr><w:ilvl w:val="1"/><w:numId w:val="0"/></w:numPr>)",
         [](const Paragraph& p) { EXPECT_FALSE(p.List.has_value()); }},
        {"a style's numId 0 switches its parent's list off", R"(<w:pStyle w:val="Unlisted"/>)",
         [](const Paragraph& p) { EXPECT_FALSE(p.List.has_value()); }},
        {"direct numbering still numbers under such a style",
         R"(<w:pStyle w:val="Unlisted"/><w:numPr><w:numId w:val="5"/></w:numPr>)",
         [](const Paragraph& p) { expectList(p, 5, 0); }},
        {"ilvl alone keeps the style's level",
         R"(<w:pStyle w:val="Listed"/><w:numPr><w:ilvl w:val="2"/></w:numPr>)",
         [](const Paragraph& p) { expectList(p, 3, 0); }},
        {"direct numbering replaces the style's list",
         R"(<w:pStyle w:val="Listed"/><w:numPr><w:numId w:val="5"/></w:numPr>)",
         [](const Paragraph& p) { expectList(p, 5, 0); }},
        {"numPr before pStyle is not replaced",
         R"(<w:numPr><w:ilvl w:val="1"/><w:numId w:val="5"/></w:numPr><w:pStyle w:val="Listed"/>)",
         [](const Paragraph& p) { expectList(p, 5, 1); }},
        {"numbering's style link; the style's indent, keep, outline and tabs reach it",
         R"(<w:pStyle w:val="Heading1"/>)",
         [](const Paragraph& p) {
             // The style itself has no w:numPr. The list comes from the numbering part: level 1 of
             // abstract numbering 1 names "Heading1" in its w:pStyle, and w:num 7 uses that
             // abstract numbering.
             expectList(p, 7, 1);
             EXPECT_DOUBLE_EQ(p.IndentLeftPt, 36);
             EXPECT_TRUE(p.KeepNext);
             EXPECT_EQ(p.OutlineLvl, 1);
             // The size is asserted before the element is read, as an index into an empty vector
             // would be undefined behaviour.
             ASSERT_EQ(p.Tabs.size(), 1u);
             EXPECT_DOUBLE_EQ(p.Tabs[0].Pos, 72);
         }},
        {"a missing style keeps its id and takes no linked list", R"(<w:pStyle w:val="Nope"/>)",
         [](const Paragraph& p) {
             // Level 2 of the numbering does name "Nope", but the link counts only for a style the
             // sheet defines. The spacing stays at the defaults' 10 pt.
             EXPECT_EQ(p.StyleID, "Nope");
             EXPECT_FALSE(p.List.has_value());
             EXPECT_DOUBLE_EQ(p.SpacingBefore, 10);
         }},
        {"empty pStyle does nothing", R"(<w:pStyle w:val=""/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.StyleID, ""); }},
        {"outline level 0 is stored as 1", R"(<w:outlineLvl w:val="0"/>)",
         [](const Paragraph& p) { EXPECT_EQ(p.OutlineLvl, 1); }},
        {"property change: the earlier properties inside change nothing",
         R"(<w:pPrChange w:id="4" w:author="Ann" w:date="2024-01-02T00:00:00Z">
              <w:pPr><w:jc w:val="center"/><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr>
            </w:pPrChange>)",
         [](const Paragraph& p) {
             // The record takes its kind and attributes from the change element, while the w:pPr
             // inside it describes an earlier state. Its centring and its list 2 must not reach
             // the live paragraph.
             ASSERT_TRUE(p.PrChange.has_value());
             EXPECT_EQ(p.PrChange->Kind, "pPr");
             EXPECT_EQ(p.PrChange->ID, "4");
             EXPECT_EQ(p.PrChange->Author, "Ann");
             EXPECT_EQ(p.PrChange->Date, "2024-01-02T00:00:00Z");
             EXPECT_EQ(p.Alignment, Alignment::Left);
             EXPECT_FALSE(p.List.has_value());
         }},
        {"on/off flags and optional flags",
         R"(<w:keepNext/><w:keepLines w:val="0"/><w:widowControl w:val="false"/>
            <w:pageBreakBefore w:val="on"/><w:kinsoku w:val="1"/><w:bidi/>
            <w:snapToGrid w:val="off"/><w:textDirection w:val="tbRl"/>)",
         [](const Paragraph& p) {
             // An element without a value means on, while "0", "false" and "off" mean off.
             EXPECT_TRUE(p.KeepNext);
             EXPECT_FALSE(p.KeepLines);
             // The optional flags hold three states. An explicit false must stay apart from not
             // given, which is what WordWrap shows here because no element names it.
             EXPECT_EQ(p.WidowControl, std::optional<bool>(false));
             EXPECT_TRUE(p.PageBreak);
             EXPECT_EQ(p.Kinsoku, std::optional<bool>(true));
             EXPECT_EQ(p.SnapToGrid, std::optional<bool>(false));
             EXPECT_FALSE(p.WordWrap.has_value());
             EXPECT_TRUE(p.Bidi);
             EXPECT_EQ(p.TextDirection, model::TextDirection::TbRl);
         }},
        {"paragraph borders: between is not read",
         R"(<w:pBdr><w:top w:val="single" w:sz="4" w:color="FF0000"/>
                    <w:between w:val="double" w:sz="8"/></w:pBdr>)",
         [](const Paragraph& p) {
             // Border widths are in eighths of a point, so sz 4 gives 0.5. The "between" edge has
             // no effect on the others, and Bottom stays without a border.
             EXPECT_EQ(p.Borders.Top.Style, model::BorderStyle::Single);
             EXPECT_DOUBLE_EQ(p.Borders.Top.Sz, 0.5);
             EXPECT_EQ(p.Borders.Top.Color, "FF0000");
             EXPECT_FALSE(p.Borders.Bottom.Has());
         }},
        {"line 360 without rule is 1.5 auto", R"(<w:spacing w:line="360"/>)",
         [](const Paragraph& p) {
             // Under the auto rule "line" counts 240ths of a single line: 360 / 240 = 1.5. Pt
             // stays 0 because the height is relative.
             EXPECT_EQ(p.LineHeight.Rule, HeightRule::Auto);
             EXPECT_DOUBLE_EQ(p.LineHeight.Mul, 1.5);
             EXPECT_DOUBLE_EQ(p.LineHeight.Pt, 0);
         }},
        {"exact line height", R"(<w:spacing w:line="240" w:lineRule="exact"/>)",
         [](const Paragraph& p) {
             // The same attribute is a length under the exact rule: 240 / 20 = 12 pt, with no
             // multiplier.
             EXPECT_EQ(p.LineHeight.Rule, HeightRule::Exact);
             EXPECT_DOUBLE_EQ(p.LineHeight.Pt, 12);
             EXPECT_DOUBLE_EQ(p.LineHeight.Mul, 0);
         }},
        {"a rule not known is auto", R"(<w:spacing w:line="360" w:lineRule="Exact"/>)",
         [](const Paragraph& p) {
             // Rule names are compared with letter case, so "Exact" falls back to auto and 360 is
             // read as 1.5 lines and not as 18 pt.
             EXPECT_EQ(p.LineHeight.Rule, HeightRule::Auto);
             EXPECT_DOUBLE_EQ(p.LineHeight.Mul, 1.5);
         }},
        {"a rule without line changes nothing; a bad before neither",
         R"(<w:spacing w:lineRule="exact" w:before="12pt" w:after="120"/>)",
         [](const Paragraph& p) {
             // The rule only counts together with "line", so the defaults' auto and 259/240 stay.
             // "12pt" is not a plain number and leaves the inherited 10, while the valid "after"
             // beside it is still taken: 120 / 20 = 6.
             EXPECT_EQ(p.LineHeight.Rule, HeightRule::Auto);
             EXPECT_DOUBLE_EQ(p.LineHeight.Mul, 259.0 / 240.0);
             EXPECT_DOUBLE_EQ(p.SpacingBefore, 10);
             EXPECT_DOUBLE_EQ(p.SpacingAfter, 6);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(decode(c.pPr).para);
    }
}

// A w:rPr inside w:pPr formats the paragraph mark alone. If it reached the base properties, each
// run of the paragraph would inherit its bold and size. The size stays 0 because the shared
// document gives no default run size.
TEST(ParagraphProps, RunPropertiesOfThePilcrowStayOut) {
    Decoded d = decode(R"(<w:rPr><w:b/><w:sz w:val="48"/></w:rPr>)");
    EXPECT_FALSE(d.base.Bold);
    EXPECT_EQ(d.base.FontSize, 0);
}

// The "Chars" attributes count hundredths of a character, a character being as wide as the default
// font size, or 10.5 pt when none is given. They win over the twip form of the same indent:
// leftChars 200 at 12 pt gives 2 * 12 = 24, although left="720" alone would give 36.
TEST(ParagraphProps, IndentsInTwipsAndCharacters) {
    struct Case {
        const char* ind;
        double defaultFontSize;  // document-default run size; 0 = none given
        double left;
        double firstLine;
        // Defaults to 0, so that rows about the left side can leave it out and still check that
        // the right indent was not touched.
        double right = 0;
    };
    // Hanging and first-line indents share one signed field, where hanging is negative and wins
    // when both are given: hanging 360 gives -18. "start" and "end" are read only where "left" and
    // "right" are missing or empty.
    const Case cases[] = {
        {R"(w:left="720" w:leftChars="200")", 12, 24, 0},
        {R"(w:leftChars="100")", 0, 10.5, 0},
        {R"(w:firstLine="360" w:hanging="360")", 0, 0, -18},
        {R"(w:firstLineChars="100" w:firstLine="720")", 10, 0, 10},
        {R"(w:hangingChars="200" w:hanging="100")", 12, 0, -24},
        {R"(w:start="1440")", 0, 72, 0},
        {R"(w:left="" w:start="1440")", 0, 72, 0},
        {R"(w:left="1in" w:start="1440")", 0, 0, 0},  // left given but unusable: start unread
        {R"(w:startChars="50")", 20, 10, 0},
        {R"(w:right="720" w:end="1440")", 0, 0, 0, 36},
        {R"(w:end="1440")", 0, 0, 0, 72},
        {R"(w:right="" w:end="-360")", 0, 0, 0, -18},
        {R"(w:right="720" w:rightChars="100")", 12, 0, 0, 12},
        {R"(w:endChars="200")", 10, 0, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ind);
        Document doc = styledDoc();
        // The size has to be set before decoding, because character units are turned into points
        // at that moment. Each row starts from its own copy, so a size does not carry over.
        doc.Defaults.FontSize = c.defaultFontSize;
        Paragraph p = decode(std::string("<w:ind ") + c.ind + "/>", doc).para;
        EXPECT_DOUBLE_EQ(p.IndentLeftPt, c.left);
        EXPECT_DOUBLE_EQ(p.IndentFirstLinePt, c.firstLine);
        EXPECT_DOUBLE_EQ(p.IndentRightPt, c.right);
    }
}

// A paragraph's fill comes from its style unless its own w:shd gives another or takes it away.
TEST(ParagraphProps, ShadingFromTheStyleAndTheParagraph) {
    // A copy is needed because the next statement changes one of its styles, and the shared
    // document has to stay as it was for the other tests.
    Document doc = styledDoc();
    // Adds a fill to the existing "Centered" style after parsing. The parsed element is a
    // temporary that lasts until the end of this statement, so its root may be used in the call
    // but not kept afterwards.
    decodeStylePPr(elementXml("w:pPr", R"(<w:shd w:val="clear" w:color="auto" w:fill="D9D9D9"/>)")
                       ->root(),
                   doc.Styles["Centered"].Props, doc);
    // An "auto" fill is a given value that clears the style's D9D9D9, which is different from
    // having no w:shd, where the style's fill shows through. The empty string stands for no fill.
    const struct {
        const char* pPr;
        const char* shading;
    } cases[] = {
        {R"(<w:shd w:val="clear" w:color="auto" w:fill="1F3864"/>)", "1F3864"},
        {R"(<w:pStyle w:val="Centered"/>)", "D9D9D9"},
        {R"(<w:pStyle w:val="Centered"/><w:shd w:val="clear" w:fill="auto"/>)", ""},
        {R"(<w:shd w:val="clear" w:color="auto"/>)", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pPr);
        EXPECT_EQ(decode(c.pPr, doc).para.Shading, c.shading);
    }
}

// One w:framePr can describe a drop cap, a positioned frame or both, and the two results are
// stored apart. The table checks which attributes lead to which; the paragraph after it checks the
// frame's own values.
TEST(ParagraphProps, FramesAndDropCaps) {
    struct Case {
        const char* attrs;
        const char* dropCap;
        int lines;
        bool frame;
    };
    // A drop cap without "lines" takes 3. The value "none" leaves the name empty but keeps a
    // written line count. A frame arises from attributes such as "wrap" or "x"; "hSpace",
    // "anchorLock" or a drop cap on its own do not make one.
    const Case cases[] = {
        {R"(w:dropCap="drop")", "drop", 3, false},
        {R"(w:dropCap="margin" w:lines="2")", "margin", 2, false},
        {R"(w:dropCap="none" w:lines="2")", "", 2, false},
        {R"(w:wrap="around")", "", 0, true},
        {R"(w:hSpace="180" w:anchorLock="1")", "", 0, false},
        {R"(w:dropCap="drop" w:lines="4" w:wrap="around" w:vAnchor="text")", "drop", 4, true},
        {R"(w:x="")", "", 0, true},  // present even when empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        Paragraph p = decode(std::string("<w:framePr ") + c.attrs + "/>").para;
        EXPECT_EQ(p.DropCap, c.dropCap);
        EXPECT_EQ(p.DropCapLines, c.lines);
        EXPECT_EQ(p.Frame.has_value(), c.frame);
    }

    Paragraph p = decode(R"(<w:framePr w:w="2880" w:h="bad" w:x="100" w:y="-200" w:hAnchor="page"
                            w:vAnchor="margin" w:xAlign="center" w:yAlign="top" w:wrap="none"
                            w:hRule="exact"/>)")
                      .para;
    // Stops the test here if there is no frame, since each check below reads through the optional.
    ASSERT_TRUE(p.Frame.has_value());
    EXPECT_EQ(p.Frame->WidthTwips, 2880);
    // An unreadable height becomes 0 without spoiling the rest of the frame. Sizes and positions
    // stay in twips, undivided, and a position may be negative.
    EXPECT_EQ(p.Frame->HeightTwips, 0);
    EXPECT_EQ(p.Frame->XTwips, 100);
    EXPECT_EQ(p.Frame->YTwips, -200);
    EXPECT_EQ(p.Frame->HAnchor, model::FrameAnchor::Page);
    EXPECT_EQ(p.Frame->VAnchor, model::FrameAnchor::Margin);
    EXPECT_EQ(p.Frame->XAlign, model::AnchorAlign::Center);
    EXPECT_EQ(p.Frame->YAlign, model::AnchorAlign::Top);
    EXPECT_EQ(p.Frame->Wrap, model::FrameWrap::None);
    EXPECT_EQ(p.Frame->HRule, model::HeightRule::Exact);
    EXPECT_TRUE(p.DropCap.empty());
}

// Stops merge by position across w:tabs elements: a later stop replaces the one at its
// position, and "clear" removes it.
TEST(ParagraphProps, TabStopsMergeByPosition) {
    // The steps in order: the stop at 720 is replaced by the centred one, the clear at 1440 finds
    // nothing to remove, and the second w:tabs adds a stop and clears 2880. A stop without "pos"
    // lands at 0.
    Paragraph p = decode(R"(<w:tabs><w:tab w:val="right" w:pos="2880"/>
                                   <w:tab w:val="left" w:leader="dot" w:pos="720"/>
                                   <w:tab w:val="clear" w:pos="1440"/>
                                   <w:tab w:val="center" w:pos="720"/>
                                   <w:tab w:val="left" w:pos="4320"/></w:tabs>
                            <w:tabs><w:tab w:val="decimal"/>
                                    <w:tab w:val="clear" w:pos="2880"/></w:tabs>)")
                      .para;
    struct Want {
        double pos;
        const char* val;
        const char* leader;
    };
    // The result is ordered by position and not by appearance: 0, 720 / 20 = 36 and 4320 / 20 =
    // 216. The empty leader at 36 shows that the replaced stop's dots were not carried over.
    const Want want[] = {{0, "decimal", ""}, {36, "center", ""}, {216, "left", ""}};
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(p.Tabs.size(), std::size(want));
    for (std::size_t i = 0; i < p.Tabs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(p.Tabs[i].Pos, want[i].pos);
        EXPECT_EQ(model::xmlName(p.Tabs[i].Val), want[i].val);
        EXPECT_EQ(model::xmlName(p.Tabs[i].Leader), want[i].leader);
    }
}

// Tab stop kinds and leaders: a kind not known reads as a left stop; a leader not known, like
// "none", draws nothing, but is a leader given (a table of contents takes the leader of its
// style's stop, dots only when that stop gives none).
TEST(ParagraphProps, TabStopKindAndLeaderNames) {
    using K = model::TabKind;
    using L = model::TabLeader;
    // Names are case-sensitive, so "Right" is not known and reads as Left. A leader that is
    // missing or empty stays Unset, while the unknown "dots" becomes None. A missing kind is Unset
    // too, unlike an unknown one.
    const struct {
        const char* attrs;
        K kind;
        L leader;
    } cases[] = {
        {R"(w:val="left")", K::Left, L::Unset},
        {R"(w:val="start" w:leader="dot")", K::Start, L::Dot},
        {R"(w:val="center" w:leader="hyphen")", K::Center, L::Hyphen},
        {R"(w:val="right" w:leader="underscore")", K::Right, L::Underscore},
        {R"(w:val="end" w:leader="heavy")", K::End, L::Heavy},
        {R"(w:val="decimal" w:leader="middleDot")", K::Decimal, L::MiddleDot},
        {R"(w:val="bar" w:leader="none")", K::Bar, L::None},
        {R"(w:val="num")", K::Num, L::Unset},
        {R"(w:val="Right" w:leader="dots")", K::Left, L::None},
        {R"(w:leader="")", K::Unset, L::Unset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        const Paragraph p =
            decode(std::string("<w:tabs><w:tab w:pos=\"720\" ") + c.attrs + "/></w:tabs>").para;
        // All rows use the same position and the shared defaults have no tab stops, so exactly one
        // stop is expected before it is indexed.
        ASSERT_EQ(p.Tabs.size(), 1u);
        EXPECT_EQ(p.Tabs[0].Val, c.kind);
        EXPECT_EQ(p.Tabs[0].Leader, c.leader);
    }
}

// Every paragraph property reaches a paragraph from w:pPrDefault and the style's basedOn
// chain, each attribute, border edge and tab stop inherited unless a later level gives it;
// the paragraph's own values win, also over a w:pStyle written after them.
TEST(ParagraphProps, StyleChainGivesEveryPropertyBeneathTheParagraphsOwn) {
    // "Child" overrides part of "Base" in each group of properties: one indent attribute, one
    // border edge, some of the tab stops. What it leaves out must come through. "Loop1" and
    // "Loop2" are based on each other.
    const std::unique_ptr<Document> doc = parseDocx(
        DocxBuilder::withBody("")
            .part("word/styles.xml",
                  partXml("w:styles",
                          R"(<w:docDefaults><w:pPrDefault><w:pPr><w:kinsoku w:val="0"/>
                               </w:pPr></w:pPrDefault></w:docDefaults>
                             <w:style w:type="paragraph" w:styleId="Base">
                               <w:pPr><w:keepNext/><w:ind w:left="720" w:hanging="360"/>
                                 <w:pBdr><w:top w:val="single" w:sz="4"/>
                                   <w:bottom w:val="single" w:sz="8"/></w:pBdr>
                                 <w:tabs><w:tab w:val="left" w:pos="1440"/>
                                   <w:tab w:val="right" w:leader="dot" w:pos="9000"/></w:tabs>
                                 <w:outlineLvl w:val="1"/></w:pPr></w:style>
                             <w:style w:type="paragraph" w:styleId="Child">
                               <w:basedOn w:val="Base"/>
                               <w:pPr><w:ind w:left="1440"/><w:pBdr><w:top w:val="nil"/></w:pBdr>
                                 <w:tabs><w:tab w:val="clear" w:pos="1440"/>
                                   <w:tab w:val="center" w:pos="4320"/></w:tabs></w:pPr></w:style>
                             <w:style w:type="paragraph" w:styleId="Loop1">
                               <w:basedOn w:val="Loop2"/><w:pPr><w:keepLines/></w:pPr></w:style>
                             <w:style w:type="paragraph" w:styleId="Loop2">
                               <w:basedOn w:val="Loop1"/><w:pPr><w:ind w:left="360"/></w:pPr>
                             </w:style>)")));
    // Flattens the stops into position and "kind/leader" pairs, so that a whole list compares in
    // one check. A stop without a leader ends in a bare slash, as in "center/".
    auto tabs = [](const Paragraph& p) {
        std::vector<std::pair<double, std::string>> out;
        for (const TabStop& t : p.Tabs)
            out.emplace_back(t.Pos, std::string(model::xmlName(t.Val)) + "/" +
                                        std::string(model::xmlName(t.Leader)));
        return out;
    };
    using Tabs = std::vector<std::pair<double, std::string>>;

    Paragraph child = decode(R"(<w:pStyle w:val="Child"/>)", *doc).para;
    // The child's left indent replaces the parent's and does not add to it: 1440 / 20 = 72, not 72
    // + 36.
    EXPECT_DOUBLE_EQ(child.IndentLeftPt, 72);
    EXPECT_DOUBLE_EQ(child.IndentFirstLinePt, -18);  // the parent's hanging indent
    EXPECT_TRUE(child.KeepNext);
    // Base writes level 1, and levels are stored one higher, so 2 is expected.
    EXPECT_EQ(child.OutlineLvl, 2);
    EXPECT_EQ(child.Kinsoku, std::optional<bool>(false));  // from the document defaults
    // The child's "nil" is a value of its own and hides the parent's top line. The bottom edge,
    // which the child does not name, keeps Base's width of 8 / 8 = 1.
    EXPECT_EQ(child.Borders.Top.Style, model::BorderStyle::Nil);
    EXPECT_EQ(child.Borders.Bottom.Style, model::BorderStyle::Single);
    EXPECT_DOUBLE_EQ(child.Borders.Bottom.Sz, 1);
    // Clearing works across levels: the child removes Base's stop at 1440 and adds 4320 / 20 =
    // 216, while Base's dotted stop at 9000 / 20 = 450 remains.
    EXPECT_EQ(tabs(child), (Tabs{{216, "center/"}, {450, "right/dot"}}));

    // The indent stands before w:pStyle and the other properties after it, so this fails if
    // applying the style simply overwrites what was read earlier.
    Paragraph own = decode(R"(<w:ind w:left="200"/><w:pStyle w:val="Child"/><w:keepNext w:val="0"/>
                              <w:tabs><w:tab w:val="clear" w:pos="9000"/></w:tabs>)",
                           *doc)
                        .para;
    EXPECT_EQ(own.StyleID, "Child");
    EXPECT_DOUBLE_EQ(own.IndentLeftPt, 10);
    // Only "left" is the paragraph's own, so the hanging indent still comes from Base, two levels
    // down.
    EXPECT_DOUBLE_EQ(own.IndentFirstLinePt, -18);
    // An explicit off beats the keepNext inherited through the chain.
    EXPECT_FALSE(own.KeepNext);
    // A direct "clear" also removes an inherited stop, here the one at 9000, and leaves the
    // child's stop at 216.
    EXPECT_EQ(tabs(own), (Tabs{{216, "center/"}}));

    // Without a style, and with an unknown one, only the document defaults apply.
    for (const char* pPr : {"", R"(<w:pStyle w:val="Missing"/>)"}) {
        SCOPED_TRACE(pPr);
        Paragraph plain = decode(pPr, *doc).para;
        EXPECT_EQ(plain.Kinsoku, std::optional<bool>(false));
        EXPECT_DOUBLE_EQ(plain.IndentLeftPt, 0);
        EXPECT_FALSE(plain.KeepNext);
        EXPECT_FALSE(plain.Borders.Top.Has());
        EXPECT_TRUE(plain.Tabs.empty());
    }

    // A basedOn cycle ends: each style of the loop holds both values once.
    for (const char* id : {"Loop1", "Loop2"}) {
        SCOPED_TRACE(id);
        // Either entry point must end with the same values: keepLines comes from Loop1 and the
        // indent from Loop2, 360 / 20 = 18. Going round the loop must neither hang nor lose the
        // document defaults.
        Paragraph loop = decode(std::string("<w:pStyle w:val=\"") + id + "\"/>", *doc).para;
        EXPECT_TRUE(loop.KeepLines);
        EXPECT_DOUBLE_EQ(loop.IndentLeftPt, 18);
        EXPECT_EQ(loop.Kinsoku, std::optional<bool>(false));
    }
}

// This goes through a full parse and not through decode, because the first paragraph has no w:pPr
// at all and must still receive the default style, including its run properties.
TEST(ParagraphProps, ParagraphsWithoutAStyleTakeTheDefaultStyle) {
    const std::unique_ptr<Document> doc = parseDocx(
        DocxBuilder::withBody(R"(<w:p><w:r><w:t>none</w:t></w:r></w:p>
                                 <w:p><w:pPr><w:jc w:val="right"/></w:pPr></w:p>
                                 <w:p><w:pPr><w:pStyle w:val="Other"/></w:pPr></w:p>)")
            .part("word/styles.xml",
                  partXml("w:styles",
                          R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal">
                               <w:pPr><w:spacing w:after="120"/><w:ind w:left="360"/></w:pPr>
                               <w:rPr><w:sz w:val="22"/></w:rPr></w:style>
                             <w:style w:type="paragraph" w:styleId="Other">
                               <w:pPr><w:spacing w:before="240"/></w:pPr></w:style>)")));
    // The asserts come first because the checks below index the body by position and expect the
    // default style to have been found.
    ASSERT_EQ(doc->DefaultParagraphStyle, "Normal");
    ASSERT_EQ(doc->Body.size(), 3u);
    const auto& none = std::get<Paragraph>(*doc->Body[0]);
    EXPECT_EQ(none.StyleID, "Normal");
    EXPECT_DOUBLE_EQ(none.SpacingAfter, 6);
    EXPECT_DOUBLE_EQ(none.IndentLeftPt, 18);
    ASSERT_FALSE(none.Runs.empty());
    // Font sizes are written in half-points: 22 / 2 = 11. The run gets the size from the paragraph
    // style, having none itself.
    EXPECT_DOUBLE_EQ(none.Runs[0].Props.FontSize, 11);
    // Direct properties still win over the default style.
    const auto& right = std::get<Paragraph>(*doc->Body[1]);
    EXPECT_EQ(right.StyleID, "Normal");
    EXPECT_EQ(right.Alignment, Alignment::Right);
    EXPECT_DOUBLE_EQ(right.IndentLeftPt, 18);
    // A named style replaces the default one; it does not stack on it.
    const auto& other = std::get<Paragraph>(*doc->Body[2]);
    EXPECT_EQ(other.StyleID, "Other");
    // Normal's indent of 18 must not appear here, since "Other" is not based on it. Its own
    // spacing does: 240 / 20 = 12.
    EXPECT_DOUBLE_EQ(other.IndentLeftPt, 0);
    EXPECT_DOUBLE_EQ(other.SpacingBefore, 12);
}

// A w:sectPr inside a paragraph has two effects: it marks the paragraph as the last of its
// section, and it writes the page settings into the context's section, which decode copies out.
// The page size stays in twips.
TEST(ParagraphProps, SectPrEndsTheSectionAndFillsTheContextSection) {
    Decoded d = decode(R"(<w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>
                          </w:sectPr>)");
    EXPECT_TRUE(d.para.endsSection);
    EXPECT_EQ(d.section.PageSize.WidthTwips, 16838);
    EXPECT_EQ(d.section.PageSize.HeightTwips, 11906);

    // Ordinary properties must leave the flag unset, otherwise each paragraph would start a new
    // section after it.
    EXPECT_FALSE(decode("<w:jc w:val=\"both\"/>").para.endsSection);
}

}  // namespace
}  // namespace tessaro::docx
