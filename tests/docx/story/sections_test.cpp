/*
 * Checks how a w:sectPr element becomes a Section and how that section is closed into its
 * document. The table-driven tests send XML text through decodeSection, which runs decodeSectPr
 * alone, so they see fields as read, before defaults. finalizedSection goes on to finalizeSection,
 * which puts ctx.section into doc.Sections with missing geometry filled in. The order matters:
 * decoding fills the section held by the context, and closing takes it from there. The last test
 * parses a whole document, where section breaks also divide the body's blocks.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"
#include "docx/story/parse_context.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using test::DocxBuilder;
using readertest::elementXml;
using readertest::parseDocx;

// Decodes <w:sectPr>inner</w:sectPr> into a fresh context's section.
Section decodeSection(const std::string& inner, parseDocContext ctx = {}) {
    // ctx is taken by value, so the caller's maps stay as they were, and its doc pointer is aimed
    // at a document that lives only until the return. The section is copied out; the context
    // itself must not outlive this call.
    Document doc;
    ctx.doc = &doc;
    auto part = elementXml("w:sectPr", inner);
    // finalizeSection is not called, so zeros and NotGiven come back as the decoder left them. The
    // cases rely on this to tell a value that was absent from one that was defaulted.
    decodeSectPr(part->root(), ctx);
    return ctx.section;
}

// The names a section's enumerated properties are written with, and what a name this program
// does not know, or an empty one, reads as: each the way the layout has always treated it.
TEST(SectionProps, NamedValuesReadAsValues) {
    struct Case {
        const char* name;
        const char* sectPr;
        std::function<void(const Section&)> check;
    };
    using namespace model;
    // The same eight properties get a known name, an unknown one, and an empty or missing one. The
    // last two must stay apart: an unknown w:type reads as Other, an empty one as NotGiven.
    // Folding them together would lose whether the file gave a value at all.
    const std::vector<Case> cases = {
        {"known names",
         R"(<w:type w:val="oddPage"/><w:vAlign w:val="both"/><w:docGrid w:type="linesAndChars"/>
            <w:textDirection w:val="btLr"/><w:lnNumType w:countBy="1" w:restart="newSection"/>
            <w:pgBorders w:display="notFirstPage"/>
            <w:footnotePr><w:pos w:val="docEnd"/><w:numRestart w:val="eachSect"/></w:footnotePr>)",
         [](const Section& s) {
             EXPECT_EQ(s.Type, SectionStart::OddPage);
             EXPECT_EQ(s.VAlign, PageVAlign::Both);
             EXPECT_EQ(s.DocGrid.Type, DocGridType::LinesAndChars);
             EXPECT_EQ(s.TextDirection, TextDirection::BtLr);
             EXPECT_EQ(s.LineNumbering.Restart, LineNumberRestart::NewSection);
             EXPECT_EQ(s.Borders.Display, PageBorderDisplay::NotFirstPage);
             EXPECT_EQ(s.FootnotePr->Pos, NotePos::DocEnd);
             EXPECT_EQ(s.FootnotePr->Restart, NoteRestart::EachSect);
         }},
        {"names not known (names are case-sensitive)",
         R"(<w:type w:val="NextPage"/><w:vAlign w:val="middle"/><w:docGrid w:type="x"/>
            <w:textDirection w:val="tb"/><w:lnNumType w:countBy="1" w:restart="x"/>
            <w:pgBorders w:display="x"/>
            <w:footnotePr><w:pos w:val="x"/><w:numRestart w:val="x"/></w:footnotePr>)",
         [](const Section& s) {
             EXPECT_EQ(s.Type, SectionStart::Other);  // a new page, not counted as a break
             // Unknown names share no common fallback: the alignment falls to Top, the grid to
             // Default, the line restart to NewPage, the border display to AllPages and the note
             // restart to Continuous, while type, text direction and note position become Other.
             EXPECT_EQ(s.VAlign, PageVAlign::Top);
             EXPECT_EQ(s.DocGrid.Type, DocGridType::Default);
             EXPECT_EQ(s.TextDirection, TextDirection::Other);
             EXPECT_EQ(s.LineNumbering.Restart, LineNumberRestart::NewPage);
             EXPECT_EQ(s.Borders.Display, PageBorderDisplay::AllPages);
             EXPECT_EQ(s.FootnotePr->Pos, NotePos::Other);  // given: overrides the settings
             EXPECT_EQ(s.FootnotePr->Restart, NoteRestart::Continuous);
         }},
        {"empty names are not given",
         R"(<w:type w:val=""/><w:vAlign w:val=""/><w:docGrid w:type=""/>
            <w:textDirection w:val=""/><w:lnNumType w:countBy="1"/><w:pgBorders/>
            <w:footnotePr><w:pos w:val=""/><w:numRestart/></w:footnotePr>)",
         [](const Section& s) {
             // Some attributes here are empty and others left out, such as w:restart on
             // w:lnNumType; both read as NotGiven. The w:footnotePr element still makes FootnotePr
             // present, with its fields unset.
             EXPECT_EQ(s.Type, SectionStart::NotGiven);
             EXPECT_EQ(s.VAlign, PageVAlign::NotGiven);
             EXPECT_EQ(s.DocGrid.Type, DocGridType::NotGiven);
             EXPECT_EQ(s.TextDirection, TextDirection::NotGiven);
             EXPECT_EQ(s.LineNumbering.Restart, LineNumberRestart::NotGiven);
             EXPECT_EQ(s.Borders.Display, PageBorderDisplay::NotGiven);
             EXPECT_EQ(s.FootnotePr->Pos, NotePos::NotGiven);
             EXPECT_EQ(s.FootnotePr->Restart, NoteRestart::NotGiven);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(decodeSection(c.sectPr));
    }
}

TEST(SectionProps, ChildrenFillTheCurrentSection) {
    struct Case {
        const char* name;
        const char* sectPr;
        std::function<void(const Section&)> check;
    };
    // A failed ASSERT inside a check returns from that lambda only, so the cases after it still
    // run.
    const std::vector<Case> cases = {
        {"page size and margins, negative margins count",
         R"(<w:pgSz w:w="15840" w:h="12240" w:orient="landscape" w:code="1"/>
            <w:pgMar w:top="-1440" w:bottom="720" w:left="1800" w:right="1800"
                     w:header="708" w:footer="708" w:gutter="360"/>)",
         [](const Section& s) {
             // Width and height are kept as written: 15840 by 12240 twips is 11 by 8.5 inches at
             // 1440 twips to the inch, already wider than tall. The landscape attribute does not
             // swap them.
             EXPECT_EQ(s.PageSize.WidthTwips, 15840);
             EXPECT_EQ(s.PageSize.HeightTwips, 12240);
             EXPECT_EQ(s.Margins.Top, -1440);
             EXPECT_EQ(s.Margins.Bottom, 720);
             EXPECT_EQ(s.Margins.Left, 1800);
             EXPECT_EQ(s.Margins.Right, 1800);
             EXPECT_EQ(s.Margins.Header, 708);
             EXPECT_EQ(s.Margins.Footer, 708);
             EXPECT_EQ(s.GutterTwips, 360);
         }},
        {"numbers that are not integers leave the field",
         R"(<w:pgSz w:w="12240.5" w:h="15840"/><w:pgMar w:top="1in"/>)",
         [](const Section& s) {
             // Each attribute is judged alone: "12240.5" leaves the width at 0 while the height
             // beside it is still read. "1in" is not cut down to 1 either; the whole text must be
             // an integer.
             EXPECT_EQ(s.PageSize.WidthTwips, 0);
             EXPECT_EQ(s.PageSize.HeightTwips, 15840);
             EXPECT_EQ(s.Margins.Top, 0);
         }},
        {"columns with specs; two cols elements accumulate specs",
         R"(<w:cols w:num="3" w:space="720" w:sep="1" w:equalWidth="0">
              <w:col w:w="2000" w:space="300"/><w:col w:w="x"/></w:cols>
            <w:cols w:num="2"><w:col w:w="4000"/></w:cols>)",
         [](const Section& s) {
             // The later w:cols overwrites the count, 3 becoming 2, but has no w:space, so 720
             // stays. Specs are appended: two from the first element and one from the second make
             // three, so Columns and ColumnSpecs.size() need not agree. The width "x" still adds a
             // spec, with width 0, which keeps later specs at their positions.
             EXPECT_EQ(s.Columns, 2);
             EXPECT_EQ(s.ColumnSpaceTwips, 720);
             EXPECT_TRUE(s.ColumnSeparator);     // never cleared by the later cols
             EXPECT_TRUE(s.ColumnEqualWidth);    // the later cols says nothing
             ASSERT_EQ(s.ColumnSpecs.size(), 3u);
             EXPECT_EQ(s.ColumnSpecs[0].WidthTwips, 2000);
             EXPECT_EQ(s.ColumnSpecs[0].SpaceTwips, 300);
             EXPECT_EQ(s.ColumnSpecs[1].WidthTwips, 0);
             EXPECT_EQ(s.ColumnSpecs[2].WidthTwips, 4000);
         }},
        {"cols reads sep and equalWidth narrowly",
         R"(<w:cols w:sep="on" w:equalWidth="off"/>)",
         [](const Section& s) {
             // These two attributes do not follow the usual on/off words: "on" does not set the
             // separator, though "1" does in the case above, and "off" leaves equal width on.
             EXPECT_FALSE(s.ColumnSeparator);
             EXPECT_TRUE(s.ColumnEqualWidth);
         }},
        {"no cols: not equal width", R"(<w:type w:val="continuous"/>)",
         [](const Section& s) {
             // The field starts out false and a w:cols without w:equalWidth turns it true, so a
             // section with no w:cols at all differs from one whose w:cols is silent.
             EXPECT_FALSE(s.ColumnEqualWidth);
             EXPECT_EQ(s.Type, model::SectionStart::Continuous);
         }},
        {"presence flags ignore val; on/off flags read it",
         R"(<w:titlePg w:val="0"/><w:mirrorMargins w:val="false"/><w:formProt/>
            <w:rtlGutter w:val="0"/><w:bidi w:val="true"/><w:noEndnote w:val="off"/>)",
         [](const Section& s) {
             // For the first three the element's presence is enough, even with "0" or "false"
             // written on it. The other three take their value from w:val, so "0" and "off" read
             // as false.
             EXPECT_TRUE(s.TitlePg);
             EXPECT_TRUE(s.MirrorMargins);
             EXPECT_TRUE(s.FormProt);
             EXPECT_FALSE(s.RtlGutter);
             EXPECT_TRUE(s.Bidi);
             EXPECT_FALSE(s.NoEndnote);
         }},
        {"numbering, grid, alignment, direction and paper trays",
         R"(<w:pgNumType w:start="5" w:fmt="lowerRoman" w:chapStyle="1" w:chapSep="emDash"/>
            <w:pgNumType w:fmt=""/>
            <w:lnNumType w:countBy="5" w:start="1" w:distance="360" w:restart="newPage"/>
            <w:docGrid w:type="lines" w:linePitch="360" w:charSpace="-2049"/>
            <w:vAlign w:val="center"/><w:textDirection w:val="tbRl"/><w:textDirection/>
            <w:paperSrc w:first="7" w:other="x"/><w:bgColor w:val="FF0000"/>)",
         [](const Section& s) {
             // The second w:pgNumType has no w:start, so the 5 from the first stays: repeated
             // elements update only what they give.
             EXPECT_EQ(s.PageNumber.Start, 5);
             EXPECT_EQ(s.PageNumber.Fmt, "lowerRoman");  // an empty fmt does not clear it
             EXPECT_EQ(s.PageNumber.ChapStyle, 1);
             EXPECT_EQ(s.PageNumber.ChapSep, "emDash");
             EXPECT_EQ(s.LineNumbering.CountBy, 5);
             EXPECT_EQ(s.LineNumbering.Start, 1);
             EXPECT_EQ(s.LineNumbering.DistanceTwips, 360);
             EXPECT_EQ(s.LineNumbering.Restart, model::LineNumberRestart::NewPage);
             EXPECT_EQ(s.DocGrid.Type, model::DocGridType::Lines);
             EXPECT_EQ(s.DocGrid.LinePitch, 360);
             EXPECT_EQ(s.DocGrid.CharSpace, -2049);
             EXPECT_EQ(s.VAlign, model::PageVAlign::Center);
             // The second w:textDirection has no w:val and leaves the direction read before it,
             // just as the empty w:fmt leaves "lowerRoman".
             EXPECT_EQ(s.TextDirection, model::TextDirection::TbRl);
             EXPECT_EQ(s.PaperSrcFirst, 7);
             EXPECT_EQ(s.PaperSrcOther, 0);
             // A w:bgColor child does not reach the section's background colour, even with a valid
             // hex value.
             EXPECT_TRUE(s.BackgroundColor.empty());
         }},
        {"note settings; an empty one is present",
         R"(<w:footnotePr><w:pos w:val="beneathText"/><w:numFmt w:val="lowerRoman"/>
              <w:numStart w:val="3"/><w:numRestart w:val="eachPage"/></w:footnotePr>
            <w:endnotePr/>)",
         [](const Section& s) {
             ASSERT_TRUE(s.FootnotePr.has_value());
             EXPECT_EQ(s.FootnotePr->Pos, model::NotePos::BeneathText);
             EXPECT_EQ(s.FootnotePr->NumFmt, "lowerRoman");
             EXPECT_EQ(s.FootnotePr->NumStart, 3);
             EXPECT_EQ(s.FootnotePr->Restart, model::NoteRestart::EachPage);
             // An empty w:endnotePr yields a present value with unset fields, not an absent one.
             // Testing has_value() therefore says only that the element was there, and each field
             // needs its own check.
             ASSERT_TRUE(s.EndnotePr.has_value());
             EXPECT_EQ(s.EndnotePr->Pos, model::NotePos::NotGiven);
             EXPECT_EQ(s.EndnotePr->NumStart, 0);
         }},
        {"a property change records the mark only",
         R"(<w:pgSz w:w="12240" w:h="15840"/>
            <w:sectPrChange w:id="9" w:author="Bo" w:date="2024-05-01T10:00:00Z">
              <w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:sectPrChange>)",
         [](const Section& s) {
             // The w:sectPr inside the change holds the earlier properties. Its 11906 must not
             // reach the live page size, so the width stays at the 12240 read before the change;
             // only the kind, id, author and date are recorded.
             ASSERT_TRUE(s.PrChange.has_value());
             EXPECT_EQ(s.PrChange->Kind, "sectPr");
             EXPECT_EQ(s.PrChange->ID, "9");
             EXPECT_EQ(s.PrChange->Author, "Bo");
             EXPECT_EQ(s.PrChange->Date, "2024-05-01T10:00:00Z");
             EXPECT_EQ(s.PageSize.WidthTwips, 12240);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(decodeSection(c.sectPr));
    }
}

TEST(SectionProps, HeaderAndFooterReferencesResolveThroughTheContextMaps) {
    // Each call makes a new block, so the four map entries hold different pointers. Comparing
    // Blocks compares those pointers, which shows which entry was resolved even though all the
    // paragraphs are equally empty.
    auto blocks = [] { return Blocks{std::make_shared<Block>(Paragraph{})}; };
    parseDocContext ctx;
    ctx.headerMap = {{"rIdH1", blocks()}, {"rIdH2", blocks()}, {"rIdH3", blocks()}};
    ctx.footerMap = {{"rIdF1", blocks()}};
    // The context is copied into the helper, so the maps here are untouched and can be compared
    // with the result afterwards.
    Section s = decodeSection(
        R"(<w:headerReference w:type="default" r:id="rIdH1"/>
           <w:headerReference w:type="first" r:id="rIdH1"/>
           <w:headerReference w:type="first" r:id="rIdH2"/>
           <w:headerReference w:type="even" r:id="rIdMissing"/>
           <w:headerReference w:type="odd" r:id="rIdH3"/>
           <w:footerReference r:id="rIdF1"/>
           <w:footerReference w:type="even" r:id="rIdF1"/>)",
        ctx);
    // The later reference with type "odd" resolves to a known id, yet the default header stays
    // rIdH1. An unknown type is dropped rather than read as the default, unlike a missing type.
    EXPECT_EQ(s.HeaderBlocks, ctx.headerMap["rIdH1"]);
    EXPECT_EQ(s.HeaderFirstBlocks, ctx.headerMap["rIdH2"]);  // the later reference wins
    EXPECT_TRUE(s.HeaderEvenBlocks.empty());                 // unknown id: dropped
    EXPECT_EQ(s.FooterBlocks, ctx.footerMap["rIdF1"]);       // no type: default
    EXPECT_EQ(s.FooterEvenBlocks, ctx.footerMap["rIdF1"]);
    EXPECT_TRUE(s.EvenAndOddHeaders);  // set by the even footer that resolved

    // Outside the body the maps are empty: nothing resolves, not even the even flag.
    Section other = decodeSection(R"(<w:headerReference w:type="even" r:id="rIdH1"/>)");
    // This call uses the default context. The even flag depends on a reference that resolves, not
    // on the type being written, so a dangling id cannot switch a document to separate even pages.
    EXPECT_TRUE(other.HeaderEvenBlocks.empty());
    EXPECT_FALSE(other.EvenAndOddHeaders);
}

// Closes the section <w:sectPr>inner</w:sectPr> in a fresh document and returns it.
Section finalizedSection(const std::string& inner) {
    // Unlike decodeSection, this closes the section, so the result carries the defaults. The
    // document must outlive finalizeSection, which writes to it through ctx.doc.
    Document doc;
    parseDocContext ctx;
    ctx.doc = &doc;
    auto part = elementXml("w:sectPr", inner);
    decodeSectPr(part->root(), ctx);
    finalizeSection(ctx);
    // This is an EXPECT because an ASSERT cannot be used in a function that returns a value. The
    // run goes on after a failure, so the next line guards against indexing an empty list.
    EXPECT_EQ(doc.Sections.size(), 1u);
    return doc.Sections.empty() ? Section{} : doc.Sections[0];
}

TEST(SectionProps, PartialGeometryClosesWithDefaults) {
    // Size and margins are completed by different rules. A height of 0 makes the page size
    // unusable, so the given 12240 is dropped along with it; mixing it with a default height would
    // give a page nobody asked for.
    const Section s = finalizedSection(R"(<w:pgSz w:w="12240"/><w:pgMar w:top="720"/>)");
    EXPECT_EQ(s.PageSize.WidthTwips, DefaultPageSize.WidthTwips);  // zero height: both A4
    EXPECT_EQ(s.PageSize.HeightTwips, DefaultPageSize.HeightTwips);
    EXPECT_EQ(s.Margins.Top, 720);  // one margin given: all four stay as read
    EXPECT_EQ(s.Margins.Left, 0);
    // Closing does not raise a missing column count to 1, so code that divides by Columns has to
    // handle 0.
    EXPECT_EQ(s.Columns, 0);
    EXPECT_FALSE(s.FootnotePr.has_value());
}

// The header and footer distances: half an inch when not given, whether the margins are
// given or not; given ones stay as read, 0 included, when the four sides take the defaults.
TEST(SectionProps, HeaderAndFooterDistances) {
    struct Case {
        const char* name;
        const char* sectPr;
        // All three are in twips, 1440 to the inch. The top margin stands for the four sides: 1440
        // means they took the defaults, any other value that they stayed as read.
        int top, header, footer;
    };
    const Case cases[] = {
        {"no page margins", R"(<w:pgSz w:w="12240" w:h="15840"/>)", 1440, 720, 720},
        {"margins without distances", R"(<w:pgMar w:top="2880" w:bottom="720"/>)", 2880, 720,
         720},
        {"distances without sides", R"(<w:pgMar w:header="360" w:footer="0"/>)", 1440, 360, 0},
        {"both", R"(<w:pgMar w:top="-2268" w:header="709" w:footer="1134"/>)", -2268, 709, 1134},
    };
    // In the third case the footer is written as 0 and must come back as 0, not 720, so "not
    // given" cannot be told by testing for zero. The fourth shows that a negative top, -2268,
    // counts as a given side.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Section s = finalizedSection(c.sectPr);
        EXPECT_EQ(s.Margins.Top, c.top);
        EXPECT_EQ(s.Margins.Header, c.header);
        EXPECT_EQ(s.Margins.Footer, c.footer);
    }
}

TEST(SectionProps, ParagraphSectionBreakThenFinalLetterSection) {
    // The first w:sectPr sits in the properties of paragraph "two" and ends a section there; the
    // one directly under the body closes what is left.
    auto doc = parseDocx(DocxBuilder::withBody(
        R"(<w:p><w:r><w:t>one</w:t></w:r></w:p>
           <w:p><w:pPr><w:sectPr><w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>
             </w:sectPr></w:pPr><w:r><w:t>two</w:t></w:r></w:p>
           <w:p><w:r><w:t>three</w:t></w:r></w:p>
           <w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>)"));
    ASSERT_EQ(doc->Sections.size(), 2u);
    // The paragraph carrying the break belongs to the section it ends, so "one" and "two" fall in
    // the first section and "three" alone in the second.
    EXPECT_EQ(doc->Sections[0].Blocks.size(), 2u);
    EXPECT_EQ(doc->Sections[0].PageSize.WidthTwips, 16838);
    EXPECT_EQ(doc->Sections[0].PageSize.HeightTwips, 11906);
    EXPECT_EQ(doc->Sections[1].Blocks.size(), 1u);
    // The document's page size, which the verbose line reports, is the last section's.
    EXPECT_EQ(doc->PageSize.WidthTwips, 12240);
    EXPECT_EQ(doc->PageSize.HeightTwips, 15840);
}

}  // namespace
}  // namespace tessaro::docx
