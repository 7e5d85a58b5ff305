#include "render/text/colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace tessaro::render {

// Found by argument-dependent lookup, so failures print the channels.
void PrintTo(const Rgb& c, std::ostream* os) {
    *os << "(" << int(c.R) << ", " << int(c.G) << ", " << int(c.B) << ")";
}

namespace {

TEST(Colours, ParseHexColor) {
    struct Case {
        const char* text;
        Rgb want;
    } cases[] = {
        {"1F497D", {31, 73, 125}},
        {"#1F497D", {31, 73, 125}},
        {"1f497d", {31, 73, 125}},
        {"FFZZ00", {255, 0, 0}},  // a bad pair spoils only its own channel
        {"G0FF0F", {0, 255, 15}},
        {"##1F497D", {0, 0, 0}},
        {"1F497", {0, 0, 0}},
        {"1F497D00", {0, 0, 0}},
        {"auto", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"#", {0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHexColor(c.text), c.want) << c.text;
}

TEST(Colours, RgbHslRoundTrip) {
    struct Case {
        Rgb rgb;
        double h, s, l;
    } cases[] = {
        {{255, 0, 0}, 0, 1, 0.5},
        {{0, 255, 0}, 1.0 / 3, 1, 0.5},
        {{0, 0, 255}, 2.0 / 3, 1, 0.5},
        {{128, 128, 128}, 0, 0, 128 / 255.0},
        {{255, 0, 128}, 0.9163398692810457, 1, 0.5},  // red is max and g < b: hue wraps by 6
        {{0, 0, 0}, 0, 0, 0},
        {{255, 255, 255}, 0, 0, 1},
        {{68, 114, 196}, 0.6067708333333334, 0.5203252032520325, 0.5176470588235295},
    };
    for (const auto& c : cases) {
        Hsl hsl = rgbToHSL(c.rgb);
        EXPECT_NEAR(hsl.H, c.h, 1e-12);
        EXPECT_NEAR(hsl.S, c.s, 1e-12);
        EXPECT_NEAR(hsl.L, c.l, 1e-12);
        EXPECT_EQ(hslToRGB(c.h, c.s, c.l), c.rgb);
    }
    EXPECT_EQ(hslToRGB(0, 0, 0.5), (Rgb{128, 128, 128}));
    // Out-of-range input is clamped, never undefined.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(hslToRGB(0, 0, 2), (Rgb{255, 255, 255}));
    EXPECT_EQ(hslToRGB(0, 0, nan), (Rgb{0, 0, 0}));
    EXPECT_EQ(hslToRGB(nan, nan, nan), (Rgb{0, 0, 0}));
    EXPECT_EQ(hslToRGB(0.5, 1, -3), (Rgb{0, 0, 0}));
}

TEST(Colours, ApplyColorMods) {
    struct Case {
        const char* text;
        double lumMod, lumOff;
        const char* want;
    } cases[] = {
        {"4472C4", 0, 0, "4472C4"},
        {"auto", 0, 0, "auto"},                // both zero: unchanged, whatever it is
        {"4472c4", 1, 0, "4472C4"},            // factor 1 changes nothing but the case
        {"4472C4", 0.75, 0, "2F5597"},         // three quarters of the lightness
        {"4472C4", 0, 0.6, "B4C7E7"},          // 60 % of the way to white
        {"4472C4", 0, -0.5, "203864"},         // half way to black
        {"4472C4", 191 / 255.0, 0, "2F5496"},  // w:themeShade="BF"
        {"FFFFFF", 0.5, 0, "808080"},
        {"000000", 0, 0.5, "808080"},
        {"808080", 3, 0, "FFFFFF"},  // lightness clamped to 1
        {"auto", 0.5, 0, "000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applyColorMods(c.text, c.lumMod, c.lumOff), c.want)
            << c.text << " " << c.lumMod << " " << c.lumOff;
    }
}

TEST(Colours, HighlightAndRunBackground) {
    EXPECT_EQ(highlightRGB("yellow"), (Rgb{255, 255, 0}));
    EXPECT_EQ(highlightRGB("darkYellow"), (Rgb{128, 128, 0}));
    EXPECT_EQ(highlightRGB("lightGray"), (Rgb{192, 192, 192}));
    EXPECT_EQ(highlightRGB("Yellow"), std::nullopt);
    EXPECT_EQ(highlightRGB("none"), std::nullopt);
    EXPECT_EQ(highlightRGB(""), std::nullopt);

    struct Case {
        const char* highlight;
        const char* shading;
        std::optional<Rgb> want;
    } cases[] = {
        {"yellow", "D9D9D9", Rgb{255, 255, 0}},
        {"", "D9D9D9", Rgb{217, 217, 217}},
        {"Yellow", "D9D9D9", Rgb{217, 217, 217}},  // unknown name falls through to shading
        {"black", "", Rgb{0, 0, 0}},
        {"", "nonsense", Rgb{0, 0, 0}},  // unreadable shading is still a black box
        {"purple", "", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runBackgroundRGB(c.highlight, c.shading), c.want)
            << c.highlight << "/" << c.shading;
    }
}

TEST(Colours, RunTextColorFromThemeSlots) {
    const ThemeColors theme = {{"accent1", "4472C4"}, {"dk1", "000000"}, {"hlink", "0563C1"},
                               {"empty", ""}};
    struct Case {
        const char* color;
        const char* themeColor;
        double lumMod, lumOff;
        Rgb want;
    } cases[] = {
        {"FF0000", "accent1", 0, 0, {255, 0, 0}},      // the explicit colour wins
        {"", "accent1", 0, 0, {0x44, 0x72, 0xC4}},
        {"", "accent1", 0.75, 0, {0x2F, 0x55, 0x97}},
        {"", "accent1", 0, 0.6, {0xB4, 0xC7, 0xE7}},
        {"", "hlink", 0, 0, {0x05, 0x63, 0xC1}},
        {"", "text1", 0, 0, {0, 0, 0}},  // not a slot name: black
        {"", "Accent1", 0, 0, {0, 0, 0}},  // looked up exactly as written
        {"", "empty", 0.5, 0, {0, 0, 0}},
        {"", "", 0, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runTextColor(c.color, c.themeColor, c.lumMod, c.lumOff, theme), c.want)
            << c.color << "/" << c.themeColor;
    }
}

// Text without a colour of its own takes whichever of black and white stands out more on the
// fill behind it; a colour of its own (or its theme's) stays.
TEST(Colours, AutomaticTextColourOnAFill) {
    const ThemeColors theme = {{"accent1", "4472C4"}};
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    struct Case {
        const char* color;
        const char* themeColor;
        std::optional<Rgb> fill;
        Rgb want;
    } cases[] = {
        {"", "", Rgb{0, 0, 0}, white},
        {"", "", Rgb{0x1F, 0x38, 0x64}, white},
        {"", "", Rgb{0x44, 0x72, 0xC4}, white},
        {"", "", Rgb{0xC0, 0, 0}, white},
        {"", "", Rgb{0x75, 0x75, 0x75}, white},
        {"", "", Rgb{0x76, 0x76, 0x76}, black},
        {"", "", Rgb{0xFF, 0, 0}, black},
        {"", "", Rgb{0, 0xB0, 0x50}, black},
        {"", "", Rgb{0xFF, 0xFF, 0}, black},
        {"", "", Rgb{0xFF, 0xFF, 0xFF}, black},
        {"", "", std::nullopt, black},
        {"FF0000", "", Rgb{0, 0, 0}, {255, 0, 0}},
        {"", "accent1", Rgb{0, 0, 0}, {0x44, 0x72, 0xC4}},
        {"", "unknown", Rgb{0, 0, 0}, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.fill));
        EXPECT_EQ(runTextColor(c.color, c.themeColor, 0, 0, theme, c.fill), c.want);
    }
}

}  // namespace
}  // namespace tessaro::render
