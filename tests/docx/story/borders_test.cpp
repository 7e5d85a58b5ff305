#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/borders.h"
#include "docx/story/decoders.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

PageBorders pageBorders(const std::string& xmlText) {
    auto x = fragment(xmlText);
    PageBorders b;
    decodePgBorders(x->root(), b);
    return b;
}

TEST(DecodePgBorders, EdgesWidthsAndDistances) {
    PageBorders b = pageBorders(
        R"(<w:pgBorders w:offsetFrom="text" w:display="firstPage">)"
        R"(<w:top w:val="single" w:sz="12" w:color="auto"/>)"
        R"(<w:left w:val="apples" w:art="apples" w:sz="20" w:space="-4"/>)"
        R"(<w:right w:val="x" w:art="apples" w:sz="51" w:space="abc"/>)"
        R"(<w:start w:val="double"/><w:end w:val="double"/></w:pgBorders>)");
    EXPECT_TRUE(b.OffsetFromText);
    EXPECT_EQ(b.Display, model::PageBorderDisplay::FirstPage);
    EXPECT_EQ(b.Top.Style, model::BorderStyle::Single);
    EXPECT_EQ(b.Top.Sz, 1.5);
    EXPECT_EQ(b.Top.Color, "auto");
    EXPECT_EQ(b.OffsetTopPt, 24);  // present without "space"
    EXPECT_EQ(b.Left.Sz, 20);      // art widths up to 50 are points
    EXPECT_EQ(b.OffsetLeftPt, -4);
    EXPECT_EQ(b.Right.Sz, 6.375);  // above 50 they are eighths again
    EXPECT_EQ(b.OffsetRightPt, 24);
    EXPECT_FALSE(b.Bottom.Has());  // "start" and "end" are no page edges
    EXPECT_EQ(b.OffsetBottomPt, 0);
}

// Word names a picture border in "val", where other edges name a line style; its width is
// then points like that of an "art" edge.
TEST(DecodePgBorders, ArtNamedInVal) {
    using enum model::BorderStyle;
    const struct {
        const char* edge;
        model::BorderStyle style;
        const char* art;
        double sz;
    } cases[] = {
        {R"(<w:top w:val="apples" w:sz="20"/>)", Other, "apples", 20},
        {R"(<w:top w:val="hearts" w:art="stars" w:sz="10"/>)", Other, "stars", 10},
        {R"(<w:top w:val="thinThickSmallGap" w:sz="24"/>)", ThinThickSmallGap, "", 3},
        {R"(<w:top w:val="none" w:sz="8"/>)", None, "", 1},
        {R"(<w:top w:val="dashDotStroked" w:sz="8"/>)", DashDotStroked, "", 1},
        {R"(<w:top w:val="inset" w:sz="8"/>)", Inset, "", 1},
        {R"(<w:top w:sz="8"/>)", Unset, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const PageBorders b =
            pageBorders(std::string("<w:pgBorders>") + c.edge + "</w:pgBorders>");
        EXPECT_EQ(b.Top.Style, c.style);
        EXPECT_EQ(b.Top.Art, c.art);
        EXPECT_EQ(b.Top.Sz, c.sz);
    }
}

TEST(DecodePgBorders, OffsetFromIsCaseSensitiveAndNoneIsAnEdge) {
    for (const char* from : {"page", "Text"}) {
        SCOPED_TRACE(from);
        PageBorders b = pageBorders(std::string(R"(<w:pgBorders w:offsetFrom=")") + from +
                                    R"("><w:bottom w:val="none"/><w:top w:val="single"/><w:top w:val="double"/></w:pgBorders>)");
        EXPECT_FALSE(b.OffsetFromText);
        EXPECT_TRUE(b.Bottom.Has());  // an explicit absence of a line
        // the later edge replaces the earlier whole
        EXPECT_EQ(b.Top.Style, model::BorderStyle::Double);
    }
}

TEST(DecodeCellBorders, EdgesByNameWithStartAndEnd) {
    auto x = fragment(R"(<w:pBdr><w:top w:val="single" w:sz="8"/><w:start w:val="dashed"/>)"
                      R"(<w:end w:val="dotted" w:sz="x"/><w:between w:val="single"/></w:pBdr>)");
    CellBorders b;
    b.Bottom = {model::BorderStyle::Double, 1, "", ""};
    decodeCellBorders(x->root(), b);
    EXPECT_EQ(b.Top.Sz, 1);
    EXPECT_EQ(b.Left.Style, model::BorderStyle::Dashed);
    EXPECT_EQ(b.Right.Style, model::BorderStyle::Dotted);
    EXPECT_EQ(b.Right.Sz, 0);
    EXPECT_EQ(b.Bottom.Style, model::BorderStyle::Double);  // not named: kept
}

// The line style names of paragraph, table and cell edges. An explicit absence ("nil",
// "none") stays apart from no style at all; a name that is no line style (names are
// case-sensitive) is still a given edge, drawn as a single line, and names no art here.
TEST(DecodeCellBorders, LineStyleNames) {
    using enum model::BorderStyle;
    const struct {
        const char* val;
        model::BorderStyle style;
    } cases[] = {
        {"single", Single}, {"double", Double},   {"dotted", Dotted},
        {"dashed", Dashed}, {"thick", Thick},     {"dotDotDash", DotDotDash},
        {"triple", Triple}, {"wave", Wave},       {"threeDEngrave", ThreeDEngrave},
        {"nil", Nil},       {"none", None},       {"", Unset},
        {"Single", Other},  {"apples", Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.val);
        auto x = fragment(std::string(R"(<w:tcBorders><w:top w:sz="4" w:val=")") + c.val +
                          R"("/></w:tcBorders>)");
        CellBorders b;
        decodeCellBorders(x->root(), b);
        EXPECT_EQ(b.Top.Style, c.style);
        EXPECT_TRUE(b.Top.Has());
        EXPECT_EQ(b.Top.Absent(), c.style == Nil || c.style == None);
        EXPECT_TRUE(b.Top.Art.empty());
    }
}

}  // namespace
}  // namespace tessaro::docx
