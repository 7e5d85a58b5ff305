// DrawingML colours resolved while reading: every colour element of a drawing (solid fills,
// style references, gradient stops, pattern, shadow, glow, duotone and colour-change colours,
// outlines) becomes six upper-case hexadecimal digits RRGGBB, or "" when none is found. Theme
// references and modifiers never leave the reader.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "model/colours.h"

namespace tessaro::docx {

// A theme's colour slots ("dk1", "lt1", "accent1", ..., any other slot the theme part holds)
// -> the colour as written. An empty map stands for a missing theme.
using ThemeColors = std::map<std::string, std::string>;

// The modifiers of one colour element, applied with model::ApplyColorMods.
using colorMods = model::ColorMods;

// `el` itself when it is a colour leaf (srgbClr, schemeClr, sysClr, prstClr), else the first
// leaf of its subtree in document order, with its modifiers applied. "" when there is no
// leaf, and when the first leaf is a scheme colour the theme cannot resolve: the search
// stops there, whatever follows.
std::string ScanColor(pugi::xml_node el, const ThemeColors& theme);

// The search of ScanColor without applying the modifiers.
struct rawColor {
    std::string value;
    bool found = false;
    colorMods mods;
    bool transparent = false;  // the leaf holds an a:alpha of exactly 0
};
rawColor scanColorRaw(pugi::xml_node el, const ThemeColors& theme);

// Whether the colour ScanColor finds in `el` is made fully transparent (an a:alpha of 0 on
// its leaf): a fill or outline of that colour shows nothing.
bool fullyTransparent(pugi::xml_node el, const ThemeColors& theme);

// The value of a colour leaf, or nothing when `el` is no leaf. An srgbClr counts only when
// its value (one leading "#" removed) has six characters, a prstClr only when its name is
// known; a schemeClr and a sysClr always count, an unresolved scheme colour with value "".
std::optional<std::string> colorLeafValue(pugi::xml_node el, const ThemeColors& theme);

// The lumMod, lumOff, satMod, satOff, tint, shade and alpha elements anywhere below a leaf;
// a later one of a name replaces an earlier one.
colorMods readColorMods(pugi::xml_node leaf);

// A DrawingML percentage ("75000") as a fraction (0.75); 0 when empty or not a number.
double parsePercentMod(std::string_view text);

// The RRGGBB of a DrawingML preset colour name (any letter case), for the few names the
// reader knows; nothing for any other.
std::optional<std::string_view> prstColorRGB(std::string_view name);

}  // namespace tessaro::docx
