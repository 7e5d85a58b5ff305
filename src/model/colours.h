// The one colour arithmetic of the program: RGB and HSL conversion, and the modifiers a
// document puts on a colour. Drawings carry DrawingML modifiers (lumMod, lumOff, satMod,
// satOff, tint, shade); a run's theme colour carries a theme shade and tint, which are the same
// lightness arithmetic (themeShadeTintMods). Nothing here fails; results are exact contracts
// that drawings, charts and text colours rely on bit for bit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaro::model {

// The modifiers of one colour as fractions (a DrawingML percentage / 100000); 0 is the same as
// absent.
struct ColorMods {
    double lumMod = 0;
    double lumOff = 0;
    double satMod = 0;
    double satOff = 0;
    double tint = 0;
    double shade = 0;
    double alpha = 0;  // read, but never changes the colour
};

// Hue as a fraction of a full turn in [0, 1); saturation and lightness in [0, 1].
struct HslColor {
    double h = 0;
    double s = 0;
    double l = 0;
};

// Channels as fractions 0..1.
struct RgbColor {
    double r = 0;
    double g = 0;
    double b = 0;
};

// The standard RGB to HSL conversion and back.
HslColor rgbToHsl(double r, double g, double b);
RgbColor hslToRgb(double h, double s, double l);

// A channel fraction as a byte: c x 255 rounded half up, clamped to 0..255 (NaN gives 0).
std::uint8_t channelByte(double c);

// `color` with tint, shade, then lightness and saturation applied, in that fixed order:
// - tint moves each channel that fraction of the way to white, shade keeps that fraction less
//   of each channel;
// - in HSL, lightness is multiplied by lumMod, then lumOff is added; saturation likewise with
//   satMod and satOff; both are clamped to 0..1. Negative offsets and multipliers are not
//   applied.
// Without any modifier the colour is returned upper-cased (one leading "#" removed), whatever
// its length; a colour that is not six hexadecimal digits is returned unchanged.
std::string ApplyColorMods(std::string_view color, const ColorMods& mods);

// A run's theme shade and tint (the fractions RunProps keeps as LumMod and LumOff) as
// modifiers: the shade scales the lightness (0 and 1 change nothing), then a positive tint
// moves it that fraction of the way to white (lightness x (1 - tint) + tint) and a negative
// one that fraction of the way to black.
ColorMods themeShadeTintMods(double shade, double tint);

}  // namespace tessaro::model
