#include "model/colours.h"

#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace tessaro::model {
namespace {

TEST(Colours, AppliesDrawingModifiersInFixedOrder) {
    struct Case {
        const char* color;
        ColorMods mods;
        const char* want;
    } cases[] = {
        // The colours Office offers for the theme's accent 1 (4472C4): "darker 25 %" and
        // "lighter 40 %", "lighter 60 %", "lighter 80 %".
        {"4472C4", {.lumMod = 0.75}, "2F5597"},
        {"4472C4", {.lumMod = 0.6, .lumOff = 0.4}, "8FAADC"},
        {"4472C4", {.lumMod = 0.4, .lumOff = 0.6}, "B4C7E7"},
        {"4472C4", {.lumMod = 0.2, .lumOff = 0.8}, "DAE3F3"},
        {"00FF00", {.lumOff = 0.1}, "33FF33"},  // lightness 0.5 + 0.1
        {"00FF00", {.lumMod = 0.5}, "008000"},
        {"000000", {.tint = 0.4}, "666666"},   // each channel 40 % of the way to white
        {"FFFFFF", {.shade = 0.5}, "808080"},  // 127.5 rounds up
        // Tint before shade, whatever order they were written in: (0 + 0.5) x 0.5.
        {"000000", {.tint = 0.5, .shade = 0.5}, "404040"},
        {"FF0000", {.satMod = 0.5}, "BF4040"},
        {"808080", {.satMod = 2}, "808080"},  // no saturation to scale
        {"808080", {.lumMod = 3}, "FFFFFF"},  // lightness clamped to 1
        // Negative offsets and multipliers, and an alpha, change nothing but the letter case.
        {"336699", {.lumOff = -0.25}, "336699"},
        {"336699", {.lumMod = -1}, "336699"},
        {"#abcdef", {.alpha = 0.5}, "ABCDEF"},
        {"abc", {}, "ABC"},                          // no modifier: upper-cased, any length
        {"zzzzzz", {.lumMod = 0.5}, "zzzzzz"},       // not a colour: unchanged
        {"12345", {.lumMod = 0.5}, "12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyColorMods(c.color, c.mods), c.want) << c.color;
    }
}

// A run's theme shade and tint are the same lightness arithmetic: a tint that lightens 40 %
// (w:themeTint "99") is the drawing's lumMod 60 % with lumOff 40 %.
TEST(Colours, ThemeShadeAndTintAreLightnessModifiers) {
    struct Case {
        double shade, tint;
        const char* want;
    } cases[] = {
        {0, (255 - 0x99) / 255.0, "8FAADC"},
        {0, 0.6, "B4C7E7"},
        {0.75, 0, "2F5597"},
        {191 / 255.0, 0, "2F5496"},  // w:themeShade "BF"
        {1, 0, "4472C4"},            // a shade of 1 changes nothing
        {0, 1, "FFFFFF"},            // all the way to white
        {0, -0.5, "203864"},         // half way to black
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ApplyColorMods("4472C4", themeShadeTintMods(c.shade, c.tint)), c.want)
            << c.shade << " " << c.tint;
    }
    // Lightening by t is lumMod 1 - t with lumOff t, the shade scaling first.
    const ColorMods m = themeShadeTintMods(0.5, 0.25);
    EXPECT_DOUBLE_EQ(m.lumMod, 0.375);
    EXPECT_DOUBLE_EQ(m.lumOff, 0.25);
}

TEST(Colours, HslRoundTripAndBytes) {
    for (auto [r, g, b] : {std::tuple{0.2, 0.4, 0.6}, {1.0, 0.0, 0.0}, {0.5, 0.5, 0.5},
                           {0.9, 0.1, 0.7}}) {
        const HslColor hsl = rgbToHsl(r, g, b);
        const RgbColor back = hslToRgb(hsl.h, hsl.s, hsl.l);
        EXPECT_NEAR(back.r, r, 1e-9);
        EXPECT_NEAR(back.g, g, 1e-9);
        EXPECT_NEAR(back.b, b, 1e-9);
    }
    EXPECT_EQ(channelByte(0.5), 128);
    EXPECT_EQ(channelByte(-1), 0);
    EXPECT_EQ(channelByte(2), 255);
    EXPECT_EQ(channelByte(std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace tessaro::model
