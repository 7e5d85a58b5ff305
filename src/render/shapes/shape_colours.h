// Colours of vector shapes as the drawer paints them.
//
// DrawingML shapes arrive with six hexadecimal digits. VML shapes keep their colours as
// written (upper-cased, one leading "#" removed), so they may also hold a colour name
// ("SILVER"), a three-digit form ("DDD") or a trailing palette index ("DAEEF3 [664]"): those
// are resolved here, where the colour is painted, and the model keeps the written form.
#pragma once

#include <optional>
#include <string_view>

#include "render/text/colours.h"

namespace tessaro::render {

// The colour a shape's colour text stands for, or nullopt when it names none:
//   - surrounding white space and a trailing palette index ("[n]") are dropped, then one
//     leading "#";
//   - six hexadecimal digits give their colour;
//   - three hexadecimal digits double each digit ("F80" is FF8800);
//   - a CSS / VML colour name in any letter case ("silver", "NAVY", "lightGray") gives its
//     colour;
//   - anything else ("", "auto", "fill darken(118)", the system colours "window" and
//     "buttonFace") gives nullopt: read pair by pair, "window" would be a black box.
std::optional<Rgb> shapeColour(std::string_view colour);

// shapeColour, or black when the text names no colour: for outlines, gradient stops and
// text, which the drawer paints black when their colour cannot be read.
Rgb shapeColourOrBlack(std::string_view colour);

// Blends `c` at opacity `alpha` (0 to 1) over white: each channel becomes
// c x alpha + (1 - alpha) x 255, clamped to 0..255 and truncated. Shapes imitate
// transparency this way instead of using PDF transparency.
Rgb blendOverWhite(Rgb c, double alpha);

}  // namespace tessaro::render
