/*
 * Checks how the style sheet becomes the document's defaults, latent styles and paragraph,
 * character and table styles, and how those values reach paragraphs. Most tests hand a fragment to
 * parseStyles, which wraps it in a w:styles root and runs the whole reader; tests about the part
 * itself build the package directly. Paragraph styles are inspected after their basedOn chains
 * have been resolved, so the expected values mix a style's own formatting with that of its
 * ancestors. The last test takes a parsed document further, through decodePPr, to see defaults,
 * style and linked character style combine.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"
#include "platform/base/error.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;
using readertest::elementXml;
using readertest::parseDocx;
using readertest::paragraphAt;
using readertest::partXml;

std::string stylesXml(const std::string& inner) { return partXml("w:styles", inner); }

// The body is empty, so the checks look only at what the sheet itself produced. Fragments needing
// a different root or broken XML cannot use this helper, since it adds a proper w:styles root.
std::unique_ptr<Document> parseStyles(const std::string& inner) {
    return parseDocx(DocxBuilder::withBody("").part("word/styles.xml", stylesXml(inner)));
}

// A bad styles.xml is fatal, unlike a bad settings.xml or stylesWithEffects.xml, and the message
// has to begin with the part's name so that the user can see where the parse stopped.
TEST(Styles, AFailingStylesPartEndsTheParseWithItsName) {
    struct Case {
        // The complete part with its root, passed on unwrapped because the root is one of the
        // things under test.
        const char* content;
        // Only the start of the message. What follows "xml: " is the XML parser's own wording,
        // which the test leaves open.
        const char* want;
    };
    const Case cases[] = {
        {"<w:styles xmlns:w=\"urn:w\"><w:style>", "styles.xml: xml: "},
        {"<w:numbering xmlns:w=\"urn:w\"/>", "styles.xml: root element is numbering, not styles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        try {
            parseDocx(DocxBuilder::withBody("").part("word/styles.xml", c.content));
            // Reached only if nothing was thrown; without it a parse that wrongly succeeds would
            // pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const Error& e) {
            // A starts-with test: rfind limited to position 0 can match only at the very start,
            // and gives npos otherwise. A message that merely contains the text further on
            // therefore fails.
            EXPECT_EQ(std::string(e.what()).rfind(c.want, 0), 0u) << e.what();
        }
    }
}

TEST(Styles, DocumentDefaultsAndLatentStyles) {
    // A sheet without docDefaults, to fix the values that stand for "not given" before the second
    // sheet writes some.
    auto none = parseStyles(R"(<w:style w:type="paragraph" w:styleId="Normal"/>)");
    EXPECT_EQ(none->Defaults.FontSize, 0);
    EXPECT_EQ(none->ParaDefaults.Props.SpacingBefore, 0);
    EXPECT_EQ(none->ParaDefaults.Props.SpacingAfter, 0);
    // Unset is distinct from Auto, which a written line value without a rule produces below.
    EXPECT_EQ(none->ParaDefaults.Props.LineHeight.Rule, HeightRule::Unset);

    auto doc = parseStyles(
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:jc w:val="center"/>
             <w:spacing w:after="160" w:line="259"/></w:pPr></w:pPrDefault></w:docDefaults>
           <w:latentStyles w:defLockedState="0" w:defUIPriority="99" w:defSemiHidden="1"
                           w:defUnhideWhenUsed="true" w:defQFormat="0" w:count="376">
             <w:lsdException w:name="Normal" w:uiPriority="0" w:qFormat="1"/>
             <w:lsdException w:name="heading 1" w:uiPriority="x" w:semiHidden="" w:locked="1"
                             w:unhideWhenUsed="0" w:primaryStyle="1"/>
           </w:latentStyles>)");
    EXPECT_DOUBLE_EQ(doc->ParaDefaults.Props.SpacingBefore, 0);
    // Spacing is written in twentieths of a point: 160 / 20 = 8.
    EXPECT_DOUBLE_EQ(doc->ParaDefaults.Props.SpacingAfter, 8);
    // The input has a line value but no lineRule, and that means Auto.
    EXPECT_EQ(doc->ParaDefaults.Props.LineHeight.Rule, HeightRule::Auto);
    // Under Auto the value counts in 240ths of a line, so 259 becomes a multiple of about 1.08 and
    // not a height in points.
    EXPECT_DOUBLE_EQ(doc->ParaDefaults.Props.LineHeight.Mul, 259.0 / 240.0);

    const LatentStylesInfo& ls = doc->LatentStyles;
    EXPECT_FALSE(ls.DefLockedState);
    EXPECT_EQ(ls.DefUIPriority, 99);
    EXPECT_TRUE(ls.DefSemiHidden);
    EXPECT_FALSE(ls.DefUnhideWhenUsed);  // only "1" counts for these three
    // The count is taken as written; it is not the number of exceptions, of which there are two.
    EXPECT_EQ(ls.Count, 376);
    ASSERT_EQ(ls.Exceptions.size(), 2u);
    const LatentStyle& normal = ls.Exceptions.at("Normal");
    EXPECT_EQ(normal.UIPriority, 0);
    EXPECT_TRUE(normal.QFormat);
    EXPECT_TRUE(normal.SemiHidden);  // missing: the table's default
    const LatentStyle& h1 = ls.Exceptions.at("heading 1");
    EXPECT_EQ(h1.UIPriority, 99);  // not an integer: the default
    EXPECT_TRUE(h1.SemiHidden);    // empty: the default
    EXPECT_FALSE(h1.UnhideWhenUsed);
    EXPECT_TRUE(h1.Locked);
    EXPECT_TRUE(h1.PrimaryStyle);
}

// Attributes are matched by local name, the first of a name counting; of two exceptions for
// one name the later replaces the earlier whole, and one without a name is kept under "".
TEST(Styles, LatentStyleExceptionsByNameAndAttribute) {
    auto doc = parseStyles(
        R"(<w:latentStyles w:defUIPriority="99" w:defQFormat="1">
             <w:lsdException w:name="Title" w:uiPriority="10" w:locked="1"/>
             <w:lsdException x:name="Quote" w:name="Other" w:qFormat="0" x:qFormat="1"
                             w:semiHidden="1" w:unhideWhenUsed="1" w:primaryStyle="0"/>
             <w:lsdException w:name="Title" w:uiPriority="11"/>
             <w:lsdException w:uiPriority="5" w:Name="x" w:namex="y"/>
             <w:other w:name="Ignored"/>
           </w:latentStyles>)");
    const auto& ex = doc->LatentStyles.Exceptions;
    // Four lsdException elements give three entries: the two for "Title" fold into one, "Quote"
    // and the unnamed one are separate, and the element with another tag is passed over.
    ASSERT_EQ(ex.size(), 3u);
    const LatentStyle& title = ex.at("Title");
    EXPECT_EQ(title.Name, "Title");
    EXPECT_EQ(title.UIPriority, 11);
    EXPECT_FALSE(title.Locked);  // the later exception's default, not the earlier "1"
    // Neither "Title" exception writes qFormat, so the table's default of "1" applies.
    EXPECT_TRUE(title.QFormat);
    const LatentStyle& quote = ex.at("Quote");
    // x:name stands before w:name, and the prefix plays no part, so "Quote" wins over "Other".
    EXPECT_EQ(quote.Name, "Quote");
    EXPECT_EQ(quote.UIPriority, 99);
    // The same rule with the prefixes swapped: w:qFormat="0" comes first and the later
    // x:qFormat="1" is not looked at.
    EXPECT_FALSE(quote.QFormat);
    EXPECT_TRUE(quote.SemiHidden);
    EXPECT_TRUE(quote.UnhideWhenUsed);
    EXPECT_FALSE(quote.PrimaryStyle);
    const LatentStyle& unnamed = ex.at("");
    // w:Name and w:namex are near misses that must not count as a name: matching is case-sensitive
    // and covers the full length.
    EXPECT_EQ(unnamed.Name, "");
    EXPECT_EQ(unnamed.UIPriority, 5);
}

TEST(Styles, ParagraphStylesResolveThroughBasedOnChains) {
    // The sheet covers the awkward shapes of inheritance: a cycle, a missing parent, three
    // generations, a parent of another kind, a repeated ID and an empty one. A names B before B is
    // defined, so parents can be looked up only once all styles have been read.
    auto doc = parseStyles(R"(
        <w:style w:type="paragraph" w:styleId="A"><w:basedOn w:val="B"/>
          <w:pPr><w:jc w:val="center"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="B"><w:basedOn w:val="A"/>
          <w:pPr><w:spacing w:before="240"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Orphan" w:customStyle="1">
          <w:name w:val="Orphan"/><w:basedOn w:val="Missing"/><w:uiPriority w:val="9"/>
          <w:qFormat/><w:pPr><w:jc w:val="right"/><w:spacing w:after="120"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Parent" w:default="1"><w:name w:val="Parent"/>
          <w:link w:val="ParentChar"/><w:hidden/><w:next w:val="Body"/>
          <w:pPr><w:jc w:val="center"/><w:spacing w:before="240" w:line="360"/>
            <w:numPr><w:ilvl w:val="1"/><w:numId w:val="4"/></w:numPr></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Child"><w:name w:val="Child"/>
          <w:basedOn w:val="Parent"/>
          <w:pPr><w:jc w:val="left"/><w:spacing w:before="0"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Grandchild"><w:basedOn w:val="Child"/>
          <w:link w:val="Own"/>
          <w:pPr><w:spacing w:line="300" w:lineRule="exact"/>
            <w:numPr><w:numId w:val="6"/></w:numPr></w:pPr></w:style>
        <w:style w:type="character" w:styleId="Emphasis"/>
        <w:style w:type="paragraph" w:styleId="OnChar"><w:basedOn w:val="Emphasis"/>
          <w:pPr><w:jc w:val="both"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Twice">
          <w:pPr><w:jc w:val="center"/></w:pPr></w:style>
        <w:style w:type="paragraph" w:styleId="Twice"/>
        <w:style w:type="paragraph" w:styleId=""><w:pPr><w:jc w:val="center"/></w:pPr></w:style>
        <w:style w:type="numbering" w:styleId="ListStyle"/>)");

    struct Case {
        // Both the key to look up and the label shown in failures.
        const char* id;
        std::function<void(const ParagraphStyle&)> check;
    };
    const std::vector<Case> cases = {
        {"A",  // cycle: B's own values under A's own values, once
         [](const ParagraphStyle& s) {
             // BasedOn keeps the ID as written, even when it is part of a cycle.
             EXPECT_EQ(s.BasedOn, "B");
             EXPECT_EQ(s.Props.Alignment, Alignment::Center);
             // Comes from B: 240 / 20 = 12 points.
             EXPECT_DOUBLE_EQ(s.Props.SpacingBefore, 12);
         }},
        {"B",
         [](const ParagraphStyle& s) {
             // Seen from B, the roles are reversed: the alignment is A's and the spacing its own.
             // Each member of the cycle ends up with both, whichever is resolved first.
             EXPECT_EQ(s.Props.Alignment, Alignment::Center);
             EXPECT_DOUBLE_EQ(s.Props.SpacingBefore, 12);
         }},
        {"Orphan",  // a missing parent: exactly its own formatting, name and flags
         [](const ParagraphStyle& s) {
             // The unknown parent's ID is kept and not cleared, although it contributes no
             // formatting.
             EXPECT_EQ(s.BasedOn, "Missing");
             EXPECT_EQ(s.Name, "Orphan");
             EXPECT_TRUE(s.IsCustom);
             EXPECT_EQ(s.UIPriority, 9);
             EXPECT_TRUE(s.QFormat);
             // Tells a written alignment from the default one, which the value alone could not do
             // when a style writes "left".
             EXPECT_TRUE(s.HasAlignment);
             EXPECT_EQ(s.Props.Alignment, Alignment::Right);
             EXPECT_DOUBLE_EQ(s.Props.SpacingAfter, 6);
         }},
        {"Parent",
         [](const ParagraphStyle& s) {
             EXPECT_TRUE(s.IsDefault);
             EXPECT_TRUE(s.Hidden);
             EXPECT_EQ(s.NextStyleID, "Body");
             // List is a pointer-like field, empty when a style has no numbering, so it is checked
             // before use. A failed ASSERT here leaves only this lambda, and the other cases still
             // run.
             ASSERT_TRUE(s.Props.List);
             EXPECT_EQ(s.Props.List->NumID, 4);
             EXPECT_EQ(s.Props.List->Level, 1);
         }},
        {"Child",  // left over centred; a written 0 before replaces 12; link, list, rule inherit
         [](const ParagraphStyle& s) {
             EXPECT_TRUE(s.HasAlignment);
             EXPECT_EQ(s.Props.Alignment, Alignment::Left);
             // The flag marks the 0 as written. Treating 0 as "not given" would let the parent's
             // 12 through.
             EXPECT_TRUE(s.HasSpacingBefore);
             EXPECT_DOUBLE_EQ(s.Props.SpacingBefore, 0);
             EXPECT_EQ(s.LinkedCharStyle, "ParentChar");
             ASSERT_TRUE(s.Props.List);
             EXPECT_EQ(s.Props.List->NumID, 4);
             EXPECT_EQ(s.Props.List->Level, 1);
             EXPECT_EQ(s.Props.LineHeight.Rule, HeightRule::Auto);
             // Inherited from Parent: 360 / 240 = 1.5 lines.
             EXPECT_DOUBLE_EQ(s.Props.LineHeight.Mul, 1.5);
             // Descriptive fields are the child's own.
             EXPECT_EQ(s.Name, "Child");
             EXPECT_FALSE(s.Hidden);
             EXPECT_FALSE(s.IsDefault);
             // Parent's next style "Body" is not passed on, though its linked character style is.
             EXPECT_EQ(s.NextStyleID, "");
         }},
        {"Grandchild",  // its list replaces number and level together
         [](const ParagraphStyle& s) {
             ASSERT_TRUE(s.Props.List);
             EXPECT_EQ(s.Props.List->NumID, 6);
             // The style writes numId 6 and no level, so the level is 0. Filling the gap from
             // Parent would give 1 and mix two lists.
             EXPECT_EQ(s.Props.List->Level, 0);
             EXPECT_EQ(s.Props.LineHeight.Rule, HeightRule::Exact);
             // With an exact rule the value is in twentieths of a point: 300 / 20 = 15.
             EXPECT_DOUBLE_EQ(s.Props.LineHeight.Pt, 15);
             // The inherited multiple of 1.5 must be gone, since rule, points and multiple are
             // replaced as one unit.
             EXPECT_DOUBLE_EQ(s.Props.LineHeight.Mul, 0);
             EXPECT_EQ(s.LinkedCharStyle, "Own");
             // The nearest ancestor that writes an alignment wins: Child's left, not Parent's
             // centre.
             EXPECT_EQ(s.Props.Alignment, Alignment::Left);
         }},
        {"OnChar",  // a parent of another kind is no parent
         [](const ParagraphStyle& s) {
             // "both" is the file format's word for justified text.
             EXPECT_EQ(s.Props.Alignment, Alignment::Justify);
             EXPECT_DOUBLE_EQ(s.Props.SpacingBefore, 0);
         }},
        {"Twice",  // a later duplicate replaces the earlier
         [](const ParagraphStyle& s) { EXPECT_FALSE(s.HasAlignment); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        auto it = doc->Styles.find(c.id);
        // Ends the test if the style is missing, because the iterator is dereferenced next.
        ASSERT_NE(it, doc->Styles.end());
        EXPECT_EQ(it->second.ID, c.id);
        c.check(it->second);
    }
    // A style with an empty ID is dropped even though it has formatting.
    EXPECT_EQ(doc->Styles.count(""), 0u);
    // Styles holds paragraph styles only: the numbering style is left out here, and the character
    // style is found in CharStyles instead.
    EXPECT_EQ(doc->Styles.count("ListStyle"), 0u);
    EXPECT_EQ(doc->Styles.count("Emphasis"), 0u);
    EXPECT_EQ(doc->CharStyles.count("Emphasis"), 1u);
}

// A style holds only the spacing and line rule its chain writes, a written 0 included (a
// heading's after="0" takes away the defaults' space after); a paragraph takes the rest from
// the document defaults. An outdated stylesWithEffects.xml beside styles.xml, here one with
// empty defaults, changes nothing.
TEST(Styles, ParagraphsTakeTheDefaultsInForceWhereTheirStyleGivesNone) {
    // The defaults give 10 points after (200 / 20) and a line value without a rule. Head writes 12
    // before and 0 after but no line value, and Centred adds only an alignment, so each source can
    // be recognised in the result.
    const std::string sheet = stylesXml(
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after="200" w:line="276"/>
           </w:pPr></w:pPrDefault></w:docDefaults>
           <w:style w:type="paragraph" w:styleId="Head">
             <w:pPr><w:keepNext/><w:spacing w:before="240" w:after="0"/></w:pPr></w:style>
           <w:style w:type="paragraph" w:styleId="Centred"><w:basedOn w:val="Head"/>
             <w:pPr><w:jc w:val="center"/></w:pPr></w:style>)");
    const std::string emptyDefaults =
        stylesXml(R"(<w:docDefaults><w:pPrDefault/></w:docDefaults>)");
    // Three paragraphs in order: styled Head, styled Centred and unstyled. The loop below relies
    // on these positions.
    const std::string body = R"(<w:p><w:pPr><w:pStyle w:val="Head"/></w:pPr></w:p>
        <w:p><w:pPr><w:pStyle w:val="Centred"/></w:pPr></w:p><w:p/>)";
    struct Case {
        const char* name;
        bool secondPart;
        double after;       // the unstyled paragraph's (the styled ones' is their style's 0)
        HeightRule rule;    // every paragraph's
    };
    const Case cases[] = {
        {"the style sheet's defaults", false, 10, HeightRule::Auto},
        {"beside a stylesWithEffects.xml of empty defaults", true, 10, HeightRule::Auto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = DocxBuilder::withBody(body);
        b.part("word/styles.xml", sheet);
        // part() changes the builder in place, which is why its result can be ignored here. If the
        // extra part were read, the unstyled paragraph would lose its 10 points.
        if (c.secondPart) b.part("word/stylesWithEffects.xml", emptyDefaults);
        auto doc = parseDocx(b);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Paragraph& p = paragraphAt(*doc, i);
            EXPECT_DOUBLE_EQ(p.SpacingBefore, i < 2 ? 12 : 0);
            // The styles' written 0 must beat the default of 10; only the third paragraph takes
            // the default.
            EXPECT_DOUBLE_EQ(p.SpacingAfter, i < 2 ? 0 : c.after);
            // No style here writes a line rule, so for all three paragraphs it comes from the
            // document defaults.
            EXPECT_EQ(p.LineHeight.Rule, c.rule);
            // Centred does not write keepNext itself and gets it from Head.
            EXPECT_EQ(p.KeepNext, i < 2);
            EXPECT_EQ(p.Alignment, i == 1 ? Alignment::Center : Alignment::Left);
        }
    }
}

// Hostile sheets can chain thousands of styles, ending at a root or in a cycle, or all in one
// cycle; resolving them must neither exhaust the stack nor take quadratic time (a quadratic
// resolution of these sheets takes minutes).
TEST(Styles, LongBasedOnChainsResolve) {
    constexpr int kStyles = 10000;
    // "S9999", the style furthest from S0. Following its chain to the root passes through all the
    // others.
    const std::string lastID = "S" + std::to_string(kStyles - 1);
    const struct {
        // Changing this one link turns the same sheet from a plain chain into a loop of one, two
        // or all styles.
        std::string rootBasedOn;  // S0's parent
        bool allInLoop;           // every style holds every style's values
    } cases[] = {
        {"", false},      // a root
        {"S0", false},    // a loop on itself
        {"S1", false},    // a loop of two
        {lastID, true},   // one loop through every style
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rootBasedOn);
        // S0 carries the alignment, so any style that ends up centred has been resolved right to
        // the far end of its chain.
        std::string sheet = R"(<w:style w:type="paragraph" w:styleId="S0">)";
        if (!c.rootBasedOn.empty()) sheet += "<w:basedOn w:val=\"" + c.rootBasedOn + "\"/>";
        sheet += R"(<w:pPr><w:jc w:val="center"/></w:pPr></w:style>)";
        for (int i = 1; i < kStyles; ++i) {
            sheet += "<w:style w:type=\"paragraph\" w:styleId=\"S" + std::to_string(i) +
                     "\"><w:basedOn w:val=\"S" + std::to_string(i - 1) + "\"/>";
            // The second marker sits in the middle, on S5000. Only styles whose chain passes
            // through it may show 6 points after.
            if (i == kStyles / 2) sheet += R"(<w:pPr><w:spacing w:after="120"/></w:pPr>)";
            sheet += "</w:style>";
        }
        auto doc = parseStyles(sheet);
        // Every style must survive, those in a loop included, before single ones are looked up.
        ASSERT_EQ(doc->Styles.size(), static_cast<std::size_t>(kStyles));
        for (const std::string id : {"S0", "S1", lastID.c_str()}) {
            SCOPED_TRACE(id);
            const ParagraphStyle& s = doc->Styles.at(id);
            EXPECT_EQ(s.Props.Alignment, Alignment::Center);
            // In the open chain and the short loops S0 and S1 never reach S5000, while S9999 does.
            // In the full loop S0 leads to S9999 and from there down through S5000, so all three
            // get the spacing.
            const bool after = c.allInLoop || id == lastID;
            EXPECT_DOUBLE_EQ(s.Props.SpacingAfter, after ? 6 : 0);
        }
    }
}

TEST(Styles, TableStylesAndTheirConditions) {
    auto doc = parseStyles(R"(
        <w:style w:type="table" w:styleId="Grid"><w:basedOn w:val="TableNormal"/>
          <w:tblPr><w:tblStyleRowBandSize w:val="2"/><w:tblStyleColBandSize w:val="-1"/>
            <w:tblBorders><w:top w:val="nil"/><w:insideH w:val="single" w:sz="4"
            w:color="auto"/><w:start w:val="single" w:sz="8"/></w:tblBorders></w:tblPr>
          <w:tcPr><w:shd w:fill="EEEEEE"/></w:tcPr>
          <w:tblStylePr w:type="firstColumn"><w:tcPr><w:shd w:val="clear" w:fill="auto"/>
            <w:tcBorders><w:bottom w:val="double" w:sz="12" w:color="FF0000"/>
              <w:tl2br w:val="single"/><w:insideH w:val="single"/></w:tcBorders></w:tcPr>
          </w:tblStylePr>
          <w:tblStylePr w:type="lastColumn"><w:tcPr><w:shd w:fill="D9E2F3"/></w:tcPr></w:tblStylePr>
          <w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:fill="111111"/></w:tcPr></w:tblStylePr>
          <w:tblStylePr w:type="band1Horz"><w:tcPr><w:shd w:fill="222222"/></w:tcPr></w:tblStylePr>
          <w:tblStylePr w:type=""><w:tcPr><w:shd w:fill="333333"/></w:tcPr></w:tblStylePr>
        </w:style>
        <w:style w:type="table" w:styleId="Plain"/>)");
    ASSERT_EQ(doc->TableStyles.count("Grid"), 1u);
    // Safe to fetch with at() because the count was asserted just before; the reference is valid
    // as long as doc lives.
    const TableStyle& t = doc->TableStyles.at("Grid");
    EXPECT_EQ(t.ID, "Grid");
    // The parent is not in the sheet, and its ID is kept all the same.
    EXPECT_EQ(t.BasedOn, "TableNormal");
    EXPECT_EQ(t.TableBorders.Top.Style, model::BorderStyle::Nil);
    EXPECT_EQ(t.TableBorders.Top.Sz, 0);
    // A written "nil" counts as a border setting although it draws nothing. That separates "no
    // border here" from "nothing said", which is what Left shows below.
    EXPECT_TRUE(t.TableBorders.Top.Has());
    // Border widths are written in eighths of a point: 4 / 8 = 0.5.
    EXPECT_DOUBLE_EQ(t.TableBorders.InsideH.Sz, 0.5);
    // For a border colour "auto" is kept as text, whereas an "auto" shading fill becomes empty, as
    // the first-column condition shows.
    EXPECT_EQ(t.TableBorders.InsideH.Color, "auto");
    EXPECT_FALSE(t.TableBorders.Left.Has());  // "start" is not read in styles
    EXPECT_TRUE(t.CellShading.empty());       // the style's own tcPr is not read
    EXPECT_EQ(t.RowBandSize, 2);
    EXPECT_EQ(t.ColBandSize, 0);  // a size below 1 is not kept

    // Five tblStylePr elements leave three conditions: band1Horz appears twice and the one with an
    // empty type is dropped.
    ASSERT_EQ(t.Conditional.size(), 3u);
    // Stored under a shorter key than the file uses: "firstColumn" becomes "firstCol", and
    // "lastColumn" likewise "lastCol". Looking up the file's own spelling would find nothing.
    // band1Horz keeps its name.
    const TableCondPr& first = t.Conditional.at("firstCol");
    EXPECT_TRUE(first.CellShading.empty());  // "auto"
    EXPECT_EQ(first.Borders.Bottom.Style, model::BorderStyle::Double);
    // 12 / 8 = 1.5 points.
    EXPECT_DOUBLE_EQ(first.Borders.Bottom.Sz, 1.5);
    EXPECT_EQ(first.Borders.Bottom.Color, "FF0000");
    EXPECT_EQ(first.Borders.TL2BR.Style, model::BorderStyle::Single);
    EXPECT_FALSE(first.Borders.Top.Has());
    EXPECT_EQ(t.Conditional.at("lastCol").CellShading, "D9E2F3");
    // Of two conditions with the same type, the later fill is the one found.
    EXPECT_EQ(t.Conditional.at("band1Horz").CellShading, "222222");

    EXPECT_TRUE(doc->TableStyles.at("Plain").Conditional.empty());
}

// The copy of the style sheet that Word 2010 writes beside styles.xml goes out of date when
// another program edits styles.xml: it is read only where styles.xml is missing.
TEST(Styles, StylesWithEffectsPartStandsInOnlyForAMissingStylesPart) {
    // The two sheets differ in both the default spacing, 10 points here against 5 in the other,
    // and the style they define, so the result shows which was read and whether they were mixed.
    const std::string base = stylesXml(
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after="200"/></w:pPr>
           </w:pPrDefault></w:docDefaults>
           <w:style w:type="paragraph" w:styleId="Base">
             <w:pPr><w:jc w:val="center"/></w:pPr></w:style>)");
    const std::string effects = stylesXml(
        R"(<w:docDefaults><w:pPrDefault><w:pPr><w:spacing w:after="100"/></w:pPr>
           </w:pPrDefault></w:docDefaults>
           <w:style w:type="paragraph" w:styleId="Extra">
             <w:pPr><w:spacing w:before="60"/></w:pPr></w:style>)");
    struct Case {
        const char* name;
        bool withBase;
        // Both the plural and the singular file name are recognised, so the name is part of the
        // case.
        const char* partName;
        std::string content;
        double wantAfter;
        // Whether the style from each sheet should be in the document; in the malformed and
        // wrong-root cases neither is.
        bool wantBase, wantExtra;
    };
    const Case cases[] = {
        {"beside styles.xml: not read", true, "word/stylesWithEffects.xml", effects, 10, true,
         false},
        {"the name Word writes, alone", false, "word/stylesWithEffects.xml", effects, 5, false,
         true},
        {"the singular name, alone", false, "word/styleWithEffects.xml", effects, 5, false, true},
        {"malformed: ignored", false, "word/stylesWithEffects.xml", "<w:styles><w:style>", 0,
         false, false},
        {"wrong root: ignored", false, "word/stylesWithEffects.xml",
         partXml("w:numbering", ""), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = DocxBuilder::withBody("").part(c.partName, c.content);
        if (c.withBase) b.part("word/styles.xml", base);
        auto doc = parseDocx(b);
        EXPECT_DOUBLE_EQ(doc->ParaDefaults.Props.SpacingAfter, c.wantAfter);
        EXPECT_EQ(doc->Styles.count("Base"), c.wantBase ? 1u : 0u);
        ASSERT_EQ(doc->Styles.count("Extra"), c.wantExtra ? 1u : 0u);
        if (c.wantExtra) {
            // 60 / 20 = 3 points.
            EXPECT_DOUBLE_EQ(doc->Styles.at("Extra").Props.SpacingBefore, 3);
        }
    }
}

TEST(Styles, RunPropsFromStylesReachStylesAndParagraphs) {
    // Each run property is written in one place only: size in the defaults, bold in Parent, italic
    // in Child, capitals in CharA, colour in CharB. A value that turns up later therefore shows
    // which route it took.
    auto doc = parseStyles(R"(
        <w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val="24"/></w:rPr></w:rPrDefault>
        </w:docDefaults>
        <w:style w:type="paragraph" w:styleId="Parent"><w:rPr><w:b/></w:rPr></w:style>
        <w:style w:type="paragraph" w:styleId="Child"><w:basedOn w:val="Parent"/>
          <w:link w:val="CharB"/><w:rPr><w:i/></w:rPr></w:style>
        <w:style w:type="character" w:styleId="CharA"><w:rPr><w:caps/></w:rPr></w:style>
        <w:style w:type="character" w:styleId="CharB"><w:basedOn w:val="CharA"/>
          <w:rPr><w:color w:val="FF0000"/></w:rPr></w:style>
        <w:style w:type="table" w:styleId="T"><w:rPr><w:sz w:val="18"/></w:rPr>
          <w:tblStylePr w:type="firstRow"><w:rPr><w:b/></w:rPr></w:tblStylePr></w:style>)");
    // Font sizes are in half-points: 24 / 2 = 12.
    EXPECT_DOUBLE_EQ(doc->Defaults.FontSize, 12);
    const RunProps& child = doc->Styles.at("Child").Run;
    // Inherited from Parent, while italic is Child's own; run properties follow the basedOn chain
    // just as paragraph properties do.
    EXPECT_TRUE(child.Bold);
    EXPECT_TRUE(child.Italic);
    const RunProps& charB = doc->CharStyles.at("CharB");
    // Character styles resolve their chain too: the capitals come from CharA.
    EXPECT_TRUE(charB.Caps);
    EXPECT_EQ(charB.Color, "FF0000");
    // 18 / 2 = 9 points, set on the table style as a whole; the first-row condition has run
    // properties of its own.
    EXPECT_DOUBLE_EQ(doc->TableStyles.at("T").Run.FontSize, 9);
    EXPECT_TRUE(doc->TableStyles.at("T").Conditional.at("firstRow").Run.Bold);

    // A paragraph of the style: defaults, then the style's run properties, then its linked
    // character style.
    auto pPr = elementXml("w:pPr", R"(<w:pStyle w:val="Child"/>)");
    parseDocContext ctx;
    // The context gets a plain pointer and ownership stays with doc, which must therefore outlive
    // the call below.
    ctx.doc = doc.get();
    Paragraph para;
    // A copy, so decodePPr can layer the style's properties on top without changing the document's
    // defaults.
    RunProps base = doc->Defaults;
    decodePPr(pPr->root(), para, base, ctx);
    // No style here writes a size, so the default of 12 must come through the layering untouched.
    EXPECT_DOUBLE_EQ(base.FontSize, 12);
    EXPECT_TRUE(base.Bold);
    EXPECT_TRUE(base.Italic);
    // The longest route: the paragraph names Child, Child links to CharB, and CharB is based on
    // CharA, which has the capitals.
    EXPECT_TRUE(base.Caps);
    EXPECT_EQ(base.Color, "FF0000");
}

}  // namespace
}  // namespace tessaro::docx
