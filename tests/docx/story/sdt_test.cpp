/*
 * Checks what a content control shows once the reader has resolved it. Most tests wrap properties
 * and content into a w:sdt, parse a whole document from it and compare the flattened text of the
 * body's blocks, joined by "|". Content is usually the word "stale", so a result tells at once
 * whether it was kept or replaced by a text made from the properties, a bound value or a
 * placeholder. Tests of bindings add a custom XML part to the package before parsing. Date
 * formatting and picture lookup are called directly, and the last two tests measure how far
 * repeating sections grow against the repeat budget.
 */
#include <string>

#include <gtest/gtest.h>

#include "docx/binding/custom_xml_fixture.h"
#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"
#include "docx/story/sdt_props.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::addCustomXml;
using readertest::bodyTexts;
using readertest::describe;
using readertest::para;
using readertest::paragraphAt;
using readertest::parseBody;
using readertest::parseDocx;

// Joins strings without escaping, so both arguments must be well-formed markup. It serves
// run-level controls too if the content is runs instead of paragraphs. The w:sdtPr is written even
// when empty, which is why a case without properties has to spell out its own XML.
std::string blockSdt(const std::string& sdtPr, const std::string& content) {
    return "<w:sdt><w:sdtPr>" + sdtPr + "</w:sdtPr><w:sdtContent>" + content +
           "</w:sdtContent></w:sdt>";
}

TEST(ContentControl, SyntheticTextReplacesContent) {
    struct Case {
        const char* name;
        const char* sdtPr;
        const char* shown;
        // The default lets most cases leave the member out. List controls set it because text in
        // their content would win over the last value and the first item.
        bool emptyContent = false;  // an empty paragraph instead of "stale"
    };
    // A w14:checked without a value counts as ticked, while "True" with a capital does not. The
    // ticked character is read as a hexadecimal code: 2714 gives that character, zz cannot be read
    // and leaves the default box, and 7FFFFFFF lies above the last code point 10FFFF and becomes
    // U+FFFD. A last value is looked up among the item values, so N shows "No", and one that
    // matches no item is shown as written. An item without display text shows its value.
    const Case cases[] = {
        {"plain text control shows its content", "<w:text/>", "stale"},
        {"checkbox ticked without a value", "<w14:checkbox><w14:checked/></w14:checkbox>", "\u2612"},
        {"checkbox True is not ticked", R"(<w14:checkbox><w14:checked w14:val="True"/></w14:checkbox>)", "\u2610"},
        {"checkbox 0", R"(<w14:checkbox><w14:checked w14:val="0"/></w14:checkbox>)", "\u2610"},
        {"own ticked character",
         R"(<w14:checkbox><w14:checked w14:val="1"/><w14:checkedState w14:val="2714"/></w14:checkbox>)", "\u2714"},
        {"unreadable state keeps the default box",
         R"(<w14:checkbox><w14:checked/><w14:checkedState w14:val="zz"/></w14:checkbox>)", "\u2612"},
        {"state beyond Unicode", R"(<w14:checkbox><w14:checked/><w14:checkedState w14:val="7FFFFFFF"/></w14:checkbox>)",
         "\uFFFD"},
        {"drop-down last value maps to its display text",
         R"(<w:dropDownList w:lastValue="N"><w:listItem w:displayText="Yes" w:value="Y"/><w:listItem w:displayText="No" w:value="N"/></w:dropDownList>)",
         "No", true},
        {"drop-down unknown last value",
         R"(<w:dropDownList w:lastValue="Maybe"><w:listItem w:displayText="Yes" w:value="Y"/></w:dropDownList>)", "Maybe",
         true},
        {"combo box without last value shows the first item",
         R"(<w:comboBox><w:listItem w:value="Y"/><w:listItem w:displayText="No"/></w:comboBox>)", "Y", true},
        {"drop-down without items shows content", "<w:dropDownList/>", "", true},
        {"date in its format", R"(<w:date w:fullDate="2024-03-05T00:00:00Z"><w:dateFormat w:val="d/M/yyyy"/></w:date>)",
         "5/3/2024"},
        {"date without a full date shows content", R"(<w:date><w:dateFormat w:val="d/M/yyyy"/></w:date>)", "stale"},
        {"first type element wins", R"(<w:text/><w14:checkbox><w14:checked/></w14:checkbox>)", "stale"},
        {"picture default text", R"(<w:picture/><w:text w:default="No picture"/>)", "No picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(blockSdt(c.sdtPr, c.emptyContent ? "<w:p/>" : para("stale")));
        EXPECT_EQ(bodyTexts(doc->Body), c.shown);
    }
}

// A combo box or drop-down list shows the item its content holds, at block and run level;
// its last value or first item stands in only for a content without text.
TEST(ContentControl, ListControlsShowTheChosenContent) {
    // Display texts and values differ, so a result of "2" in place of "Two" would reveal that the
    // value was shown without being looked up.
    const std::string items =
        R"(<w:listItem w:displayText="One" w:value="1"/><w:listItem w:displayText="Two" w:value="2"/>)"
        R"(<w:listItem w:displayText="Three" w:value="3"/>)";
    struct Case {
        const char* name;
        std::string sdtPr;
        std::string content;  // of a block control; a run-level control holds its runs
        const char* shown;
    };
    // The second case sets a last value of 1, which would show "One" if it were preferred over the
    // content "Three". Typed text that matches no item is kept as it is. The last two cases hold
    // no text, one through an empty paragraph and one through an empty run, so the fallbacks come
    // into play: value 2 gives "Two", and without a last value the first item gives "One".
    const Case cases[] = {
        {"combo box holding its second item", "<w:comboBox>" + items + "</w:comboBox>", para("Two"),
         "Two"},
        {"drop-down holding its third item, last value stale",
         R"(<w:dropDownList w:lastValue="1">)" + items + "</w:dropDownList>", para("Three"), "Three"},
        {"combo box holding typed text", "<w:comboBox>" + items + "</w:comboBox>",
         para("Typed in"), "Typed in"},
        {"empty content: the last value's item",
         R"(<w:dropDownList w:lastValue="2">)" + items + "</w:dropDownList>", "<w:p/>", "Two"},
        {"empty runs: the first item", "<w:comboBox>" + items + "</w:comboBox>",
         "<w:p><w:r><w:t></w:t></w:r></w:p>", "One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(blockSdt(c.sdtPr, c.content));
        EXPECT_EQ(bodyTexts(doc->Body), c.shown);
        // The same control among the runs of a paragraph.
        const std::size_t runsAt = c.content.find("<w:r>");
        // Takes everything from the first w:r up to the closing tag of the paragraph, since a
        // paragraph may not stand inside a run-level control. The case with <w:p/> has no run and
        // gives an empty content.
        const std::string runs =
            runsAt == std::string::npos
                ? std::string()
                : c.content.substr(runsAt, c.content.rfind("</w:p>") - runsAt);
        // The text before the control shows that its value is placed among the neighbouring runs
        // and does not replace the paragraph. The space after "Pick:" needs xml:space to survive.
        auto inline_ = parseBody("<w:p><w:r><w:t xml:space=\"preserve\">Pick: </w:t></w:r>" +
                                 blockSdt(c.sdtPr, runs) + "</w:p>");
        EXPECT_EQ(bodyTexts(inline_->Body), std::string("Pick: ") + c.shown);
    }
}

TEST(ContentControl, FormatsDates) {
    struct Case {
        const char* fullDate;
        const char* format;
        const char* shown;
    };
    // The date part before the T is split at its dashes and the tokens of the format are filled in
    // from the left. MMMM is no token of its own but MM twice, so March gives "0303". An empty
    // format returns the plain date. A date without dashes or with a fourth part is returned as
    // written, whatever the format asks for.
    const Case cases[] = {
        {"2024-03-05T00:00:00Z", "d/M/yyyy", "5/3/2024"},
        {"2024-03-05T00:00:00Z", "dd.MM.yy", "05.03.24"},
        {"2024-03-05T00:00:00Z", "", "2024-03-05"},
        {"2024-03-05T00:00:00Z", "MMMM d, yyyy", "0303 5, 2024"},
        {"20240305", "d/M/yyyy", "20240305"},
        {"2024-03-05-01", "d/M/yyyy", "2024-03-05-01"},
        {"", "d/M/yyyy", ""},
        {"T-1-2", "yy d", "yy 2"},  // a leading T is part of the year, too short for yy
        {"dMy-1-2", "yyyy/d", "dMy/2"},  // what a token becomes is not read as tokens again
        {"1234567890-1-2", "yyyy yyyy", "1234567890-1-2"},  // longer than a year: as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatSdtDate(c.fullDate, c.format), c.shown) << c.fullDate << " " << c.format;
}

TEST(ContentControl, BlockControlsResolveToBlocks) {
    struct Case {
        const char* name;
        std::string body;
        const char* blocks;
    };
    // Nested controls leave no trace of their levels: their blocks join the surrounding ones in
    // order, giving "a|b|c". Where a control yields nothing, the paragraph "after" shows that
    // reading went on behind it and that no empty block was left in its place.
    const Case cases[] = {
        {"content decoded in place", blockSdt("<w:alias w:val=\"x\"/>", para("a") + para("b")), "a|b"},
        {"nested controls", blockSdt("", para("a") + blockSdt("", para("b"))) + para("c"), "a|b|c"},
        {"no properties", "<w:sdt><w:sdtContent>" + para("a") + "</w:sdtContent></w:sdt>", "a"},
        {"no content", "<w:sdt><w:sdtPr><w:text/></w:sdtPr></w:sdt>" + para("after"), "after"},
        {"condition id the document does not map hides content",
         blockSdt(R"(<w:tag w:val="od:condition=c1"/>)", para("a")) + para("after"), "after"},
        {"other elements among the content are skipped",
         blockSdt("", R"(<w:bookmarkStart w:id="1" w:name="x"/>)" + para("a")), "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseBody(c.body);
        EXPECT_EQ(bodyTexts(doc->Body), c.blocks);
    }
}

TEST(ContentControl, StandInParagraphTakesOnlyDocumentDefaults) {
    // The content is centred and bold so that formatting leaking from it would be seen. The
    // checkbox has no w14:checked element, which counts as not ticked.
    auto doc = parseBody(blockSdt("<w14:checkbox/>",
                                  R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>)"
                                  R"(<w:t>x</w:t></w:r></w:p>)"));
    const Paragraph& p = paragraphAt(*doc, 0);
    // An ASSERT, since p.Runs[0] is read below and needs the run to be there.
    ASSERT_EQ(describe(p.Runs), "'\u2610'");
    EXPECT_EQ(p.Alignment, Alignment::Left);
    EXPECT_FALSE(p.Runs[0].Props.Bold);
}

TEST(ContentControl, PlaceholderShowsGlossaryText) {
    // A building block is found by the w:name in its w:docPartPr. The one defined here is PH1, so
    // PH2 in the last case finds nothing.
    const std::string glossary =
        R"(<w:glossaryDocument xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
        R"(<w:docParts><w:docPart><w:docPartPr><w:name w:val="PH1"/></w:docPartPr><w:docPartBody>)"
        R"(<w:p><w:r><w:t>Click here</w:t></w:r></w:p></w:docPartBody></w:docPart></w:docParts>)"
        R"(</w:glossaryDocument>)";
    struct Case {
        const char* name;
        const char* sdtPr;
        const char* shown;
    };
    // Two things are needed for the glossary text to appear: the w:showingPlcHdr flag and a
    // building block name that the glossary knows. If either is missing the control's own content
    // is shown. The order of the properties does not matter, and a type element such as w:text
    // after them changes nothing.
    const Case cases[] = {
        {"showing placeholder", R"(<w:placeholder><w:docPart w:val="PH1"/></w:placeholder><w:showingPlcHdr/>)",
         "Click here"},
        {"properties after the placeholder count",
         R"(<w:showingPlcHdr/><w:placeholder><w:docPart w:val="PH1"/></w:placeholder><w:text/>)", "Click here"},
        {"not showing it", R"(<w:placeholder><w:docPart w:val="PH1"/></w:placeholder>)", "content"},
        {"unknown building block", R"(<w:placeholder><w:docPart w:val="PH2"/></w:placeholder><w:showingPlcHdr/>)",
         "content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The glossary is a part of its own beside the main document, so these cases need a
        // package built with that part and cannot use parseBody.
        auto doc = parseDocx(test::DocxBuilder::withBody(blockSdt(c.sdtPr, para("content")))
                                 .part("word/glossary/document.xml", glossary));
        EXPECT_EQ(bodyTexts(doc->Body), c.shown);
    }
}

// The elements are in a default namespace, which the bindings reach either through the ns0 prefix
// or with no prefix at all. The three items give paths that match one node or several, and the
// photo names a file, not a relationship.
const char* const kData = R"(<inv xmlns="urn:inv"><customer>Ada</customer><items>)"
                          R"(<item id="i1"><qty>3</qty></item><item id="i2"><qty>4</qty></item>)"
                          R"(<item id="i3"><qty>5</qty></item></items><photo>image1.png</photo></inv>)";

// The path goes unescaped into an attribute in double quotes, so it must not contain any itself.
// The default store id is the one under which these tests add their data part.
std::string binding(const std::string& xpath, const std::string& store = "{ABC}") {
    return R"(<w:dataBinding w:prefixMappings="xmlns:ns0='urn:inv'" w:xpath=")" + xpath +
           R"(" w:storeItemID=")" + store + R"("/>)";
}

TEST(ContentControl, BoundControlsShowTheirValue) {
    struct Case {
        const char* name;
        std::string body;
        const char* blocks;
    };
    // Paths without a prefix, such as /inv/customer, still match the elements in the urn:inv
    // namespace, which strict XPath 1.0 would not allow. An item index counts from 1, so
    // item[2]/@id gives "i2". The order of precedence shows in the date case: the binding would
    // give "Ada", but the date's own text "2024" wins. A repeating section copies its content once
    // per matched node: /inv/items/item matches three and gives three rows, /inv/items matches one
    // and gives one.
    const Case cases[] = {
        {"bound block control replaces stale content",
         blockSdt(binding("/ns0:inv[1]/ns0:customer[1]"), para("stale")), "Ada"},
        {"binding that resolves nothing shows content", blockSdt(binding("/inv/nobody"), para("stale")), "stale"},
        {"attribute binding", blockSdt(binding("/inv/items/item[2]/@id"), para("stale")), "i2"},
        {"store item id naming no part searches all parts",
         blockSdt(binding("/inv/customer", "{0000}"), para("stale")), "Ada"},
        {"synthetic text comes before the bound value",
         blockSdt(binding("/inv/customer") +
                      R"(<w:date w:fullDate="2024-03-05"><w:dateFormat w:val="yyyy"/></w:date>)",
                  para("stale")),
         "2024"},
        {"inline bound control in the paragraph's formatting",
         R"(<w:p><w:r><w:t>Dear </w:t></w:r><w:sdt><w:sdtPr>)" + binding("/inv/customer") +
             R"(</w:sdtPr><w:sdtContent><w:r><w:rPr><w:b/></w:rPr><w:t>stale</w:t></w:r>)"
             R"(</w:sdtContent></w:sdt></w:p>)",
         "Dear Ada"},
        {"bound picture control without a loaded picture shows content",
         blockSdt(binding("/inv/photo") + "<w:picture/>", para("stale")), "stale"},
        {"repeating section copies its content per match",
         blockSdt("<w15:repeatingSection xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"/>" +
                      binding("/inv/items/item"),
                  para("row")),
         "row|row|row"},
        {"repeating section over one match is shown once",
         blockSdt("<w15:repeatingSection xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"/>" +
                      binding("/inv/items"),
                  para("row")),
         "row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = test::DocxBuilder::withBody(c.body);
        // The data part gets the id {ABC}, so most bindings name it directly, and the case with
        // {0000} has to find it by searching.
        auto doc = parseDocx(addCustomXml(b, 1, kData, "{ABC}"));
        EXPECT_EQ(bodyTexts(doc->Body), c.blocks);
    }
}

// A 1 x 1 grey PNG.
const char kPng[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00"
    "\x00\x01\x08\x00\x00\x00\x00\x3a\x7e\x9b\x55\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\x60"
    "\x00\x00\x00\x02\x00\x01\x48\xaf\xa4\x71\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";

TEST(ContentControl, BoundPictureControlShowsTheNamedPicture) {
    const std::string pictureControl = "<w:sdtPr>" + binding("/inv/photo") + "<w:picture/></w:sdtPr>";
    // The same control as a block and among the runs of a paragraph. Both must give the picture.
    const std::string cases[] = {
        "<w:sdt>" + pictureControl + "<w:sdtContent>" + para("stale") + "</w:sdtContent></w:sdt>",
        "<w:p><w:sdt>" + pictureControl + "<w:sdtContent><w:r><w:t>stale</w:t></w:r></w:sdtContent></w:sdt></w:p>",
    };
    for (const std::string& body : cases) {
        // The length is passed explicitly because the picture contains zero bytes, at which a
        // plain C string would end. The - 1 leaves out the terminating zero that the literal adds.
        auto b = test::DocxBuilder::withBody(body)
                     .part("word/media/image1.png", std::string(kPng, sizeof kPng - 1))
                     .rel("rIdImg", test::relType("image"), "media/image1.png");
        auto doc = parseDocx(addCustomXml(b, 1, kData, "{ABC}"));
        // Checked first so that a picture that failed to load is not mistaken for a binding that
        // failed to find it.
        ASSERT_EQ(doc->Images.count("rIdImg"), 1u) << "the picture did not load";
        // The data says "image1.png" and the relationship's target is "media/image1.png", so the
        // control has to match by file name and then show the picture under its relationship id.
        EXPECT_EQ(bodyTexts(doc->Body), "[img:rIdImg]") << body;
    }
}

TEST(ContentControl, BoundInlineRunKeepsBaseFormattingNotContents) {
    // The replaced content is bold and the paragraph is not. The bound value stands in for the
    // content's runs and takes the formatting around the control, so the bold goes away together
    // with "stale".
    auto b = test::DocxBuilder::withBody(
        R"(<w:p><w:sdt><w:sdtPr>)" + binding("/inv/customer") +
        R"(</w:sdtPr><w:sdtContent><w:r><w:rPr><w:b/></w:rPr><w:t>stale</w:t></w:r>)"
        R"(</w:sdtContent></w:sdt></w:p>)");
    auto doc = parseDocx(addCustomXml(b, 1, kData, "{ABC}"));
    const auto& runs = paragraphAt(*doc, 0).Runs;
    ASSERT_EQ(describe(runs), "'Ada'");
    EXPECT_FALSE(runs[0].Props.Bold);
}

TEST(ContentControl, InlineContentIsDecodedWithoutRevisionStamp) {
    // The control and the plain run are both inside the same w:ins. The plain run is marked as
    // inserted, while the run that comes through the control has no revision mark.
    auto doc = parseBody(
        R"(<w:p><w:ins w:author="Ann"><w:sdt><w:sdtContent><w:r><w:t>in</w:t></w:r></w:sdtContent></w:sdt>)"
        R"(<w:r><w:t>ins</w:t></w:r></w:ins></w:p>)");
    const auto& runs = paragraphAt(*doc, 0).Runs;
    ASSERT_EQ(describe(runs), "'in' 'ins'");
    EXPECT_EQ(runs[0].extra().RevisionType, model::RevisionKind::None);
    EXPECT_EQ(runs[1].extra().RevisionType, model::RevisionKind::Ins);
}

TEST(ContentControl, PictureLookupByIdTargetOrFileName) {
    Document doc;
    // What counts as loaded is that the id has an entry in Images, so a null picture is enough
    // here. rId8 has a target but no entry, and that is why "image2.png" gives an empty result
    // below.
    doc.Images["rId7"] = nullptr;
    doc.RelTargets["rId7"] = "media/image1.png";
    doc.RelTargets["rId8"] = "media/image2.png";  // not loaded
    // The three forms, the id itself, the full target and the bare file name, all lead to the same
    // id. An empty reference matches nothing.
    EXPECT_EQ(lookupImageByRefOrName(doc, "rId7"), "rId7");
    EXPECT_EQ(lookupImageByRefOrName(doc, "media/image1.png"), "rId7");
    EXPECT_EQ(lookupImageByRefOrName(doc, "image1.png"), "rId7");
    EXPECT_EQ(lookupImageByRefOrName(doc, "image2.png"), "");
    EXPECT_EQ(lookupImageByRefOrName(doc, ""), "");
}

// Nested repeating sections multiply; the document stops growing at its repeat budget
// instead of decoding every copy.
TEST(ContentControl, NestedRepeatsStopAtTheBudget) {
    // 1100 matches on both levels would mean 1,210,000 inner copies, far more work than the few
    // lines of markup suggest.
    std::string data = "<d>";
    for (int i = 0; i < 1100; ++i) data += "<a/>";
    data += "</d>";
    const std::string rs =
        "<w15:repeatingSection xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"/>";
    // The inner control has no content, so its copies add no blocks to the body yet still use up
    // budget. Without a charge for empty copies the nesting could run through all of them.
    std::string inner = blockSdt(rs + R"(<w:dataBinding w:xpath="/d/a"/>)", "");
    std::string outer = blockSdt(rs + R"(<w:dataBinding w:xpath="/d/a"/>)", inner + para("x"));
    auto b = test::DocxBuilder::withBody(outer);
    auto doc = parseDocx(addCustomXml(b, 1, data));
    // Each outer copy spends 1100 elements on empty inner copies (one each) and about ten on
    // its own content, so about one outer copy per 1110 elements of the budget is made.
    const double fit = static_cast<double>(limits::kMaxRepeatElements) / 1110;
    // Each outer copy leaves one paragraph "x", so the body's size is the number of outer copies
    // made. The margin of a tenth allows for the estimate of what a copy costs. The bounds hold as
    // long as the budget stays below about 1100 x 1110 = 1,221,000 elements; with a much larger
    // one all 1100 copies would fit, and the data would have to grow too.
    EXPECT_GT(static_cast<double>(doc->Body.size()), 0.9 * fit);
    EXPECT_LT(static_cast<double>(doc->Body.size()), 1.1 * fit);
}

// The text a copy repeats counts too: a few elements around a long text copy it only as
// often as the budget allows for that much text.
TEST(ContentControl, RepeatedTextCountsAgainstTheBudget) {
    // 2000 matches must be more than the budget can pay for, otherwise the size would stop at 2000
    // for lack of data and say nothing about the budget. At 1024 elements a copy they would cost
    // about 2,048,000.
    std::string data = "<d>";
    for (int i = 0; i < 2000; ++i) data += "<a/>";
    data += "</d>";
    // 65536 bytes in a single run: counted by elements alone a copy would be almost free, so a
    // limit reached here comes from the text.
    const std::string text(64 * 1024, 'x');
    const std::string rs =
        "<w15:repeatingSection xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"/>";
    auto b = test::DocxBuilder::withBody(
        blockSdt(rs + R"(<w:dataBinding w:xpath="/d/a"/>)", para(text)));
    correctionNotes notes;
    auto doc = parseDocx(addCustomXml(b, 1, data), &notes);
    // The whole list is compared, so the note must appear exactly once, however many copies were
    // left out.
    EXPECT_EQ(notes.lines(),
              std::vector<std::string>{"repeated content past the repeat budget not copied"});
    // A copy: 1024 elements of text and a handful of its own.
    const double fit = static_cast<double>(limits::kMaxRepeatElements) /
                       (static_cast<double>(text.size()) / limits::kRepeatTextBytesPerElement);
    // The estimate counts the text and leaves out the few elements around it, so the real number
    // of copies falls slightly below it. The lower bound leaves room for that.
    EXPECT_GT(static_cast<double>(doc->Body.size()), 0.9 * fit);
    EXPECT_LT(static_cast<double>(doc->Body.size()), 1.1 * fit);
}

}  // namespace
}  // namespace tessaro::docx
