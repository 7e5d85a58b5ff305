#include "platform/xml/xml.h"

#include <gtest/gtest.h>

#include "platform/base/error.h"
#include "platform/base/limits.h"

namespace tessaro::xml {
namespace {

TEST(XmlPart, KeepsWhatParsedBeforeAnError) {
    Part part("<w:root xmlns:w=\"u\"><w:a w:val=\"1\"/><w:b>text</w:b><w:c>");
    EXPECT_FALSE(part.ok());
    EXPECT_EQ(part.error().rfind("xml: ", 0), 0u) << part.error();
    EXPECT_THROW(part.throwIfError(), Error);
    ASSERT_TRUE(is(part.root(), "root"));
    EXPECT_EQ(attrValue(child(part.root(), "a"), "val"), "1");
    EXPECT_STREQ(child(part.root(), "b").child_value(), "text");

    EXPECT_FALSE(Part("").ok());
    EXPECT_FALSE(Part("   ").ok());
    Part good("<?xml version=\"1.0\"?><r><t xml:space=\"preserve\"> </t></r>");
    EXPECT_TRUE(good.ok());
    EXPECT_NO_THROW(good.throwIfError());
    // White space alone in an element is character data, not indentation.
    EXPECT_STREQ(child(good.root(), "t").child_value(), " ");
}

// A part's text and its tree are bounded: past either the part carries an error (keeping the
// tree parsed so far), however dense the markup.
TEST(XmlPart, BoundsItsTextAndItsTree) {
    std::string dense = "<r>";
    for (int i = 0; i < 100'000; ++i) dense += "<a/>";
    dense += "</r>";
    const std::uint64_t kTree = 1 << 20;  // far less than 100,000 elements need
    Part over(dense, {}, kTree);
    EXPECT_EQ(over.error(), "xml: part too large: its tree needs more than 1 MiB");
    EXPECT_TRUE(is(over.root(), "r"));  // what was parsed stays
    EXPECT_TRUE(Part(dense, {}, 64 << 20).ok());

    // A part's text alone: a part one byte over the cap is not parsed.
    std::string large(limits::kMaxXmlPartBytes + 1, ' ');
    large.replace(0, 3, "<r>");
    Part tooLong(std::move(large));
    EXPECT_EQ(tooLong.error(), "xml: part larger than 128 MiB");
    EXPECT_FALSE(tooLong.root());

    // Every part has a budget of its own: parts that each fit all parse.
    std::string some = "<r>";
    for (int i = 0; i < 2'000; ++i) some += "<a/>";
    some += "</r>";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Part(some, {}, kTree).ok()) << i;
}

TEST(XmlPart, CutsElementsNestedBeyondTheLimit) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<e>";
        s += "x";
        for (int i = 0; i < depth; ++i) s += "</e>";
        return s;
    };
    EXPECT_TRUE(Part(nested(limits::kMaxXmlDepth)).ok());
    EXPECT_FALSE(Part(nested(limits::kMaxXmlDepth + 1)).ok());

    // Deep enough that any recursion over the cut elements would overflow the stack.
    Part deep(nested(1000000));
    EXPECT_FALSE(deep.ok());
    EXPECT_NE(deep.error().find("nested deeper than"), std::string::npos);
    int depth = 0;
    for (pugi::xml_node n = deep.root(); n; n = n.first_child()) ++depth;
    EXPECT_EQ(depth, limits::kMaxXmlDepth);
}

// `inner` inside `opens` nested <e> elements.
std::string chain(int opens, const std::string& inner) {
    std::string s;
    for (int i = 0; i < opens; ++i) s += "<e>";
    s += inner;
    for (int i = 0; i < opens; ++i) s += "</e>";
    return s;
}

// Inside the elements a reader names, what lies past the depth limit becomes its text where
// it stood, and the part parses whole; elsewhere it is still cut with an error.
TEST(XmlPart, KeepsTheTextOfDeepElementsInsideNamedOnes) {
    const std::string_view keep[] = {"eq"};
    std::string deepest = "p<e>q</e>r<e>s" + chain(10000, "t") + "</e>u";
    // root, m:eq, then e elements down to the limit.
    const int toLimit = limits::kMaxXmlDepth - 2;
    Part kept("<root><m:eq xmlns:m=\"u\">a" + chain(toLimit, deepest) + "b</m:eq><after/></root>",
              DeepContent{.keepText = keep, .drop = {}});
    EXPECT_TRUE(kept.ok()) << kept.error();
    EXPECT_EQ(kept.deepKeptAsText(), 1u);
    EXPECT_EQ(kept.deepDropped(), 0u);
    pugi::xml_node n = child(kept.root(), "eq");
    EXPECT_STREQ(n.first_child().value(), "a");
    EXPECT_STREQ(n.last_child().value(), "b");
    int depth = 2;
    while (child(n, "e")) {
        n = child(n, "e");
        ++depth;
    }
    EXPECT_EQ(depth, limits::kMaxXmlDepth);
    EXPECT_EQ(subtreeText(n), "pqrstu");
    EXPECT_TRUE(child(kept.root(), "after"));

    // The same depth outside a named element is cut, and is an error.
    Part cut("<root><eq/>" + chain(toLimit + 1, deepest) + "</root>",
             DeepContent{.keepText = keep, .drop = {}});
    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(subtreeText(cut.root()), "pru");  // only the text at the limit stays
}

// Inside an element named to be dropped, what lies past the depth limit removes the innermost
// such element whole, and the walk goes on after it: the part parses, with the content around
// it, and says how many it removed. The innermost named element decides between keeping text
// and dropping.
TEST(XmlPart, DropsTheInnermostNamedElementAroundDeepContent) {
    const std::string_view keep[] = {"eq"};
    const std::string_view drop[] = {"pic"};
    const DeepContent deep{.keepText = keep, .drop = drop};
    const int limit = limits::kMaxXmlDepth;
    struct Case {
        const char* what;
        std::string xml;
        const char* text;  // the text of the part once parsed
        std::size_t dropped, kept;
    } cases[] = {
        {"one deep drawing, the last child of its parent",
         "<root>a<p><pic>" + chain(limit, "x") + "</pic></p>b</root>", "ab", 1, 0},
        {"between siblings that stay",
         "<root><p>a<pic>" + chain(limit, "x") + "</pic>b<pic>c</pic></p>d</root>", "abcd", 1, 0},
        {"the inner one of nested drawings",
         "<root><pic>a" + chain(20, "<pic>" + chain(limit, "x") + "</pic>") + "b</pic></root>",
         "ab", 1, 0},
        {"two deep drawings", "<root><pic>" + chain(limit, "x") + "</pic>a<pic>" +
                                  chain(limit, "y") + "</pic></root>", "a", 2, 0},
        {"an equation inside a drawing keeps its text",
         "<root><pic><eq>" + chain(limit, "x") + "</eq></pic></root>", "x", 0, 1},
        {"a shallow drawing stays", "<root><pic>" + chain(20, "x") + "</pic></root>", "x", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Part p(c.xml, deep);
        EXPECT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(subtreeText(p.root()), c.text);
        EXPECT_EQ(p.deepDropped(), c.dropped);
        EXPECT_EQ(p.deepKeptAsText(), c.kept);
    }

    // Outside a named element the cut is still an error.
    Part cut("<root><pic/>" + chain(limit, "x") + "</root>", deep);
    EXPECT_FALSE(cut.ok());
    EXPECT_EQ(cut.deepDropped(), 0u);
}

TEST(XmlValues, OnOffReadings) {
    Part p("<r a='' b='1' c='on' d='On' e='true' f='True' g='0' h='off' i='TRUE' j='false'/>");
    struct Case {
        const char* name;
        bool onOff, onlyTrue, notFalse;
    } cases[] = {
        {"absent", true, false, true}, {"a", true, false, true},  {"b", true, true, true},
        {"c", true, false, true},      {"d", true, false, true},  {"e", true, true, true},
        {"f", true, false, true},      {"g", false, false, false}, {"h", false, false, true},
        {"i", false, false, true},     {"j", false, false, false},
    };
    for (const auto& c : cases) {
        pugi::xml_attribute a = attr(p.root(), c.name);
        EXPECT_EQ(onOff(a), c.onOff) << c.name;
        EXPECT_EQ(onlyTrue(a), c.onlyTrue) << c.name;
        EXPECT_EQ(notFalse(a), c.notFalse) << c.name;
    }
}

TEST(XmlValues, NumbersThatDoNotParseGiveNothing) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> i;
        std::optional<double> f;
    } cases[] = {
        {"12", 12, 12.0},       {"-7", -7, -7.0},     {"+5", 5, 5.0},
        {"1.5", {}, 1.5},       {"2e3", {}, 2000.0},  {"", {}, {}},
        {"12pt", {}, {}},       {" 3", {}, {}},       {"99999999999999999999", {}, 1e20},
        {"nan", {}, {}},        {"inf", {}, {}},      {"++1", {}, {}},
        {"NaN", {}, {}},        {"-Infinity", {}, {}}, {"1e400", {}, {}},
        {"1e300", {}, 1e300},   {"-4.9e-324", {}, -4.9e-324},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseInt(c.text), c.i) << c.text;
        EXPECT_EQ(parseFloat(c.text), c.f) << c.text;
    }
}

TEST(XmlWalk, VisitsInDocumentOrderByLocalName) {
    Part p("<w:r xmlns:w='u'><w:a>1<w:b/>2</w:a><c><![CDATA[3]]></c></w:r>");
    struct Trace {
        std::string out;
        void start(pugi::xml_node n) { out += "<" + std::string(localName(n)) + ">"; }
        void end(pugi::xml_node n) { out += "</" + std::string(localName(n)) + ">"; }
        void text(std::string_view t) { out += t; }
    } trace;
    walk(p.document(), trace);
    EXPECT_EQ(trace.out, "<r><a>1<b></b>2</a><c>3</c></r>");
    EXPECT_EQ(children(p.root(), "a").size(), 1u);
    EXPECT_EQ(localName("w:p"), "p");
    EXPECT_EQ(localName("p"), "p");
    EXPECT_EQ(localName("a:b:p"), "p");
    EXPECT_EQ(localName("w:"), "");
    EXPECT_EQ(localName(""), "");
}

// Names are matched by what follows their last colon, without building the local name first.
TEST(XmlNames, LocalNamesMatchAfterTheLastColon) {
    struct Case {
        const char* qualified;
        const char* local;
        bool match;
    } cases[] = {
        {"w:val", "val", true},     {"val", "val", true},        {"w14:val", "val", true},
        {"a:b:val", "val", true},   {"w:val:x", "val", false},   {"w:value", "val", false},
        {"w:va", "val", false},     {"wval", "val", false},      {"w:", "", true},
        {"w:val", "w:val", false},  {"val", "", false},          {":val", "val", true},
        {"", "", true},             {"w:v", "v", true},          {"ww:w", "w", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasLocalName(c.qualified, c.local), c.match) << c.qualified << " " << c.local;
    }
}

TEST(XmlNames, SeveralAttributesInOnePassGiveWhatOneLookupEachGives) {
    Part p("<w:e xmlns:w='u' xmlns:w14='v' w:name='n' w14:val='second' w:val='first' "
           "qFormat='1' w:empty=''/>");
    auto [name, val, q, empty, absent] = attrs(p.root(), "name", "val", "qFormat", "empty", "absent");
    EXPECT_STREQ(name.value(), "n");
    EXPECT_STREQ(val.value(), "second");  // the first attribute of that local name
    EXPECT_EQ(val, attr(p.root(), "val"));
    EXPECT_STREQ(q.value(), "1");
    EXPECT_TRUE(empty);
    EXPECT_STREQ(empty.value(), "");
    EXPECT_FALSE(absent);
    auto [again, same] = attrs(p.root(), "val", "val");
    EXPECT_EQ(again, same);
}

TEST(XmlNames, SeveralChildrenInOnePassGiveWhatOneLookupEachGives) {
    Part p("<w:s xmlns:w='u' xmlns:x='v'>text<w:name w:val='1'/><x:name w:val='2'/><!-- c -->"
           "<w:rPr/><w:pPr/><w:rPr w:val='late'/></w:s>");
    auto [name, rPr, pPr, absent] = firstChildren(p.root(), "name", "rPr", "pPr", "absent");
    EXPECT_EQ(name, child(p.root(), "name"));
    EXPECT_EQ(attrValue(name, "val"), "1");
    EXPECT_EQ(rPr, child(p.root(), "rPr"));
    EXPECT_EQ(attrValue(rPr, "val"), "");
    EXPECT_TRUE(pPr);
    EXPECT_FALSE(absent);
}

}  // namespace
}  // namespace tessaro::xml
