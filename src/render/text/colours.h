// Colour helpers shared by the whole renderer: the document's six-digit colour texts, RGB and
// HSL conversion, theme-colour lightness modifiers, highlight names and a run's text and
// background colours. None of them fails: a colour that cannot be read gives black or "no
// colour", as each function states. Results are exact contracts (drawings, charts and picture
// effects rely on them bit for bit).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "pdf/writer.h"

namespace tessaro::render {

// An sRGB colour, one byte per channel: the PDF writer's own colour record.
using Rgb = pdf::Rgb;

// Hue as a fraction of a full turn in [0, 1); saturation and lightness in [0, 1].
struct Hsl {
    double H = 0;
    double S = 0;
    double L = 0;
};

// A theme's colour scheme: slot name (dk1, lt1, dk2, lt2, accent1..accent6, hlink, folHlink
// and custom colour names) to six hexadecimal digits.
using ThemeColors = std::map<std::string, std::string>;

// Reads "RRGGBB" (one leading '#' allowed, digits in either case). Text of any other length
// gives black; a pair that is not two hex digits gives 0 for that channel alone, so "FFZZ00"
// is (255, 0, 0) and "auto" is black.
Rgb parseHexColor(std::string_view text);

// The standard RGB to HSL conversion.
Hsl rgbToHSL(Rgb c);

// The standard HSL to RGB conversion, each channel rounded half up. Values outside the ranges
// above (NaN included) give clamped channels rather than undefined results.
Rgb hslToRGB(double h, double s, double l);

// Applies a run theme colour's shade and tint (RunProps::LumMod and LumOff) with the one colour
// arithmetic (model::ApplyColorMods of model::themeShadeTintMods): lumMod (a factor, used when
// it is neither 0 nor 1) scales the lightness, then a positive lumOff moves it that fraction of
// the way to white and a negative one that fraction of the way to black. Returns six
// upper-case hex digits; when both modifiers are exactly 0 the text is returned unchanged,
// whatever it is.
std::string applyColorMods(std::string_view text, double lumMod, double lumOff);

// The colour of a w:highlight name ("yellow", "darkBlue", ... matched exactly, case
// included); nullopt for any other name.
std::optional<Rgb> highlightRGB(std::string_view name);

// The box colour behind a run's text: a known highlight wins, else the shading fill (read with
// parseHexColor, so unreadable shading is black); nullopt when the run has neither.
std::optional<Rgb> runBackgroundRGB(std::string_view highlight, std::string_view shading);

// True for a fill dark enough that text in automatic colour on it is drawn white.
bool isDarkFill(Rgb fill);

// Text in automatic colour on `backdrop` (the fill behind it; none on the bare page): white on
// a dark fill, black elsewhere.
Rgb autoTextColor(std::optional<Rgb> backdrop);

// A run's text colour: its explicit colour when set; else, when its theme colour names a slot
// of `theme` (looked up exactly as written), that slot's colour with the lightness modifiers
// applied; else the automatic colour: white on a dark `backdrop` (the fill behind the text),
// black elsewhere.
Rgb runTextColor(std::string_view color, std::string_view themeColor, double lumMod,
                 double lumOff, const ThemeColors& theme,
                 std::optional<Rgb> backdrop = std::nullopt);

}  // namespace tessaro::render
