// DrawingML gradient and pattern fills (a:gradFill, a:pattFill) read into the model's fill
// records, colours resolved against a theme (colors.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/colors.h"
#include "model/drawing.h"

namespace tessaro::docx {

// A gradient: its stops in the order written, "linear" or "radial", and the linear angle in
// degrees (0 = left to right, 90 = top to bottom).
struct gradientSpec {
    std::vector<model::GradientStop> stops;
    model::GradientKind kind = model::GradientKind::Linear;
    double angle = 0;
};

// An a:gradFill: a:lin makes it linear (with its angle), a:path radial, the later of the two
// deciding; a:gsLst gives the stops; other children are ignored.
gradientSpec parseGradFillTheme(pugi::xml_node gradFill, const ThemeColors& theme);
// The same without a theme: scheme colours in the stops resolve to "".
gradientSpec parseGradFill(pugi::xml_node gradFill);

// Appends one stop per a:gs child of an a:gsLst: position = pos / 100000 (0 when not a
// number; neither clamped nor sorted), the colour inside it, opacity 1.
void parseGsLstTheme(pugi::xml_node gsLst, std::vector<model::GradientStop>& target,
                     const ThemeColors& theme);
void parseGsLst(pugi::xml_node gsLst, std::vector<model::GradientStop>& target);

// An a:pattFill: its preset name, foreground and background colours, and the average of the
// two (or the one given) that stands for the pattern where a plain colour is needed.
struct patternSpec {
    std::string preset;
    std::string fg;
    std::string bg;
    std::string average;
};
patternSpec parsePattFillSpec(pugi::xml_node pattFill, const ThemeColors& theme);

// The channel-wise average of two RRGGBB colours (one leading "#" allowed), remainders
// dropped, upper case; "" when either is not six hexadecimal digits.
std::string averageHexColor(std::string_view first, std::string_view second);

}  // namespace tessaro::docx
