/*
 * Checks how XPath expressions are resolved, counted and summed over parsed custom XML parts,
 * largely through tables that pair an expression with the text and the found flag it must give.
 * Parts owns the documents and hands the queries a span of views over them, so it has to outlive
 * those queries. The expected values describe this resolver, which departs from standard XPath in
 * places, such as matching a path at any depth. Later tests turn to prefixes and store ids, very
 * deep input and the budget a part can carry.
 */
#include "docx/binding/xpath.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "docx/binding/xpath_syntax.h"

namespace tessaro::docx {
namespace {

// Custom XML parts parsed the way the package reader parses them, kept alive with their views.
class Parts {
public:
    // Rebuilds all the views after each new document, so views_ matches docs_ and ids_ index by
    // index. The order of the add() calls is the order in which the queries see the parts.
    Parts& add(const std::string& xml, std::string storeItemId = {}) {
        pugi::xml_document& doc = docs_.emplace_back();
        doc.load_string(xml.c_str());  // a part that is not well-formed keeps what was parsed
        ids_.push_back(std::move(storeItemId));
        views_.clear();
        for (std::size_t i = 0; i < docs_.size(); ++i) views_.push_back({docs_[i], ids_[i]});
        return *this;
    }
    // The span points into views_, which add() clears and refills, so a span taken earlier must
    // not be used after another add().
    std::span<const XPathPart> all() const { return views_; }

private:
    // A deque grows at its end without moving the elements it holds, so documents and ids keep
    // their addresses while parts are added.
    std::deque<pugi::xml_document> docs_;
    std::deque<std::string> ids_;
    std::vector<XPathPart> views_;
};

// The nested inv under deep repeats the path inv/items/item, so a path matched at any depth meets
// four items, not three. Of the outer items the first has blanks around its id, the second an
// empty kind and no id, the third a blank qty.
const char* const kInvoice = R"(<inv xmlns="urn:inv" xmlns:ext="urn:ext">
  <items>
    <item id=" a1 " kind="book"><qty>2</qty><price>1.5</price></item>
    <item kind=""><qty>3</qty><price>x</price></item>
    <item id="a3" kind="pen"><qty>  </qty><price>4</price></item>
  </items>
  <note>   </note>
  <mixed>first<br/>second</mixed>
  <commented><!-- c --> &amp;one<!-- c -->two</commented>
  <ext:flag ext:on="yes">true</ext:flag>
  <vals><v>1</v><v>2</v><v>x</v></vals>
  <deep><inv><items><item id="d1"><qty>9</qty></item></items></inv></deep>
</inv>)";

// Value and found flag are checked apart because neither implies the other: string(/missing) is
// found with an empty text, while number('abc')-like failures give NaN and are not found.
struct Case {
    const char* expr;
    const char* value;
    bool found;
};

// Where several nodes match, the first text that is not blank is the value, so items/item/qty
// gives 2. last() and positions below 1 do not narrow: item[last()]/qty is still the 2 of the
// first item, while item[position()=2] does pick the second.
TEST(XPath, ResolvesPathsPredicatesAndFunctions) {
    Parts parts;
    parts.add(kInvoice);
    // Some rows by numbers: count(item/@id) is 3 from a1, a3 and d1, and sum(vals/v) is 1 + 2 with
    // x left out. substring() rounds a start of 1.5 to 2 and raises a start of 0 to 1 without
    // shortening the length, so (0, 2) gives 12. translate('abc', 'ab', 'x') turns a into x and
    // drops b, which has no counterpart. Lengths count characters: the five bytes of the
    // string-length row are 3.
    const Case cases[] = {
        // Paths match as a suffix of the open elements, at any depth.
        {"/inv/items/item/qty", "2", true},
        {"items/item/qty", "2", true},
        {"/inv/items//item/qty", "2", true},
        {"/inv/items/item[2]/qty", "3", true},
        {"/inv/items/item[3]/qty", "", false},  // blank text is passed over
        {"/inv/items/item/@id", "a1", true},    // trimmed
        {"/inv/items/item[2]/@id", "", false},
        {"/@id", "a1", true},
        {"mixed", "first", true},
        {"commented", "&one", true},  // a comment ends a run of text
        {"note", "", false},
        {"ext:flag/@ext:on", "yes", true},
        {"flag[@w:on='yes']", "true", true},
        {"*", "", false},
        {"item/text()", "", false},
        {"  ", "", false},
        // Predicates.
        {"item[@kind='pen']/price", "4", true},
        {"item[@missing='']/qty", "2", true},
        {"item[contains(@kind,'oo')]/price", "1.5", true},
        {"item[contains(@kind,'')]/price", "1.5", true},
        {"item[starts-with(@kind,'p')]/@id", "a3", true},
        {"item[not(@kind='book')]/qty", "3", true},
        {"item[not(not(@kind='pen'))]/price", "4", true},
        {"item[position()=2]/price", "x", true},
        {"item[last()]/qty", "2", true},
        {"item[not(last())]/qty", "", false},
        {"item[0]/qty", "2", true},
        {"item[-1]/qty", "2", true},
        {"item[@kind='pen' and @id='a3']/price", "4", true},
        {"item[@kind='pen' AND @id='zz']/price", "", false},
        // Several conditions on one attribute, and conditions on an ancestor step, which the
        // walk decides once for all the ancestor's descendants.
        {"item[starts-with(@kind,'p') and @kind='pen' and not(contains(@kind,'x'))]/price", "4",
         true},
        {"item[@kind='pen' and not(@kind='pen')]/price", "", false},
        {"items[not(@x='y')]/item[@id='a3']/price", "4", true},
        {"inv[@xmlns='']/items/item/qty", "2", true},  // a declaration is no attribute
        {"items[@x='y']/item/price", "", false},
        {"item[qty='3']/price", "1.5", true},  // child comparisons never narrow
        // count, sum, not.
        {"count(/inv/items/item)", "4", true},
        {"COUNT(/inv/items/item)", "4", true},
        {"count(item/@id)", "3", true},
        {"count(/nothing)", "0", true},
        {"sum(vals/v)", "3", true},
        // Position k goes on the last step: price[k] under each item, so only price[1] exists.
        {"sum(/inv/items/item/price)", "1.5", true},
        {"sum(item/@missing)", "0", true},
        {"not(/missing)", "true", true},
        {"not(item/qty)", "false", true},
        {"not()", "true", true},
        {"boolean('FALSE')", "false", true},
        {"boolean(0)", "false", true},
        {"boolean(item/qty)", "true", true},
        // Numbers.
        {"number(/inv/items/item/price)", "1.5", true},
        {"number(/inv/items/item[2]/price)", "NaN", false},
        {"number('')", "NaN", false},
        {"number('0.1')", "0.1", true},
        {"number('1e-7')", "0.0000001", true},
        {"number('1e21')", "1000000000000000000000", true},
        {"number('-0')", "-0", true},
        {"number('-inf')", "-Inf", true},
        {"round('2.5')", "3", true},
        {"round('-2.5')", "-3", true},
        {"floor('abc')", "NaN", false},
        {"floor(-0.5)", "-1", true},
        {"ceiling(1.2)", "2", true},
        // Strings.
        {"string(/missing)", "", true},
        {"concat(item/@id, '-', \"x\")", "a1-x", true},
        {"string-length('h\xC3\xA9\xC3\xA9')", "3", true},
        {"normalize-space('  a   b ')", "a b", true},
        {"substring('12345', 2, 3)", "234", true},
        {"substring('12345', 0, 2)", "12", true},
        {"substring('12345', 1.5)", "2345", true},
        {"substring('abc', 4)", "", true},
        {"substring('abc')", "", false},
        {"substring('\xCE\xB1\xCE\xB2\xCE\xB3', 2, 1)", "\xCE\xB2", true},
        {"substring-before('a-b-c', '-')", "a", true},
        {"substring-after('a-b-c', '-')", "b-c", true},
        {"substring-after('abc', '')", "abc", true},
        {"substring-before('abc', 'x')", "", true},
        {"substring-before('abc')", "", false},
        {"translate('abc', 'ab', 'x')", "xc", true},
        {"translate('abc', 'ab')", "", false},
        {"local-name(/ns0:root/ns0:item[1])", "item", true},
        {"name(/ns0:root/ns0:item[1])", "ns0:item", true},
        {"name(a/@b)", "", true},
        {"concat(substring-before(item[@kind='pen']/@id, '3'), count(item))", "a4", true},
    };
    for (const Case& c : cases) {
        const XPathResult r = resolveXPath(parts.all(), c.expr);
        EXPECT_EQ(r.Value, c.value) << c.expr;
        EXPECT_EQ(r.Found, c.found) << c.expr;
    }
}

// As a double, 9223372036854775807 rounds up to 2^63, one past the largest int64; as a start it
// gives the whole text, just as 1e300 does. As a length beside start 3 it leaves c, which needs an
// end computed without overflow. NaN acts like 1 as a start but selects nothing as a length.
TEST(XPath, SubstringClampsHugeAndNaNArguments) {
    Parts parts;
    parts.add("<r/>");
    const Case cases[] = {
        {"substring('abc', 'NaN')", "abc", true},
        {"substring('abc', 1e300)", "abc", true},  // a start beyond 64 bits counts as 1
        {"substring('abc', -1e300)", "abc", true},
        {"substring('abc', 'inf')", "abc", true},
        {"substring('abc', 2, 1e300)", "bc", true},
        {"substring('abc', 2, -1e300)", "", true},
        {"substring('abc', 1, 'NaN')", "", true},
        {"substring('abc', 9223372036854775807, 9223372036854775807)", "abc", true},
        {"substring('abc', 3, 9223372036854775807)", "c", true},
    };
    for (const Case& c : cases) {
        const XPathResult r = resolveXPath(parts.all(), c.expr);
        EXPECT_EQ(r.Value, c.value) << c.expr;
        EXPECT_EQ(r.Found, c.found) << c.expr;
    }
}

// sum() finds all its terms in one walk where it can; the result must equal resolving the path
// with each position inserted, one by one.
TEST(XPath, SumEqualsResolvingEachPosition) {
    Parts parts;
    // The odd kind values are what a bracket inserted after an existing predicate compares
    // with, so those forms find something too.
    parts.add(kInvoice).add(R"(<other><items><item kind="pen'][1" id="7"><qty>10</qty></item>
        <item kind="pen')][2x" id="8"><qty>20</qty><qty>30</qty></item>
        <item kind="ax')][1 x')][3" id="9"><qty>1e2</qty></item></items>
        <vals><v t="a'][1">5</v><v t="a'][2">6</v><v t="a">1</v><v t="a">1</v></vals></other>)");
    // For vals/v[@t='a'] the count is 2, from the two v elements that hold 1. With [1] and [2]
    // inserted the comparison is with a'][1 and a'][2, which picks the 5 and the 6, so the
    // expected sum is 11 rather than 2.
    const char* const paths[] = {
        "/inv/items/item/qty",
        "item/qty",
        "items/item/@id",
        "item[@kind='pen']/price",
        "qty/",
        "item/qty[1]",
        "items/item[@kind='pen']/@id",
        "items/item[starts-with(@kind,'pen')]/@id",
        "items/item[contains(@kind,'x')]/@id",
        "item[not(@kind='x')]/@id",
        "vals/v[@t='a']",
        "v[@t='a' and @t='b']",
    };
    for (const char* path : paths) {
        // The count bounds the positions to try. A path that matches nothing, such as v[@t='a' and
        // @t='b'], skips the loop and expects 0.
        const std::int64_t n = countXPathMatches(parts.all(), path);
        double expected = 0;
        for (std::int64_t k = 1; k <= n; ++k) {
            // Positions are counted under each parent, so a k within the total count can still
            // find nothing: qty[2] exists only under the item that holds 20 and 30.
            const XPathResult r =
                resolveXPath(parts.all(), xpath::injectPositionalPredicate(path, k));
            // A text that is not a number, such as the price x or the id a1, adds nothing, and
            // neither does a position without a match.
            if (auto v = xpath::parseXPathNumber(xpath::trimSpace(r.Value)); r.Found && v) {
                expected += *v;
            }
        }
        const std::string expr = std::string("sum(") + path + ")";
        EXPECT_EQ(resolveXPath(parts.all(), expr).Value, formatXPathNumber(expected)) << path;
    }
}

// All three parts hold root/item, with the texts one, dflt and plain, so the value tells which
// part answered.
TEST(XPath, NamespacePrefixesAndStoreItemIds) {
    Parts parts;
    parts.add("<ns0:root xmlns:ns0='urn:a'><ns0:item>one</ns0:item><ns0:item>two</ns0:item>"
              "</ns0:root>",
              "{8B2A-FF01}")
        .add("<root xmlns='urn:d'><item>dflt</item><other>only-here</other></root>", "c3d4")
        .add("<root><item>plain</item></root>");
    struct NsCase {
        const char* storeId;
        const char* mappings;
        const char* expr;
        const char* value;
        bool found;
    };
    // A mapped prefix is compared by its URI, whatever prefix the part uses: p mapped to urn:a
    // finds the ns0 elements. With only q mapped, d:root goes by local name and lands on the first
    // part. A store id that matches confines the search to its part, so root/item[2] is not found
    // under c3d4 although the first part has a second item; an id that matches no part leaves them
    // all open.
    const NsCase cases[] = {
        {"", "xmlns:ns0='urn:a'", "/ns0:root[1]/ns0:item[2]", "two", true},
        {"", "", "/ns0:root[1]/ns0:item[2]", "two", true},
        {"", "xmlns:ns0='urn:b'", "/ns0:root[1]/ns0:item[2]", "", false},
        {"", "xmlns:p='urn:a'", "/p:root/p:item", "one", true},
        {"", "xmlns:d=\"urn:d\"", "/d:root/d:item", "dflt", true},
        {"", "xmlns:d='urn:zz'", "/d:root/d:item", "", false},
        {"", "xmlns:q='urn:zz'", "/d:root/d:item", "one", true},  // unmapped prefix: names only
        // The store item id picks one part, braces and letter case aside.
        {"{C3D4}", "", "/root/item", "dflt", true},
        {"8b2a-ff01", "", "item", "one", true},
        {"c3d4", "", "root/item[2]", "", false},  // no fallback to other parts
        {"{unknown}", "", "other", "only-here", true},
        {"", "", "root/item", "one", true},
    };
    for (const NsCase& c : cases) {
        const XPathResult r = resolveXPathInStoreWithPrefixes(
            parts.all(), c.storeId, c.expr, parsePrefixMappings(c.mappings));
        EXPECT_EQ(r.Value, c.value) << c.storeId << " " << c.mappings << " " << c.expr;
        EXPECT_EQ(r.Found, c.found) << c.storeId << " " << c.mappings << " " << c.expr;
    }
}

TEST(XPath, ParsesPrefixMappings) {
    struct MapCase {
        const char* text;
        XPathPrefixMap expected;
    };
    // The default namespace has no prefix to map and is left out. An unquoted value runs to the
    // next white space, the later of two declarations of one prefix wins, and a value whose quote
    // is not closed is dropped while the pairs before it stay. The word xmlns is matched by exact
    // case.
    const MapCase cases[] = {
        {" xmlns:ns0='urn:a' xmlns:ns1=\"urn:b c\" ", {{"ns0", "urn:a"}, {"ns1", "urn:b c"}}},
        {"xmlns='urn:default' xmlns:a=urn:x\txmlns:b='urn:y'", {{"a", "urn:x"}, {"b", "urn:y"}}},
        {"xmlns:a='urn:1' xmlns:a='urn:2'", {{"a", "urn:2"}}},
        {"xmlns:a='urn:1' xmlns:b='unterminated", {{"a", "urn:1"}}},
        {"XMLNS:a='urn:1'", {}},
        {"", {}},
    };
    for (const MapCase& c : cases) EXPECT_EQ(parsePrefixMappings(c.text), c.expected) << c.text;
}

TEST(XPath, CountsAcrossPartsAndStopsAtMalformedInput) {
    Parts parts;
    parts.add(kInvoice).add("<items><item id='m1'>1</item><item>2</item><item>3");  // unterminated
    // Four items of the invoice, the nested one included, plus three of the second part, whose
    // last item is cut off but still counts.
    EXPECT_EQ(countXPathMatches(parts.all(), "items/item"), 7);
    EXPECT_EQ(countXPathMatches(parts.all(), "items/item/@id"), 4);
    EXPECT_EQ(countXPathMatches(parts.all(), "/@id"), 0);  // no element step
    EXPECT_EQ(countXPathMatches(parts.all(), " "), 0);
    EXPECT_EQ(countXPathMatches(parts.all(), "count(item)"), 0);  // functions are not evaluated
    const XPathResult r = resolveXPath(parts.all(), "items/item[@id='m1']");
    EXPECT_EQ(r.Value, "1");
    EXPECT_TRUE(r.Found);
}

// The nesting is deep enough that one stack frame per level could exhaust the stack, both in
// walking the document and in reading the expression.
TEST(XPath, HostileExpressionsEndQuickly) {
    Parts parts;
    std::string deepXml;
    for (int i = 0; i < 5000; ++i) deepXml += "<a>";
    deepXml += "v";
    parts.add(deepXml);  // unterminated and deep: searched as far as it goes, without recursion
    EXPECT_EQ(resolveXPath(parts.all(), "a/a/a").Value, "v");

    std::string nested;
    for (int i = 0; i < 100000; ++i) nested += "not(";
    nested += "'x'";
    nested += std::string(100000, ')');
    const XPathResult r = resolveXPath(parts.all(), nested);
    EXPECT_TRUE(r.Found);

    std::string predicate = "a[";
    for (int i = 0; i < 100000; ++i) predicate += "not(";
    // A missing attribute compares equal to the empty string, so the innermost test holds for the
    // a elements, and 100000 negations leave it true.
    predicate += "@t=''" + std::string(100000, ')') + "]";
    EXPECT_EQ(resolveXPath(parts.all(), predicate).Value, "v");  // even count of not(): matches
}

// Every walk is charged to the parts' budget: a part's nodes, once more per condition, and its
// attributes once per step with attribute conditions. A query during which the budget runs out
// finds nothing, and so does every later one.
TEST(XPath, WalksAreChargedToTheBudget) {
    pugi::xml_document doc;
    // 8 nodes with the document, and 3 attributes.
    doc.load_string("<d><a x='1'>1</a><a x='2'>2</a><a x='3'>3</a></d>");
    struct ChargeCase {
        const char* name;
        std::uint64_t budget;
        const char* expr;
        bool count;  // countXPathMatches instead of resolveXPath
        const char* value;  // null: what the query finds without a budget
        bool exhausted;
    };
    // One walk costs 8, so /d/a passes with a budget of 8 and fails with 7. /d/a[@x='2'] costs 8 +
    // 8 + 3 = 19, which is why 18 runs out. Two conditions share the attribute pass and cost 8 + 2
    // * 8 + 3 = 27, and position()=2 costs 8 + 8 = 16.
    const ChargeCase cases[] = {
        {"one walk", 8, "/d/a", false, "1", false},
        {"one walk too many", 7, "/d/a", false, "", true},
        {"a condition on attributes walks again and reads them", 18, "/d/a[@x='2']", false, "",
         true},
        {"a condition paid", 19, "/d/a[@x='2']", false, "2", false},
        {"two conditions, one attribute pass", 27, "/d/a[@x='3' and not(@x='y')]", false, "3",
         false},
        {"a position condition reads no attribute", 16, "/d/a[position()=2]", false, "2", false},
        {"a sum walks per match", 30, "sum(/d/a[not(@x='y')])", false, "", true},
        {"a sum paid", 200, "sum(/d/a[not(@x='y')])", false, nullptr, false},
        {"a count", 8, "/d/a", true, "3", false},
        {"a count too many", 7, "/d/a", true, "0", true},
    };
    for (const ChargeCase& c : cases) {
        SCOPED_TRACE(c.name);
        XPathBudget budget{c.budget};
        // The node and attribute counts are given by hand and must match the document above, or
        // the costs in the table no longer hold. The free part has no budget and supplies the
        // answer where a row gives none.
        const XPathPart budgeted{doc, "", 8, &budget, 3}, free{doc, ""};
        const auto query = [&](const XPathPart& part) {
            const std::span<const XPathPart> parts(&part, 1);
            return c.count ? std::to_string(countXPathMatches(parts, c.expr))
                           : resolveXPath(parts, c.expr).Value;
        };
        const std::string got = query(budgeted);
        EXPECT_EQ(got, c.value ? std::string(c.value) : query(free));
        const std::span<const XPathPart> parts(&budgeted, 1);
        EXPECT_EQ(budget.Exhausted, c.exhausted);
        if (c.exhausted) {
            // Even this query, which needs a single walk, finds nothing once the budget is marked
            // exhausted.
            EXPECT_FALSE(resolveXPath(parts, "/d/a").Found);  // and later ones
        }
    }
}

}  // namespace
}  // namespace tessaro::docx
