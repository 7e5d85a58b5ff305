/*
 * Feeds small XML fragments to ScanColor, which looks for a colour leaf in or under an element,
 * resolves it against a theme and applies its modifiers. The result is a string of six upper-case
 * characters, or an empty one when no colour is found. A separate test covers parsePercentMod,
 * which reads modifier values as fractions.
 */
#include "docx/drawing/colors.h"

#include <gtest/gtest.h>

#include "docx/reader_fixture.h"

namespace tessaro::docx {

using namespace tessaro::model;
namespace {

using readertest::fragment;

// accent2 has five digits, so it counts as unresolved. There is no bg1 or tx1 entry: these names
// must be looked up as lt1 and dk1.
const ThemeColors kTheme = {{"accent1", "4472C4"}, {"lt1", "ffffff"}, {"dk1", "000000"},
                            {"accent2", "ED7D3"}};

TEST(ScanColor, ResolvesEveryLeafKindAndModifier) {
    // Unknown preset names and srgbClr values of the wrong length are passed over and the search
    // goes on, unlike an unresolved scheme colour. Six characters are enough for srgbClr: zzzzzz
    // comes back in upper case, and modifiers leave it alone.
    struct Case {
        const char* xml;
        const char* want;
    } cases[] = {
        {"<a:solidFill><a:srgbClr val=\"#1f4e79\"/></a:solidFill>", "1F4E79"},
        {"<a:srgbClr val=\"00ff00\"/>", "00FF00"},  // the element itself is the leaf
        {"<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"75000\"/></a:schemeClr>"
         "</a:solidFill>",
         "2F5597"},
        {"<a:solidFill><a:schemeClr val=\"accent1\"><a:lumMod val=\"60000\"/>"
         "<a:lumOff val=\"40000\"/></a:schemeClr></a:solidFill>",
         "8FAADC"},
        {"<a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill>", "FFFFFF"},
        {"<a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>", "000000"},
        // An unresolved scheme colour ends the search, even before a usable sibling.
        {"<a:solidFill><a:schemeClr val=\"phClr\"/><a:srgbClr val=\"FF0000\"/></a:solidFill>",
         ""},
        {"<a:solidFill><a:schemeClr val=\"accent2\"/></a:solidFill>", ""},  // not six digits
        {"<a:solidFill><a:prstClr val=\"DarkGray\"/></a:solidFill>", "404040"},
        {"<a:solidFill><a:prstClr val=\"green\"/></a:solidFill>", "00FF00"},
        {"<a:solidFill><a:prstClr val=\"teal\"/><a:srgbClr val=\"123456\"/></a:solidFill>",
         "123456"},
        {"<a:solidFill><a:srgbClr val=\"12345\"/><a:srgbClr val=\"abcdef\"/></a:solidFill>",
         "ABCDEF"},
        {"<a:solidFill><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:solidFill>",
         "000000"},
        {"<a:solidFill><a:sysClr val=\"window\"/></a:solidFill>", "000000"},
        {"<a:solidFill><a:sysClr val=\"window\" lastClr=\"fffffe\"/></a:solidFill>", "FFFFFE"},
        {"<a:solidFill><a:srgbClr val=\"000000\"><a:tint val=\"40000\"/></a:srgbClr>"
         "</a:solidFill>",
         "666666"},
        {"<a:solidFill><a:srgbClr val=\"FFFFFF\"><a:shade val=\"50000\"/></a:srgbClr>"
         "</a:solidFill>",
         "808080"},
        // Tint before shade whatever the order written: (0 + 0.5) * 0.5 = 0.25.
        {"<a:srgbClr val=\"000000\"><a:shade val=\"50000\"/><a:tint val=\"50000\"/></a:srgbClr>",
         "404040"},
        {"<a:srgbClr val=\"336699\"><a:lumOff val=\"-25000\"/></a:srgbClr>", "336699"},
        {"<a:srgbClr val=\"336699\"><a:lumMod val=\"0\"/></a:srgbClr>", "336699"},
        {"<a:srgbClr val=\"abcdef\"><a:alpha val=\"50000\"/></a:srgbClr>", "ABCDEF"},
        {"<a:srgbClr val=\"808080\"><a:satMod val=\"200000\"/></a:srgbClr>", "808080"},
        {"<a:srgbClr val=\"FF0000\"><a:satMod val=\"50000\"/></a:srgbClr>", "BF4040"},
        {"<a:srgbClr val=\"zzzzzz\"><a:lumMod val=\"50000\"/></a:srgbClr>", "ZZZZZZ"},
        {"<a:srgbClr val=\"zzzzzz\"/>", "ZZZZZZ"},
        {"<a:solidFill/>", ""},
        {"<a:solidFill><a:scrgbClr r=\"0\" g=\"0\" b=\"0\"/></a:solidFill>", ""},
    };
    // Worked values: satMod of 50% takes pure red from saturation 1 to 0.5 at lightness 0.5, so
    // the channels become 0.75 and 0.25, BF4040. Tint of 40% on black gives 0 + 0.4, which is 102
    // or 66 in hex. A lumMod of 0 and a negative lumOff change nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        auto part = fragment(c.xml);
        EXPECT_EQ(ScanColor(part->root(), kTheme), c.want);
    }
}

TEST(ScanColor, WithoutThemeSchemeColoursAreEmpty) {
    auto part = fragment("<a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill>");
    // Without a theme a scheme colour is no colour; there is no default to fall back on.
    EXPECT_EQ(ScanColor(part->root(), {}), "");
}

// The unit is a thousandth of a percent, so 75000 / 100000 = 0.75. Text that is not wholly a
// number, such as 50%, reads as 0 and not as its leading digits.
TEST(ScanColor, ModifierValuesArePercentFractions) {
    EXPECT_DOUBLE_EQ(parsePercentMod("75000"), 0.75);
    EXPECT_DOUBLE_EQ(parsePercentMod("-25000"), -0.25);
    EXPECT_DOUBLE_EQ(parsePercentMod(""), 0);
    EXPECT_DOUBLE_EQ(parsePercentMod("NaN"), 0);
    EXPECT_DOUBLE_EQ(parsePercentMod("50%"), 0);
}

}  // namespace
}  // namespace tessaro::docx
