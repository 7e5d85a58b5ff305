#include <string>

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"
#include "docx/story/borders.h"
#include "docx/story/decoders.h"

namespace tessaro::docx {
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
    EXPECT_EQ(b.Top.Style, "single");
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
    const struct {
        const char* edge;
        const char* art;
        double sz;
    } cases[] = {
        {R"(<w:top w:val="apples" w:sz="20"/>)", "apples", 20},
        {R"(<w:top w:val="hearts" w:art="stars" w:sz="10"/>)", "stars", 10},
        {R"(<w:top w:val="thinThickSmallGap" w:sz="24"/>)", "", 3},
        {R"(<w:top w:val="none" w:sz="8"/>)", "", 1},
        {R"(<w:top w:val="dashDotStroked" w:sz="8"/>)", "", 1},
        {R"(<w:top w:sz="8"/>)", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        const PageBorders b =
            pageBorders(std::string("<w:pgBorders>") + c.edge + "</w:pgBorders>");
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
        EXPECT_EQ(b.Top.Style, "double");  // the later edge replaces the earlier whole
    }
}

TEST(DecodeCellBorders, EdgesByNameWithStartAndEnd) {
    auto x = fragment(R"(<w:pBdr><w:top w:val="single" w:sz="8"/><w:start w:val="dashed"/>)"
                      R"(<w:end w:val="dotted" w:sz="x"/><w:between w:val="single"/></w:pBdr>)");
    CellBorders b;
    b.Bottom = {"double", 1, "", ""};
    decodeCellBorders(x->root(), b);
    EXPECT_EQ(b.Top.Sz, 1);
    EXPECT_EQ(b.Left.Style, "dashed");
    EXPECT_EQ(b.Right.Style, "dotted");
    EXPECT_EQ(b.Right.Sz, 0);
    EXPECT_EQ(b.Bottom.Style, "double");  // not named: kept
}

}  // namespace
}  // namespace tessaro::docx
