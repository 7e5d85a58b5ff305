/*
 * Checks how word/numbering.xml becomes the document's Numbering: abstract definitions with their
 * levels, instances that point to them, level overrides, picture bullets and links between styles
 * and lists. Each test passes markup through a full document parse and reads the resulting maps.
 * Much of the input is deliberately odd, with ids that are not numbers, repeated levels and
 * references to nothing, to pin down defaults and which of several values wins. The last test
 * fixes the limit on levels copied through numbering styles.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "platform/base/error.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;
using readertest::parseDocx;
using readertest::partXml;

// Takes just the children of w:numbering and adds the root around them. An Error from the parse
// passes through to the caller, which the test of the borrowing limit relies on.
std::unique_ptr<Document> parseNumbering(const std::string& inner) {
    return parseDocx(
        DocxBuilder::withBody("").part("word/numbering.xml", partXml("w:numbering", inner)));
}

TEST(Numbering, MalformedPartEndsTheParseWithItsName) {
    try {
        parseDocx(DocxBuilder::withBody("").part(
            "word/numbering.xml", "<w:numbering xmlns:w=\"urn:w\"><w:abstractNum>"));
        // Reached only if the parse did not throw; without it a parse that accepts the broken part
        // would pass the test.
        FAIL() << "parsed";
    } catch (const Error& e) {
        // rfind with start position 0 can match only at the beginning, so this tests the prefix
        // and leaves the parser's own wording after it open.
        EXPECT_EQ(std::string(e.what()).rfind("numbering.xml: xml: ", 0), 0u) << e.what();
    }
}

// What follows a marker and how it sits in its column: a suffix not known is a tab, and the
// justification reads as a paragraph's w:jc does (end as right; a name not known as left).
TEST(Numbering, SuffixAndJustificationNames) {
    using S = model::ListSuffix;
    using A = model::Alignment;
    // Names are compared with case: "nothing" is known, but "Nothing" falls back to Tab. The last
    // two rows leave out w:suff and so fix Tab as the default as well.
    const struct {
        const char* level;
        S suff;
        A jc;
    } cases[] = {
        {R"(<w:suff w:val="tab"/><w:lvlJc w:val="left"/>)", S::Tab, A::Left},
        {R"(<w:suff w:val="space"/><w:lvlJc w:val="center"/>)", S::Space, A::Center},
        {R"(<w:suff w:val="nothing"/><w:lvlJc w:val="right"/>)", S::Nothing, A::Right},
        {R"(<w:suff w:val="Nothing"/><w:lvlJc w:val="end"/>)", S::Tab, A::Right},
        {R"(<w:lvlJc w:val="start"/>)", S::Tab, A::Left},
        {R"(<w:lvlJc w:val="middle"/>)", S::Tab, A::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto doc = parseNumbering(std::string(R"(<w:abstractNum w:abstractNumId="1">)") +
                                  R"(<w:lvl w:ilvl="0">)" + c.level + "</w:lvl></w:abstractNum>");
        // at() throws if the definition or level was not stored, which fails the test instead of
        // comparing a default level.
        const NumLevel& l = doc->Numbering.Abstract.at(1).Levels.at(0);
        EXPECT_EQ(l.Suff, c.suff);
        EXPECT_EQ(l.MarkerJc, c.jc);
    }
}

TEST(Numbering, AbstractDefinitionsAndLevels) {
    // The first two definitions have an id that is not a number and no id at all. In definition 2
    // the levels mix values that are given, empty, zero and absent, so that each fallback can be
    // told apart from a value that was read.
    auto doc = parseNumbering(R"(
        <w:abstractNum w:abstractNumId="x"><w:lvl w:ilvl="0"/></w:abstractNum>
        <w:abstractNum><w:lvl w:ilvl="0"/></w:abstractNum>
        <w:abstractNum w:abstractNumId="2">
          <w:nsid w:val="1A2B3C4D"/><w:multiLevelType w:val="hybridMultilevel"/>
          <w:tmpl w:val="0409001D"/><w:name w:val="Legal"/><w:styleLink/>
          <w:lvl><w:numFmt w:val="decimal"/><w:lvlText w:val="replaced"/></w:lvl>
          <w:lvl w:ilvl="0"><w:start w:val="3"/><w:numFmt w:val="custom" w:format="001, 002"/>
            <w:lvlText w:val="%1."/><w:lvlJc w:val="left"/><w:suff w:val="space"/>
            <w:pStyle w:val="H1"/><w:isLgl w:val="0"/><w:legacy w:legacyIndent="360"/>
            <w:lvlPicBulletId w:val="5"/>
            <w:pPr><w:ind w:left="720" w:hanging="360" w:firstLine="99"/></w:pPr>
            <w:rPr><w:b w:val="0"/><w:i/><w:strike w:val="true"/><w:u w:val="none"/>
              <w:sz w:val="0"/><w:color w:val="#ff00aa"/>
              <w:rFonts w:eastAsia="MS Mincho" w:hAnsi="Symbol" w:ascii="Wingdings"/></w:rPr>
          </w:lvl>
          <w:lvl w:ilvl="1"><w:start w:val=""/><w:numFmt w:val="lowerLetter" w:format="x"/>
            <w:legacy w:legacyIndent="0"/><w:lvlRestart w:val="0"/><w:hideParent/>
            <w:rPr><w:u w:val="single"/><w:sz w:val="20"/><w:color w:val="auto"/>
              <w:rFonts w:ascii="" w:cs="Arial"/></w:rPr></w:lvl>
          <w:lvl w:ilvl="2"><w:legacy/><mc:AlternateContent><mc:Choice Requires="w14">
            <w:numFmt w:val="decimalZero"/></mc:Choice></mc:AlternateContent></w:lvl>
          <w:lvl w:ilvl="3"/>
        </w:abstractNum>)");
    const Numbering& n = doc->Numbering;
    ASSERT_EQ(n.Abstract.size(), 1u);  // ids that do not parse drop the whole definition
    const AbstractNum& an = n.Abstract.at(2);
    EXPECT_EQ(an.Nsid, "1A2B3C4D");
    EXPECT_EQ(an.MultiLevelType, "hybridMultilevel");
    EXPECT_EQ(an.Tmpl, "0409001D");
    EXPECT_EQ(an.Name, "Legal");
    // The w:styleLink element is there but has no w:val, which reads as an empty name.
    EXPECT_EQ(an.StyleLink, "");
    // Five w:lvl elements give four levels, because the one without w:ilvl counts as level 0 and
    // is then replaced by the explicit level 0.
    ASSERT_EQ(an.Levels.size(), 4u);

    // Each level exercises different fields, so a row carries its own check function and not a
    // fixed list of expected values.
    struct Case {
        int level;
        std::function<void(const NumLevel&)> check;
    };
    const std::vector<Case> cases = {
        {0,  // the later level 0 replaces the one without ilvl
         [](const NumLevel& l) {
             // The replacement is complete: start, format and text come from the later element,
             // and nothing of "decimal" or "replaced" remains.
             EXPECT_EQ(l.Start, 3);
             EXPECT_EQ(l.Format, "custom");
             EXPECT_EQ(l.CustomFmt, "001, 002");
             EXPECT_EQ(l.Text, "%1.");
             EXPECT_EQ(l.MarkerJc, model::Alignment::Left);
             EXPECT_EQ(l.Suff, model::ListSuffix::Space);
             EXPECT_EQ(l.PStyleLink, "H1");
             EXPECT_TRUE(l.IsLgl);  // by presence
             EXPECT_EQ(l.LegacyIndent, 360);
             EXPECT_EQ(l.PicBulletID, 5);
             // -1 stands for no w:lvlRestart, which keeps it apart from a written 0, as level 1
             // has.
             EXPECT_EQ(l.LvlRestart, -1);
             EXPECT_EQ(l.LeftTwips, 720);
             // w:hanging and w:firstLine are both given, 360 and 99, and the hanging value is the
             // one that counts.
             EXPECT_EQ(l.HangingTwips, 360);
             // A toggle is off with the value 0, as here, and on when the element has no value, as
             // with w:i below.
             EXPECT_FALSE(l.MarkerProps.Bold);
             EXPECT_TRUE(l.MarkerProps.Italic);
             EXPECT_TRUE(l.MarkerProps.Strike);
             EXPECT_FALSE(l.MarkerProps.Underline);
             EXPECT_EQ(l.MarkerProps.FontSize, 0);
             // The leading "#" is dropped and the hex digits are raised to upper case.
             EXPECT_EQ(l.MarkerProps.Color, "FF00AA");
             EXPECT_EQ(l.MarkerFontFamily, "Symbol");  // hAnsi is written before ascii
             // The marker's font is kept in MarkerFontFamily alone; the run properties next to it
             // stay without one.
             EXPECT_TRUE(l.MarkerProps.FontFamily.empty());
         }},
        {1,
         [](const NumLevel& l) {
             // An empty w:start gives the same 1 as a level with no w:start at all.
             EXPECT_EQ(l.Start, 1);
             EXPECT_EQ(l.Format, "lowerLetter");
             // The w:format text is kept only with the format "custom"; here it is "x" beside
             // lowerLetter and is ignored.
             EXPECT_EQ(l.CustomFmt, "");
             EXPECT_EQ(l.LegacyIndent, -1);
             EXPECT_EQ(l.LvlRestart, 0);
             EXPECT_TRUE(l.HideParent);
             EXPECT_TRUE(l.MarkerProps.Underline);
             // w:sz counts half points, so 20 becomes 10 points.
             EXPECT_DOUBLE_EQ(l.MarkerProps.FontSize, 10);
             // "auto" is no fixed colour and is stored as an empty string.
             EXPECT_EQ(l.MarkerProps.Color, "");
             // The empty w:ascii name is passed over, so the font comes from w:cs.
             EXPECT_EQ(l.MarkerFontFamily, "Arial");
         }},
        {2,  // a format only inside alternate content is not read
         [](const NumLevel& l) {
             // w:legacy without an indent gives -1, just like the indent of 0 in level 1.
             EXPECT_EQ(l.LegacyIndent, -1);
             EXPECT_EQ(l.Format, "");
         }},
        {3,
         [](const NumLevel& l) {
             EXPECT_EQ(l.Start, 1);
             EXPECT_EQ(l.LvlRestart, -1);
             // 0 means that there was no w:legacy element. That is why a legacy level whose indent
             // is zero has to be stored as -1.
             EXPECT_EQ(l.LegacyIndent, 0);
             EXPECT_EQ(l.PicBulletID, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        c.check(an.Levels.at(c.level));
    }
}

TEST(Numbering, InstancesWithLevelOverrides) {
    // Instance 1 is plain, 2 has overrides with gaps and bad numbers, and 3 has an override but no
    // abstract id. The last two have an instance id that is not a number and a negative abstract
    // id.
    auto doc = parseNumbering(R"(
        <w:abstractNum w:abstractNumId="0"><w:lvl w:ilvl="0"/></w:abstractNum>
        <w:num w:numId="1"><w:abstractNumId w:val="0"/></w:num>
        <w:num w:numId="2"><w:abstractNumId w:val="0"/>
          <w:lvlOverride w:ilvl="0"><w:startOverride w:val="5"/></w:lvlOverride>
          <w:lvlOverride><w:startOverride w:val="9"/></w:lvlOverride>
          <w:lvlOverride w:ilvl="1"><w:startOverride w:val="x"/>
            <w:lvl w:ilvl="7"><w:start w:val="4"/><w:numFmt w:val="upperRoman"/></w:lvl>
          </w:lvlOverride></w:num>
        <w:num w:numId="3">
          <w:lvlOverride w:ilvl="0"><w:startOverride w:val="2"/></w:lvlOverride></w:num>
        <w:num w:numId="x"><w:abstractNumId w:val="0"/></w:num>
        <w:num w:numId="4"><w:abstractNumId w:val="-1"/></w:num>)");
    const Numbering& n = doc->Numbering;
    // Comparing the whole map also shows that instances 3, "x" and 4 get no entry.
    EXPECT_EQ(n.NumToAbs, (std::map<int, int>{{1, 0}, {2, 0}}));

    EXPECT_EQ(n.Overrides.count(1), 0u);  // only abstractNumId: no overrides
    ASSERT_EQ(n.Overrides.count(2), 1u);
    const auto& o2 = n.Overrides.at(2);
    ASSERT_EQ(o2.size(), 2u);  // the override without ilvl is dropped
    EXPECT_EQ(o2.at(0).StartOverride, 5);
    // An override that only restarts the count has no replacement level, so the optional stays
    // empty.
    EXPECT_FALSE(o2.at(0).LvlReplace.has_value());
    // The start "x" is not a number and reads as 0, but the override is kept for the level it
    // contains.
    EXPECT_EQ(o2.at(1).StartOverride, 0);
    ASSERT_TRUE(o2.at(1).LvlReplace.has_value());
    // The replacement is filed under the override's w:ilvl, 1, although the level inside it says
    // 7.
    EXPECT_EQ(o2.at(1).LvlReplace->Start, 4);
    EXPECT_EQ(o2.at(1).LvlReplace->Format, "upperRoman");
    // A replacement level begins with the same defaults as a level in a definition, so no
    // w:lvlRestart is -1 here too.
    EXPECT_EQ(o2.at(1).LvlReplace->LvlRestart, -1);
    // Without an abstract id the instance still keeps its overrides.
    ASSERT_EQ(n.Overrides.count(3), 1u);
    EXPECT_EQ(n.Overrides.at(3).at(0).StartOverride, 2);
}

TEST(Numbering, PictureBulletsTakeTheImageRelationship) {
    // The image id is taken from r:id of a VML v:imagedata or from r:embed of a DrawingML a:blip.
    // Bullet 2 has a shape without an image and bullet "z" has an id that is not a number, so
    // neither is stored.
    auto doc = parseNumbering(R"(
        <w:numPicBullet w:numPicBulletId="0"><w:pict>
          <v:shape id="_x0000_i1025" type="#_x0000_t75" style="width:9pt;height:9pt">
            <v:imagedata r:id="rId7" o:title=""/></v:shape></w:pict></w:numPicBullet>
        <w:numPicBullet w:numPicBulletId="1"><w:drawing><wp:inline><a:graphic><a:graphicData>
          <pic:pic><pic:blipFill><a:blip r:embed="rId8"/></pic:blipFill></pic:pic>
          </a:graphicData></a:graphic></wp:inline></w:drawing></w:numPicBullet>
        <w:numPicBullet w:numPicBulletId="2"><w:pict><v:shape id="_x0000_i1026"/></w:pict>
        </w:numPicBullet>
        <w:numPicBullet w:numPicBulletId="z"><w:pict><v:imagedata r:id="rId9"/></w:pict>
        </w:numPicBullet>)");
    EXPECT_EQ(doc->Numbering.PicBullets,
              (std::map<int, std::string>{{0, "rId7"}, {1, "rId8"}}));
}

TEST(Numbering, StyleLinksBorrowLevelsAndMapParagraphStyles) {
    // Definition 10 has no levels and names the style LegalList, which 11 declares through
    // w:styleLink. Definition 12 lists Heading at level 1 before level 0, and instance 5 comes
    // before 4, so reading order alone would give the wrong winners. Instance 9 points to a
    // definition that does not exist and must add no style.
    auto doc = parseNumbering(R"(
        <w:abstractNum w:abstractNumId="10"><w:numStyleLink w:val="LegalList"/></w:abstractNum>
        <w:abstractNum w:abstractNumId="11"><w:styleLink w:val="LegalList"/>
          <w:lvl w:ilvl="0"><w:lvlText w:val="A"/></w:lvl><w:lvl w:ilvl="1"/><w:lvl w:ilvl="2"/>
        </w:abstractNum>
        <w:abstractNum w:abstractNumId="12">
          <w:lvl w:ilvl="1"><w:pStyle w:val="Heading"/></w:lvl>
          <w:lvl w:ilvl="0"><w:pStyle w:val="Heading"/></w:lvl>
          <w:lvl w:ilvl="2"><w:pStyle w:val="Sub"/></w:lvl>
        </w:abstractNum>
        <w:abstractNum w:abstractNumId="13"><w:numStyleLink w:val="Unknown"/></w:abstractNum>
        <w:wrapper><w:abstractNum w:abstractNumId="14"><w:lvl w:ilvl="0">
          <w:pStyle w:val="Nested"/></w:lvl></w:abstractNum></w:wrapper>
        <w:num w:numId="5"><w:abstractNumId w:val="12"/></w:num>
        <w:num w:numId="4"><w:abstractNumId w:val="12"/></w:num>
        <w:num w:numId="6"><w:abstractNumId w:val="14"/></w:num>
        <w:num w:numId="9"><w:abstractNumId w:val="99"/></w:num>)");
    const Numbering& n = doc->Numbering;

    const AbstractNum& borrower = n.Abstract.at(10);
    // The borrower ends with the three levels of definition 11 and still keeps the name of the
    // style it borrowed through.
    ASSERT_EQ(borrower.Levels.size(), 3u);
    EXPECT_EQ(borrower.Levels.at(0).Text, "A");
    EXPECT_EQ(borrower.NumStyleLink, "LegalList");
    // A style that no definition declares leaves the borrower without levels and is not an error.
    EXPECT_TRUE(n.Abstract.at(13).Levels.empty());

    // The lowest level naming a style wins; of two instances, the lower id.
    EXPECT_EQ(n.StyleLink.size(), 3u);
    struct Want {
        const char* style;
        int numID;
        int level;
    };
    // Heading is named at levels 1 and 0 of definition 12, which instances 5 and 4 both use, so it
    // maps to instance 4 and level 0. Nested shows that a definition inside an unknown wrapper is
    // read as well.
    for (const Want& w : {Want{"Heading", 4, 0}, Want{"Sub", 4, 2}, Want{"Nested", 6, 0}}) {
        SCOPED_TRACE(w.style);
        ASSERT_EQ(n.StyleLink.count(w.style), 1u);
        EXPECT_EQ(n.StyleLink.at(w.style).NumID, w.numID);
        EXPECT_EQ(n.StyleLink.at(w.style).Level, w.level);
    }
}

// Borrowed levels are copies: a small part must not multiply them without bound.
TEST(Numbering, BorrowedLevelsAreBounded) {
    // Definition 0 declares the style and has 1000 levels of its own. Every borrower added after
    // it asks for a copy of all 1000.
    auto part = [](int borrowers) {
        std::string xml = R"(<w:abstractNum w:abstractNumId="0"><w:styleLink w:val="Big"/>)";
        for (int l = 0; l < 1000; ++l) xml += "<w:lvl w:ilvl=\"" + std::to_string(l) + "\"/>";
        xml += "</w:abstractNum>";
        for (int i = 1; i <= borrowers; ++i)
            xml += "<w:abstractNum w:abstractNumId=\"" + std::to_string(i) +
                   R"("><w:numStyleLink w:val="Big"/></w:abstractNum>)";
        return xml;
    };
    // Ten borrowers copy 10 x 1000 = 10000 levels, exactly the limit, which is still allowed. The
    // 1000 levels of definition 0 itself do not count towards it.
    auto doc = parseNumbering(part(10));
    EXPECT_EQ(doc->Numbering.Abstract.at(10).Levels.size(), 1000u);
    try {
        // One more borrower would bring the copies to 11000, so the parse must end with an error.
        parseNumbering(part(11));
        FAIL() << "parsed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "numbering.xml: more than 10000 list levels borrowed through numbering styles");
    }
}

}  // namespace
}  // namespace tessaro::docx
