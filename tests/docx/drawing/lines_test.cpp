/*
 * Checks how a drawing's outline element is read into a colour, a dash, a cap, a compound name and
 * two end marks. Each test wraps an XML snippet with `fragment`, passes the root to
 * parseLinePropsExt or parseCustomDashStops and compares the fields. End marks take one more step:
 * endMarkText turns the three raw strings into the model's LineEnd and prints that, so an expected
 * text shows the value after defaults were applied.
 */
#include "docx/drawing/lines.h"

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// An end mark as "type|w=..|len=..", the sizes only when given.
std::string endMarkText(std::string_view type, std::string_view w, std::string_view len) {
    const model::LineEnd e = lineEnd(type, w, len);
    // A mark without a type counts as not given even when sizes are present, which is why w="lg"
    // len="lg" alone is expected as empty text.
    if (!e.Given()) return {};
    std::string out(model::xmlName(e.Type));
    if (e.Width != model::LineEndSize::NotGiven) out.append("|w=").append(model::xmlName(e.Width));
    if (e.Length != model::LineEndSize::NotGiven)
        out.append("|len=").append(model::xmlName(e.Length));
    return out;
}

TEST(LineProperties, ChildrenInAnyOrderGiveTheSameLine) {
    const char* children[] = {
        "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>", "<a:prstDash val=\"dash\"/>",
        "<a:headEnd type=\"triangle\" w=\"med\"/>", "<a:tailEnd type=\"arrow\" len=\"lg\"/>"};
    for (int order = 0; order < 2; ++order) {
        std::string inner;
        // The second pass appends 3, 2, 1, 0, so the end marks come first and the fill last.
        for (int i = 0; i < 4; ++i) inner += children[order == 0 ? i : 3 - i];
        auto part = fragment("<a:ln w=\"12700\" cap=\"rnd\" cmpd=\"dbl\">" + inner + "</a:ln>");
        lineInfo li = parseLinePropsExt(part->root(), {});
        EXPECT_EQ(li.color, "FF0000");
        EXPECT_EQ(li.dash, "dash");
        EXPECT_EQ(li.cap, "rnd");
        EXPECT_EQ(li.compound, "dbl");
        EXPECT_EQ(endMarkText(li.headType, li.headW, li.headLen), "triangle|w=med");
        EXPECT_EQ(endMarkText(li.tailType, li.tailW, li.tailLen), "arrow|len=lg");
    }
}

TEST(LineProperties, DashesEndMarksAndMissingColours) {
    struct Case {
        const char* name;
        const char* inner;
        const char* color;
        const char* dash;
        // Counts the stops that were read, even where a preset name ends up in `dash`: a custom
        // dash followed by sysDot still leaves 1 stop.
        std::size_t stops;
        const char* head;
    } cases[] = {
        {"custom dash",
         "<a:custDash><a:ds d=\"400000\" sp=\"300000\"/><a:ds d=\"x\"/></a:custDash>", "",
         "custDash", 2, ""},
        {"empty custom dash", "<a:custDash/>", "", "", 0, ""},
        {"preset after custom replaces",
         "<a:custDash><a:ds d=\"1\" sp=\"1\"/></a:custDash><a:prstDash val=\"sysDot\"/>", "",
         "sysDot", 1, ""},
        {"custom after preset keeps preset",
         "<a:prstDash val=\"lgDash\"/><a:custDash><a:ds d=\"1\" sp=\"1\"/></a:custDash>", "",
         "lgDash", 1, ""},
        {"end without type", "<a:headEnd w=\"lg\" len=\"lg\"/>", "", "", 0, ""},
        {"second end mark merges",
         "<a:headEnd type=\"oval\" w=\"sm\"/><a:headEnd len=\"lg\"/>", "", "", 0,
         "oval|w=sm|len=lg"},
        {"names not known: a triangle of middle size", "<a:headEnd type=\"hook\" w=\"xl\"/>", "",
         "", 0, "triangle|w=med"},
        {"no fill leaves no colour", "<a:noFill/>", "", "", 0, ""},
        {"first solid fill wins, at any depth",
         "<a:extLst><a:ext><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:ext>"
         "</a:extLst><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill>",
         "00FF00", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto part = fragment(std::string("<a:ln>") + c.inner + "</a:ln>");
        lineInfo li = parseLinePropsExt(part->root(), {});
        EXPECT_EQ(li.color, c.color);
        EXPECT_EQ(li.dash, c.dash);
        EXPECT_EQ(li.customDash.size(), c.stops);
        // When headEnd occurs twice, the second adds its attributes to the first: type and w from
        // one, len from the other, giving oval|w=sm|len=lg.
        EXPECT_EQ(endMarkText(li.headType, li.headW, li.headLen), c.head);
    }
}

TEST(LineProperties, CustomDashStopsAsWritten) {
    auto part =
        fragment("<a:custDash><a:ds d=\"400000\" sp=\"-3\"/><a:ds sp=\"1.5\"/></a:custDash>");
    // The root here is the custDash element itself, without an a:ln around it.
    auto stops = parseCustomDashStops(part->root());
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].DashThousandths, 400000);
    // A negative space is kept with its sign and is not raised to zero.
    EXPECT_EQ(stops[0].SpaceThousandths, -3);
    EXPECT_EQ(stops[1].DashThousandths, 0);
    // The second stop has no d, and its sp of "1.5" is not a whole number; both read as 0 and the
    // stop stays in the list.
    EXPECT_EQ(stops[1].SpaceThousandths, 0);
}

}  // namespace
}  // namespace tessaro::docx
