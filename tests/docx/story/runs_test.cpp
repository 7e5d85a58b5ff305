/*
 * Turns run markup and hand-filled picture, object and drawing records into model runs and checks
 * what each run shows and carries. Tests that need a whole package go through parseBody and read
 * the runs back from the first paragraph. Narrower ones hand a single w:r fragment to decodeRun
 * with a base formatting and, where styles matter, a Document. The object, pict and drawing tests
 * skip XML altogether: they fill an info struct, call objectRun or one of the append functions,
 * and look at the text, the formatting and extra(). The append functions add to the vector they
 * are given, so a test either clears it between calls or counts on what is already there.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"
#include "docx/story/run_objects.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::describe;
using readertest::fragment;
using readertest::paragraphAt;
using readertest::parseBody;

// Runs that give the same rare formatting directly hold one record of it, whatever else they
// give; a run giving other rare formatting holds its own, one giving none holds none; and a
// change made through one run is not seen by the runs sharing its record.
TEST(DecodeRun, EqualRareFormattingIsHeldOnce) {
    // Runs 0, 1 and 4 give yellow, run 2 gives green and run 3 has no w:rPr. Run 1 is bold as
    // well, which shows that ordinary formatting does not split the shared record, and run 4 shows
    // that sharing reaches past the differing runs in between.
    auto doc = parseBody(
        R"(<w:p><w:r><w:rPr><w:highlight w:val="yellow"/></w:rPr><w:t>a</w:t></w:r>)"
        R"(<w:r><w:rPr><w:b/><w:highlight w:val="yellow"/></w:rPr><w:t>b</w:t></w:r>)"
        R"(<w:r><w:rPr><w:highlight w:val="green"/></w:rPr><w:t>c</w:t></w:r>)"
        R"(<w:r><w:t>d</w:t></w:r>)"
        R"(<w:r><w:rPr><w:highlight w:val="yellow"/></w:rPr><w:t>e</w:t></w:r></w:p>)");
    // The runs are taken into a local, non-const vector so that one of them can be edited below.
    // The type is written model::Run because inside a TEST body the bare name Run is looked up in
    // the test class first and finds testing::Test::Run, which is a function.
    std::vector<model::Run> runs = paragraphAt(*doc, 0).Runs;
    ASSERT_EQ(runs.size(), 5u);
    // Compares which record two runs hold, not what it says. Two separate records that both say
    // yellow would pass the Highlight checks but have to fail here.
    auto shared = [&](std::size_t i, std::size_t j) {
        return runs[i].Props.rareRecord().sharedWith(runs[j].Props.rareRecord());
    };
    EXPECT_EQ(runs[0].Props.rare().Highlight, "yellow");
    EXPECT_TRUE(runs[1].Props.Bold);
    EXPECT_TRUE(shared(0, 1));
    EXPECT_TRUE(shared(0, 4));
    EXPECT_EQ(runs[2].Props.rare().Highlight, "green");
    EXPECT_FALSE(shared(0, 2));
    EXPECT_FALSE(runs[3].Props.rareRecord().held());

    // Run 1 shares its record with runs 0 and 4 at this point, so editRare() has to give it a
    // record of its own before the write. If it wrote in place, the yellow expected from runs 0
    // and 4 below would read red.
    runs[1].Props.editRare().Highlight = "red";
    EXPECT_EQ(runs[1].Props.rare().Highlight, "red");
    EXPECT_EQ(runs[0].Props.rare().Highlight, "yellow");
    EXPECT_EQ(runs[4].Props.rare().Highlight, "yellow");
}

// Run content read from a whole package: the paragraph's children are given, the runs
// described one token each (see describe()).
TEST(DecodeRun, ContentBecomesRunsInDocumentOrder) {
    // In the expected string, text stands in single quotes, BR and PAGE are breaks, d: and di: are
    // deleted text and deleted instructions, and fn: and en: are note references, with a * for a
    // custom mark. A field shows as { for its begin, i: for instruction text, | for its separator
    // and } for its end. Tokens are joined by one space, and an empty string means that no run
    // came out.
    struct Case {
        const char* name;
        const char* paragraphXml;
        const char* runs;
    };
    // Blanks in the expected strings count. In the complex field the instruction " REF x " keeps
    // its own trailing space and the token separator adds another, hence the two spaces before the
    // second i:. Single elements such as w:dayLong expand to a whole field with nothing between |
    // and }, so no result text is stored. A column break gives the same token as a line break, and
    // an empty w:t still yields a run with empty text.
    const Case cases[] = {
        {"preserved spaces", R"(<w:r><w:t xml:space="preserve"> a  b </w:t></w:r>)", "' a  b '"},
        {"only a space", R"(<w:r><w:t xml:space="preserve"> </w:t></w:r>)", "' '"},
        {"empty text", R"(<w:r><w:t/></w:r>)", "''"},
        {"tab between texts", R"(<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r>)", "'a' '\t' 'b'"},
        {"breaks", R"(<w:r><w:br/><w:br w:type="column"/><w:br w:type="page"/>)"
                   R"(<w:br w:type="textWrapping" w:clear="all"/></w:r>)",
         "BR BR PAGE BR"},
        {"carriage return is a line break", R"(<w:r><w:t>a</w:t><w:cr/><w:t>b</w:t></w:r>)",
         "'a' BR 'b'"},
        {"deleted text is kept apart; a rendered break gives nothing",
         R"(<w:r><w:t>a</w:t><w:lastRenderedPageBreak/>)"
         R"(<w:delText xml:space="preserve">x </w:delText>)"
         R"(<w:delInstrText>PAGE</w:delInstrText><w:t>b</w:t></w:r>)",
         "'a' d:x  di:PAGE 'b'"},
        {"complex field across runs",
         R"(<w:r><w:fldChar w:fldCharType="begin"/></w:r>)"
         R"(<w:r><w:instrText xml:space="preserve"> REF x </w:instrText></w:r>)"
         R"(<w:r><w:instrText>\h</w:instrText></w:r>)"
         R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r>)"
         R"(<w:r><w:t>3</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r>)",
         "{ i: REF x  i:\\h | '3' }"},
        {"fldChar without a known type gives nothing",
         R"(<w:r><w:fldChar w:fldCharType="bogus"/><w:fldChar/></w:r>)", ""},
        {"page number element", R"(<w:r><w:pgNum/></w:r>)", "{:pgNum i:PAGE | }"},
        {"long day", R"(<w:r><w:dayLong/></w:r>)", "{:dayLong i:DATE \\@ \"dddd\" | }"},
        {"short month and long year", R"(<w:r><w:monthShort/><w:yearLong/></w:r>)",
         "{:monthShort i:DATE \\@ \"MMM\" | } {:yearLong i:DATE \\@ \"yyyy\" | }"},
        {"short year", R"(<w:r><w:yearShort/></w:r>)", "{:yearShort i:DATE \\@ \"yy\" | }"},
        {"footnote reference", R"(<w:r><w:footnoteReference w:id="3"/></w:r>)", "fn:3"},
        {"custom mark follows: the mark is the reference's own",
         R"(<w:r><w:footnoteReference w:customMarkFollows="1" w:id="3"/>)"
         R"(<w:t>*</w:t><w:t>after</w:t></w:r>)",
         "fn:3* 'after'"},
        {"custom mark true", R"(<w:r><w:footnoteReference w:customMarkFollows="true" w:id="3"/></w:r>)",
         "fn:3*"},
        {"customMarkFollows on is no custom mark",
         R"(<w:r><w:footnoteReference w:customMarkFollows="on" w:id="3"/></w:r>)", "fn:3"},
        {"endnote reference", R"(<w:r><w:endnoteReference w:id="4"/></w:r>)", "en:4"},
        {"reference without id", R"(<w:r><w:footnoteReference/><w:endnoteReference w:id=""/></w:r>)",
         ""},
        {"comment reference", R"(<w:r><w:commentReference w:id="7"/></w:r>)", "'[7]'"},
        {"comment reference without id", R"(<w:r><w:commentReference/></w:r>)", ""},
        {"note marks", R"(<w:r><w:footnoteRef/><w:annotationRef/></w:r>)", "'\u200B' '\u200B'"},
        {"special characters",
         R"(<w:r><w:softHyphen/><w:noBreakHyphen/><w:separator/><w:continuationSeparator/></w:r>)",
         "'\u00AD' '\u2011' '\u23AF' '\u23AF\u23AF'"},
        {"symbol", R"(<w:r><w:sym w:font="Symbol" w:char="F061"/></w:r>)", "'\u03B1'"},
        {"symbol without a usable code", R"(<w:r><w:sym w:font="Symbol" w:char="zz"/><w:sym/></w:r>)",
         ""},
        {"unknown and over-long names are skipped with their content",
         R"(<w:r><w:foo><w:t>x</w:t></w:foo><w:aVeryLongElementNameIndeed/><w:t>y</w:t></w:r>)",
         "'y'"},
        {"object without preview or program id", R"(<w:r><w:object/></w:r>)",
         "'[Embedded object]'"},
        {"ink that was not loaded", R"(<w:r><w:contentPart r:id="rId9"/></w:r>)", "'[Ink]'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsing goes through the whole reader rather than decodeRun because several cases spread
        // over more than one w:r, and their order within the paragraph is part of what is checked.
        auto doc = parseBody(std::string("<w:p>") + c.paragraphXml + "</w:p>");
        EXPECT_EQ(describe(paragraphAt(*doc, 0).Runs), c.runs);
    }
}

// A positional tab's alignment, base and leader. Names not known read as a left tab from the
// margin with no leader drawn.
TEST(DecodeRun, PositionalTabKeepsItsAttributes) {
    using K = model::TabKind;
    using B = model::PtabBase;
    using L = model::TabLeader;
    // An unknown name and a missing attribute are told apart. "middle" and "stars" come out as
    // Left and None, while a w:ptab with no attributes leaves alignment and leader Unset. The base
    // does not make that difference: it is Margin in both cases.
    const struct {
        const char* attrs;
        K alignment;
        B base;
        L leader;
    } cases[] = {
        {R"(w:relativeTo="margin" w:alignment="right" w:leader="dot")", K::Right, B::Margin, L::Dot},
        {R"(w:relativeTo="indent" w:alignment="center" w:leader="none")", K::Center, B::Indent,
         L::None},
        {R"(w:relativeTo="page" w:alignment="left" w:leader="middleDot")", K::Left, B::Page,
         L::MiddleDot},
        {R"(w:relativeTo="column" w:alignment="middle" w:leader="stars")", K::Left, B::Margin,
         L::None},
        {"", K::Unset, B::Margin, L::Unset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto x = fragment(std::string("<w:r><w:ptab ") + c.attrs + "/></w:r>");
        // No document and an empty base are enough here, since a positional tab takes everything
        // it needs from its own attributes.
        auto runs = decodeRun(x->root(), nullptr, {});
        ASSERT_EQ(runs.size(), 1u);
        // The run's text is an ordinary tab character, the same as for w:tab. What makes it
        // positional sits in extra().Ptab, so both have to be checked.
        EXPECT_EQ(runs[0].Text, "\t");
        // An ASSERT and not an EXPECT, because the lines after it dereference Ptab.
        ASSERT_TRUE(runs[0].extra().Ptab);
        EXPECT_EQ(runs[0].extra().Ptab->Alignment, c.alignment);
        EXPECT_EQ(runs[0].extra().Ptab->RelativeTo, c.base);
        EXPECT_EQ(runs[0].extra().Ptab->Leader, c.leader);
    }
}

// A custom mark (the w:t or w:sym after the reference) becomes the reference's text in the
// run's own formatting; without one the reference shows nothing of its own.
TEST(DecodeRun, CustomNoteMarkIsTheReferencesText) {
    struct Case {
        const char* xml;
        const char* text;
    };
    // The first mark is text, and its w:vertAlign says baseline, so the run's own setting must
    // hold. The second mark is a symbol, decoded to the same alpha as a w:sym standing alone. In
    // the third case a w:tab follows, which cannot be a mark: the reference keeps an empty text
    // and the tab becomes a second run.
    const Case cases[] = {
        {R"(<w:r><w:rPr><w:vertAlign w:val="baseline"/></w:rPr>)"
         R"(<w:footnoteReference w:customMarkFollows="1" w:id="1"/><w:t>1/</w:t></w:r>)",
         "1/"},
        {R"(<w:r><w:endnoteReference w:customMarkFollows="true" w:id="2"/>)"
         R"(<w:sym w:font="Symbol" w:char="F061"/></w:r>)",
         "\u03B1"},
        {R"(<w:r><w:footnoteReference w:customMarkFollows="1" w:id="3"/><w:tab/></w:r>)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto x = fragment(c.xml);
        auto runs = decodeRun(x->root(), nullptr, {});
        ASSERT_FALSE(runs.empty());
        // CustomRefMark holds the fixed word "custom" as a flag, and the mark to show is in Text.
        // The flag is set even in the last case, where no mark was found.
        EXPECT_EQ(runs[0].extra().CustomRefMark, "custom");
        EXPECT_EQ(runs[0].Text, c.text);
        // An automatically numbered reference is raised to superscript, as the next test checks. A
        // custom mark must not get that treatment, or the baseline setting in the first case would
        // be lost.
        EXPECT_NE(runs[0].Props.VertAlign, model::VertAlign::Superscript);
        // Content after the mark stays: the tab of the last case.
        EXPECT_EQ(runs.size(), std::string(c.text).empty() ? 2u : 1u);
    }
}

TEST(DecodeRun, ReferencesAreSuperscriptAndCommentMarksKeepOnlyTheBaseSize) {
    // The base differs from the run in every property that is compared: size 11 against 15, bold
    // against nothing, no colour against green. Each expectation below therefore tells which of
    // the two a value came from.
    RunProps base;
    base.FontSize = 11;
    base.Bold = true;
    // w:sz counts half points, so 30 is the 15 expected from the first two runs.
    auto x = fragment(R"(<w:r><w:rPr><w:color w:val="00FF00"/><w:sz w:val="30"/></w:rPr>)"
                      R"(<w:footnoteReference w:id="1"/><w:footnoteRef/>)"
                      R"(<w:commentReference w:id="2"/></w:r>)");
    auto runs = decodeRun(x->root(), nullptr, base);
    ASSERT_EQ(runs.size(), 3u);
    // Run 0 is the reference in the body text and run 1 the mark inside a note. Both merge base
    // and own formatting, bold from the base and green and 15 from the run, and then add
    // superscript.
    for (int i : {0, 1}) {
        EXPECT_EQ(runs[i].Props.VertAlign, model::VertAlign::Superscript);
        EXPECT_TRUE(runs[i].Props.Bold);
        EXPECT_EQ(runs[i].Props.Color, "00FF00");
        EXPECT_EQ(runs[i].Props.FontSize, 15);
    }
    // The comment mark is not built on the merged formatting. It takes the base's size and sets
    // superscript and its own colour, so neither the run's green nor the base's bold shows up in
    // it.
    const RunProps& mark = runs[2].Props;
    EXPECT_EQ(runs[2].Text, "[2]");
    EXPECT_EQ(mark.FontSize, 11);  // the base's size, not the run's
    EXPECT_EQ(mark.VertAlign, model::VertAlign::Superscript);
    EXPECT_EQ(mark.Color, "C00000");
    EXPECT_FALSE(mark.Bold);
}

// Formatting layers: base, then the run's character style, then its own w:rPr.
TEST(DecodeRun, CharacterStyleLiesBetweenBaseAndOwnProperties) {
    Document doc;
    // The style sets two properties so that a case can override one and still see the other.
    // Italic in the result proves that the style was applied, even where its colour lost.
    RunProps red;
    red.Color = "FF0000";
    red.Italic = true;
    doc.CharStyles["Red"] = red;
    RunProps base;
    base.Color = "0000FF";
    // This base carries the style's id without its formatting: its colour is still blue. It lets
    // the cases check when decodeRun looks up a style that is named by the base and not by the
    // run.
    RunProps baseNamingStyle = base;
    baseNamingStyle.StyleID = "Red";

    struct Case {
        const char* name;
        const char* runXml;
        // A reference, so the base objects above must outlive the table. Both are locals of the
        // same test declared before it, which keeps them alive long enough.
        const RunProps& base;
        const char* color;
        bool italic;
    };
    // Three colours mark the layers: blue for the base, red for the style, green for the run
    // itself. With the style and an own colour the result is green but still italic, because
    // layers merge property by property. A style id the document does not know is passed over,
    // leaving blue plus the run's own properties. The last two cases differ only in having a
    // w:rPr: with one, the base's style id is resolved and gives red; without one, the base is
    // used as it stands.
    const Case cases[] = {
        {"character style beats paragraph colour",
         R"(<w:r><w:rPr><w:rStyle w:val="Red"/></w:rPr><w:t>x</w:t></w:r>)", base, "FF0000", true},
        {"own colour beats character style",
         R"(<w:r><w:rPr><w:rStyle w:val="Red"/><w:color w:val="00FF00"/></w:rPr><w:t>x</w:t></w:r>)",
         base, "00FF00", true},
        {"unknown style: base with own properties",
         R"(<w:r><w:rPr><w:rStyle w:val="Nope"/><w:b/></w:rPr><w:t>x</w:t></w:r>)", base, "0000FF",
         false},
        {"style named by the base", R"(<w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r>)",
         baseNamingStyle, "FF0000", true},
        {"no w:rPr takes no character style", R"(<w:r><w:t>x</w:t></w:r>)", baseNamingStyle,
         "0000FF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto x = fragment(c.runXml);
        auto runs = decodeRun(x->root(), &doc, c.base);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].Props.Color, c.color);
        EXPECT_EQ(runs[0].Props.Italic, c.italic);
    }
}

TEST(DecodeRun, TextBeforeRunPropertiesKeepsTheBaseAndChangesAreShared) {
    // The w:rPr stands after the first w:t on purpose. Children are taken in order, so "a" is
    // decoded while the formatting is still the bare base, and "b" and the tab get the bold.
    auto x = fragment(R"(<w:r><w:t>a</w:t><w:rPr><w:b/>)"
                      R"(<w:rPrChange w:id="5" w:author="Ann" w:date="2024-01-02T00:00:00Z"/>)"
                      R"(</w:rPr><w:t>b</w:t><w:tab/></w:r>)");
    auto runs = decodeRun(x->root(), nullptr, {});
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].Props.Bold);
    EXPECT_TRUE(runs[1].Props.Bold);
    // The formatting change reaches every run of the w:r, including "a", which was read before the
    // w:rPr that holds it. Stamping the change only on runs made after the w:rPr would fail here
    // for the first run.
    for (const docx::Run& r : runs) {
        ASSERT_TRUE(r.extra().PrChange);
        EXPECT_EQ(r.extra().PrChange->Kind, "rPr");
        EXPECT_EQ(r.extra().PrChange->ID, "5");
        EXPECT_EQ(r.extra().PrChange->Author, "Ann");
        EXPECT_EQ(r.extra().PrChange->Date, "2024-01-02T00:00:00Z");
    }
}

TEST(ObjectRun, PlaceholderNamesTheKindOfObject) {
    struct Case {
        const char* progID;
        const char* text;
    };
    const Case cases[] = {
        {"", "[Embedded object]"},
        {"Equation.DSMT4", "[MathType equation \u2014 original markup not preserved]"},
        {"Equation.3", "[Legacy equation \u2014 original markup not preserved]"},
        {"Excel.Sheet.12", "[Embedded spreadsheet]"},
        {"Word.Document.12", "[Embedded Word document]"},
        {"Package", "[Embedded file]"},
        {"Forms.CheckBox.1", "\u2610 CheckBox"},
        {"Forms.ComboBox.1", "[ComboBox \u25BE]"},
        {"Forms.Frame.1", "[ActiveX Frame.1]"},
        {"forms.CheckBox.1", "[Embedded forms.CheckBox.1 object]"},
        {"AcroExch.Document", "[Embedded AcroExch.Document object]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progID);
        // With neither an image id nor an object id set, there is no preview or content to show,
        // and the text has to come from the program id alone.
        pictInfo info;
        info.progID = c.progID;
        EXPECT_EQ(objectRun(info, nullptr, {}).Text, c.text);
    }
}

TEST(ObjectRun, ContentWinsOverPreviewAndEmptyDocumentTextFallsBack) {
    Document doc;
    doc.OLEEmbeds["rIdX"].Cells = {{"", ""}};  // one row of empty cells
    doc.EmbeddedDocs["rIdD"] = {std::make_shared<Block>(Paragraph{})};  // flattens to ""
    // One info serves both halves of the test, and just its objectID changes. The preview image is
    // there both times, so the first half shows that content beats it and the second that it is
    // used when the content has no text.
    pictInfo info;
    info.imageID = "rIdImg";
    info.widthPt = 40;
    info.chromaKey = "FFFFFF";

    // A grid of empty cells still counts as content. The empty ImageID shows that the preview was
    // not taken, although the grid's text is as empty as that of the embedded document below,
    // which does fall back.
    info.objectID = "rIdX";
    docx::Run grid = objectRun(info, &doc, {});
    EXPECT_EQ(grid.Text, "");
    EXPECT_EQ(grid.extra().ImageID, "");

    info.objectID = "rIdD";
    docx::Run preview = objectRun(info, &doc, {});
    EXPECT_EQ(preview.extra().ImageID, "rIdImg");
    EXPECT_EQ(preview.extra().ImageWidthPt, 40);
    EXPECT_EQ(preview.extra().ChromaKey, "");  // an object's preview carries no chroma key
}

TEST(PictRuns, HorizontalRuleThenPictureThenShape) {
    // All three calls append to the same vector, so the expected sizes 1, 2 and 2 are running
    // totals, and out[1] is the run that the second call added.
    pictInfo info;
    info.imageID = "rId1";
    // The image id and link are already set, so the first call shows that a horizontal rule wins
    // over a picture: one run, with no image in it.
    info.horizontalRule = true;
    info.link = "http://x";
    std::vector<docx::Run> out;
    appendPictRuns(info, {}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].extra().HorizontalRule);
    EXPECT_EQ(out[0].extra().ImageID, "");

    info.horizontalRule = false;
    // Now a picture and a shape compete. The picture wins and takes the link along, and the shape
    // is dropped instead of being put in a second run.
    info.shape = std::make_shared<VMLShape>();
    appendPictRuns(info, {}, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].extra().ImageID, "rId1");
    EXPECT_EQ(out[1].extra().LinkURL, "http://x");
    EXPECT_FALSE(out[1].extra().VMLShape);

    appendPictRuns(pictInfo{}, {}, out);
    EXPECT_EQ(out.size(), 2u);  // nothing at all gives no run
}

TEST(DrawingRuns, PictureAnchoringAndPlaceholders) {
    drawingInfo pic;
    pic.imageID = "rId1";
    pic.anchored = true;
    pic.wrapKind = "topAndBottom";
    // The offset is in EMU, 12700 to a point, so 127000 comes out as the 10 points checked below.
    pic.offsetHEMU = 12700 * 10;
    std::vector<docx::Run> out;
    appendDrawingRuns(pic, nullptr, {}, out);
    ASSERT_EQ(out.size(), 1u) << "no line break before a picture wrapped top and bottom";
    EXPECT_EQ(out[0].extra().ImageID, "rId1");
    EXPECT_EQ(out[0].extra().AnchorWrap, model::WrapKind::TopAndBottom);
    EXPECT_EQ(out[0].extra().AnchorOffsetXPt, 10);

    // The anchored flag is left unset here: behindDoc alone is enough to make the wrap Behind for
    // a picture.
    drawingInfo behind;
    behind.imageID = "rId2";
    behind.behindDoc = true;
    out.clear();
    appendDrawingRuns(behind, nullptr, {}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].extra().AnchorWrap, model::WrapKind::Behind);

    // A shape behind the text wraps as "behind" too; one with a wrap of its own keeps it.
    for (const char* wrap : {"", "none", "square"}) {
        drawingInfo shape;
        shape.presetGeometry = "rect";
        shape.anchored = true;
        shape.behindDoc = true;
        shape.wrapKind = wrap;
        out.clear();
        appendDrawingRuns(shape, nullptr, {}, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].extra().AnchorWrap,
                  std::string(wrap) == "square" ? model::WrapKind::Square : model::WrapKind::Behind)
            << wrap;
    }

    // A group takes the drawing's extent, else its own size, else 96 x 48, and its anchor.
    for (double extent : {150.0, 0.0}) {
        // With an extent of 150 the result is 150 x 150 and the group's own width of 20 is
        // ignored. With an extent of 0 the group's width is 0 as well, so the fixed 96 x 48
        // applies.
        drawingInfo group;
        group.isGroup = true;
        group.widthPt = group.heightPt = extent;
        group.anchored = true;
        // The group member has to be given a shape before the lines below may reach through it
        // with ->.
        group.group = VMLShape{};
        group.group->Kind = "group";
        group.group->WidthPt = extent == 0 ? 0 : 20;
        group.group->Children.resize(2);
        out.clear();
        appendDrawingRuns(group, nullptr, {}, out);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_TRUE(out[0].extra().VMLShape);
        EXPECT_EQ(out[0].extra().VMLShape->Children.size(), 2u);
        EXPECT_EQ(out[0].extra().VMLShape->WidthPt, extent == 0 ? 96 : 150);
        EXPECT_EQ(out[0].extra().VMLShape->HeightPt, extent == 0 ? 48 : 150);
        EXPECT_TRUE(out[0].extra().ImageAnchored);
    }

    drawingInfo textOnly;
    textOnly.textBoxText = "note";
    out.clear();
    appendDrawingRuns(textOnly, nullptr, {}, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].Text, "note");
    EXPECT_TRUE(out[0].Props.Italic);
}

TEST(DrawingRuns, ChartWithoutDataShowsItsTextCut) {
    Document doc;
    // The text is 100 characters but 101 bytes long. A cut made at 100 bytes would split the last
    // character, so the bracketed run has to carry the text whole, while the frame keeps 80
    // characters and an ellipsis.
    std::string text(99, 'x');
    text += "\u00E9";  // the 100th character is two bytes long
    doc.Charts["rIdC"] = text;
    drawingInfo d;
    d.chartID = "rIdC";
    std::vector<docx::Run> out;
    appendDrawingRuns(d, &doc, {}, out);
    // A chart known just by its text gives two runs: a frame of default width with the shortened
    // caption, and then the full text in italics.
    ASSERT_EQ(out.size(), 2u);
    ASSERT_TRUE(out[0].extra().VMLShape);
    EXPECT_EQ(out[0].extra().VMLShape->TextBox, "Chart: " + std::string(80, 'x') + "\u2026");
    EXPECT_EQ(out[0].extra().VMLShape->WidthPt, 240);
    EXPECT_EQ(out[1].Text, "[Chart: " + text + "]");
    EXPECT_TRUE(out[1].Props.Italic);

    // The text stays stored under the same id, so this half shows that chart data wins over it:
    // one run, the chart inside the frame, and neither caption nor bracketed text.
    auto chart = std::make_shared<ChartData>();
    chart->Kind = "bar";
    doc.ChartsData["rIdC"] = chart;
    out.clear();
    appendDrawingRuns(d, &doc, {}, out);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_TRUE(out[0].extra().VMLShape->Chart);
    EXPECT_EQ(out[0].extra().VMLShape->Chart.get(), chart.get())
        << "the frame shares the stored model";
    EXPECT_EQ(out[0].extra().VMLShape->TextBox, "");
}

TEST(DrawingRuns, PreDrawnDiagramTakesTheDefaultSize) {
    Document doc;
    // The document holds both a drawn shape and a text for this diagram. The single run expected
    // below shows that the shape is used and the text is not added to it.
    auto group = std::make_shared<VMLShape>();
    group->Kind = "group";
    group->WidthPt = 5;
    doc.DiagramShapes["rIdD"] = group;
    doc.Diagrams["rIdD"] = "a \u2192 b";
    drawingInfo d;
    d.diagramID = "rIdD";
    std::vector<docx::Run> out;
    appendDrawingRuns(d, &doc, {}, out);
    ASSERT_EQ(out.size(), 1u);
    // The drawing has no extent set, and the shape's own width of 5 is not used either: the frame
    // gets the fixed 320 x 200.
    EXPECT_EQ(out[0].extra().VMLShape->WidthPt, 320);
    EXPECT_EQ(out[0].extra().VMLShape->HeightPt, 200);
    EXPECT_EQ(group->WidthPt, 5);  // the document's shape is copied, not changed
}

}  // namespace
}  // namespace tessaro::docx
