/*
 * Content controls tagged with conditions, repeats and XPath ids are checked from the single
 * helpers up to whole packages. A tag yields ids, the XPaths part turns an id into a path, the
 * frames of the enclosing repeats put an index into that path, and the data part supplies the
 * value or the number of matches. The first tests take these steps one at a time; the later ones
 * build packages over the same data and compare the body text or the number of table rows. The
 * last one uses a long repeat to reach the limit on queries.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "custom_xml_fixture.h"
#include "docx/binding/custom_xml.h"
#include "docx/binding/opendope.h"
#include "docx/reader_fixture.h"
#include "docx/story/decoders.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::addCustomXml;
using readertest::bodyTexts;
using readertest::fragment;
using readertest::openDopeXPaths;
using readertest::para;
using readertest::parseDocx;

TEST(OpenDoPE, TagKeysReplaceOnlyTheIdsTheyCarry) {
    struct Case {
        const char* tag;
        const char* ids;  // condition/repeat/xpath
    };
    // A key that is absent leaves its id alone, while "od:condition=" with nothing after it clears
    // the id. A key without an equals sign is ignored, names are matched by case, spaces around
    // keys and values are trimmed, and the last of two equal keys counts.
    const Case cases[] = {
        {"od:repeat=r1&od:xpath=x1", "c0/r1/x1"},
        {"plain text", "c0//"},
        {"OD:xpath=x1", "c0//"},
        {" od:condition = c2 &od:xpath=x1&od:xpath=x2", "c2//x2"},
        {"od:condition=", "//"},
        {"od:xpath", "c0//"},
        {"od:xpath=a=b", "c0//a=b"},
    };
    for (const Case& c : cases) {
        // The condition starts as "c0" so that an id left alone can be told from one that was
        // cleared.
        openDopeIDs ids{"c0", "", ""};
        parseOpenDoPETag(c.tag, ids);
        EXPECT_EQ(ids.conditionID + "/" + ids.repeatID + "/" + ids.xpathID, c.ids) << c.tag;
    }
}

TEST(OpenDoPE, RepeatFramesIndexTheirPrefix) {
    const std::vector<openDopeRepeatFrame> one = {{"/inv/items/item", 2}};
    // Frames run from the outer repeat to the inner one. The inner path is written without the
    // outer index, and still both must land: item[2] and line[3].
    const std::vector<openDopeRepeatFrame> two = {{"/inv/items/item", 2},
                                                  {"/inv/items/item/lines/line", 3}};
    // A frame with an empty path or an index of 0 changes nothing; XPath positions start at 1.
    const std::vector<openDopeRepeatFrame> skipped = {{"", 1}, {"/inv/items/item", 0}};
    struct Case {
        const std::vector<openDopeRepeatFrame>* frames;
        const char* xpath;
        const char* rewritten;
    };
    // The frame's path must end at a step boundary, so "itemCount" is not taken for "item". A step
    // that already has an index keeps it.
    const Case cases[] = {
        {&one, "/inv/items/item/qty", "/inv/items/item[2]/qty"},
        {&one, "/inv/items/item/@id", "/inv/items/item[2]/@id"},
        {&one, "/inv/items/item", "/inv/items/item[2]"},
        {&one, "/inv/items/item[1]/qty", "/inv/items/item[1]/qty"},
        {&one, "/inv/items/itemCount", "/inv/items/itemCount"},
        {&one, "", ""},
        {&two, "/inv/items/item/lines/line/qty", "/inv/items/item[2]/lines/line[3]/qty"},
        {&skipped, "/inv/items/item/qty", "/inv/items/item/qty"},
    };
    for (const Case& c : cases) EXPECT_EQ(applyRepeatContext(c.xpath, *c.frames), c.rewritten) << c.xpath;
}

TEST(OpenDoPE, XPathsPartMapsIdsInsideXPathsOnly) {
    // Elements and the id attribute are matched whatever their prefix. An id with two bindings
    // keeps the last, one without a binding gets no entry, and those before or after the xpaths
    // element are ignored.
    auto m = parseOpenDoPEXPaths(
        R"(<root><xpath id="out"><dataBinding xpath="/a"/></xpath>)"
        R"(<x:xpaths xmlns:x="http://opendope.org/xpaths"><x:xpath x:id="a1"><x:dataBinding xpath="/first"/>)"
        R"(<x:dataBinding xpath="/last"/></x:xpath><x:xpath id="noBinding"/><x:xpath id="a1b"><x:dataBinding xpath="/b"/></x:xpath>)"
        R"(</x:xpaths><xpath id="after"><dataBinding xpath="/c"/></xpath></root>)");
    const std::map<std::string, std::string> expected = {{"a1", "/last"}, {"a1b", "/b"}};
    EXPECT_EQ(m, expected);
    EXPECT_TRUE(parseOpenDoPEXPaths("<xpath id='a'><dataBinding xpath='/a'/></xpath>").empty());
    // A part cut short keeps the entries before the fault.
    auto cut = parseOpenDoPEXPaths(
        R"(<xpaths><xpath id="a"><dataBinding xpath="/a"/></xpath><xpath id="b"><dataBinding xpath="/b"/>)");
    // The binding of "b" was read, but its xpath element never closes, so no entry is made.
    EXPECT_EQ(cut, (std::map<std::string, std::string>{{"a", "/a"}}));
}

const char* const kData =
    R"(<inv><flag>No</flag><yes>yes</yes><f>f</f><off>off</off><spaced>  FALSE </spaced><zero>0</zero>)"
    R"(<empty/><items><item><name>A</name></item><item><name>B</name></item>)"
    R"(<item><name>C</name></item></items><total>12</total></inv>)";

// Each name maps to the element of the same name in the data. "none" maps to a path that matches
// nothing, which is a different case from an id with no mapping at all.
Document documentWithData() {
    Document doc;
    doc.CustomXMLRoots.push_back({"customXml/item1.xml", kData, ""});
    for (const char* name : {"flag", "yes", "f", "off", "spaced", "zero", "empty", "total"})
        doc.OpenDoPEXPaths[name] = std::string("/inv/") + name;
    doc.OpenDoPEXPaths["items"] = "/inv/items/item";
    doc.OpenDoPEXPaths["none"] = "/inv/nothing";
    return doc;
}

TEST(OpenDoPE, ConditionsAndRepeatCounts) {
    const Document doc = documentWithData();
    struct Case {
        const char* id;
        bool condition;
        std::int64_t count;
    };
    // A condition is false for "No", for "FALSE" after trimming and whatever its case, for "0",
    // for empty text and when nothing is found. Other words hold, even "f" and "off". The count is
    // the number of matching elements and does not depend on their text, so "flag" is false but
    // still counts 1.
    const Case cases[] = {
        {"flag", false, 1},  {"spaced", false, 1}, {"zero", false, 1}, {"empty", false, 1},
        {"yes", true, 1},    {"f", true, 1},       {"off", true, 1},   {"items", false, 3},
        {"none", false, 0},  {"unmapped", false, 0}, {"", false, 0},
    };
    customXMLStore store(doc.CustomXMLRoots);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(resolveOpenDoPECondition(doc, store, c.id), c.condition);
        EXPECT_EQ(resolveOpenDoPERepeatCountInContext(doc, store, c.id, {}), c.count);
    }
}

// The tag is put into the attribute as it stands, so a caller joining two keys would have to write
// the ampersand as an XML entity.
std::string tagged(const std::string& tag, const std::string& content) {
    return R"(<w:sdt><w:sdtPr><w:tag w:val=")" + tag + R"("/></w:sdtPr><w:sdtContent>)" + content +
           "</w:sdtContent></w:sdt>";
}

// The word "stale" marks content that was not replaced, so finding it in a result means that the
// binding had no effect.
std::string inlineBound(const std::string& xpathId) {
    return R"(<w:sdt><w:sdtPr><w:tag w:val="od:xpath=)" + xpathId +
           R"("/></w:sdtPr><w:sdtContent><w:r><w:t>stale</w:t></w:r></w:sdtContent></w:sdt>)";
}

// The bindings in the XPaths part name the store id "{X}", which neither part here has, so values
// must be found without a matching id.
test::DocxBuilder dopePackage(const std::string& body) {
    auto b = test::DocxBuilder::withBody(body);
    addCustomXml(b, 1, kData, "{D1}");
    addCustomXml(b, 2,
                 openDopeXPaths({{"show", "/inv/yes"},
                                 {"hide", "/inv/flag"},
                                 {"items", "/inv/items/item"},
                                 {"name", "/inv/items/item/name"},
                                 {"total", "/inv/total"}}),
                 "{D2}");
    return b;
}

TEST(OpenDoPE, ConditionsRepeatsAndBindingsTakeEffect) {
    struct Case {
        const char* name;
        std::string body;
        const char* blocks;
    };
    // The trailing "end" paragraph shows that removing a control leaves what follows it in place.
    // In the repeat, the path for "name" is indexed anew for each copy, item[1] to item[3], which
    // gives A, B and C. The inner condition is false in every copy, so only "y" remains, three
    // times.
    const Case cases[] = {
        {"false condition removes content", tagged("od:condition=hide", para("gone")) + para("end"), "end"},
        {"true condition keeps it", tagged("od:condition=show", para("kept")), "kept"},
        {"bound value replaces stale content", tagged("od:xpath=total", para("stale")), "12"},
        {"inline bound value", "<w:p><w:r><w:t>Total: </w:t></w:r>" + inlineBound("total") + "</w:p>",
         "Total: 12"},
        {"repeat copies its content with each copy's value",
         tagged("od:repeat=items", "<w:p>" + inlineBound("name") + "</w:p>"), "A|B|C"},
        {"repeat of an unknown id shows nothing", tagged("od:repeat=nope", para("x")) + para("end"), "end"},
        {"condition inside a repeat", tagged("od:repeat=items", tagged("od:condition=hide", para("x")) + para("y")),
         "y|y|y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = parseDocx(dopePackage(c.body));
        EXPECT_EQ(bodyTexts(doc->Body), c.blocks);
    }
}

TEST(OpenDoPE, RowRepeatCopiesARowPerMatch) {
    // The paragraph is of no interest: the package is parsed for its data and its XPath map, which
    // the context reaches through a plain pointer. The document must therefore outlive the
    // context.
    auto doc = parseDocx(dopePackage(para("x")));
    parseDocContext ctx;
    ctx.doc = doc.get();
    struct Case {
        const char* name;
        std::string sdt;
        std::size_t rows;
    };
    // In the nested repeat the outer one makes 3 copies, and in each the inner path is already
    // indexed to a single item, so the rows number 3 * 1 * 2 = 6 and not 18. A false condition
    // keeps its row here, unlike the block content in the test above.
    const Case cases[] = {
        {"repeat", tagged("od:repeat=items", "<w:tr/>"), 3},
        {"inner repeat is indexed by the outer copy",
         tagged("od:repeat=items", tagged("od:repeat=items", "<w:tr/><w:tr/>")), 6},
        {"false condition still shows rows", tagged("od:condition=hide", "<w:tr/>"), 1},
        {"unknown repeat shows nothing", tagged("od:repeat=nope", "<w:tr/>"), 0},
        {"rows around nested control", "<w:sdt><w:sdtContent><w:tr/>" + tagged("", "<w:tr/>") +
                                           "<w:tr/></w:sdtContent></w:sdt>", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = fragment(c.sdt);
        EXPECT_EQ(decodeSdtRowsInTable(part->root(), ctx).size(), c.rows);
        // The same context serves all the cases, so a frame left behind by one would put an index
        // into the paths of the next.
        EXPECT_TRUE(ctx.repeatFrames.empty());
    }
}

}  // namespace
}  // namespace tessaro::docx

namespace tessaro::docx {
namespace {

// Every copy of a repeat resolves its bound value by walking the data again; past the
// document's query budget the remaining copies keep their own content instead of walking on.
TEST(OpenDoPE, BoundValuesInLongRepeatsStopAtTheQueryBudget) {
    // The data is long on purpose: finding the name for a late copy means walking past thousands
    // of items, so the cost grows with the square of the length.
    std::string data = "<inv><items>";
    for (int i = 0; i < 6000; ++i)
        data += "<item><name>n" + std::to_string(i) + "</name><pad>xxxxxxxxxxxxxxxxxxxx</pad></item>";
    data += "</items></inv>";
    auto b = test::DocxBuilder::withBody(
        tagged("od:repeat=items", "<w:p>" + inlineBound("name") + "</w:p>"));
    addCustomXml(b, 1, data);
    addCustomXml(b, 2, openDopeXPaths({{"items", "/inv/items/item"}, {"name", "/inv/items/item/name"}}));
    auto doc = parseDocx(b);
    // The budget limits the bound values, not the copies, so all 6000 paragraphs must be there. It
    // also guards the indexing below.
    ASSERT_EQ(doc->Body.size(), 6000u);
    auto text = [&](std::size_t i) { return std::get<Paragraph>(*doc->Body[i]).Runs.at(0).Text; };
    // The early copies have their values and the very last one keeps its own text. The exact copy
    // at which the budget runs out is left open.
    EXPECT_EQ(text(0), "n0");
    EXPECT_EQ(text(500), "n500");
    EXPECT_EQ(text(5999), "stale");
}

}  // namespace
}  // namespace tessaro::docx
