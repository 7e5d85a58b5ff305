// Colour effects of pictures (the a:blip effect children: a:hsl, a:lum, a:tint, a:duotone,
// a:grayscl, a:clrChange, ...), applied to decoded pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/drawing.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// Brightness and contrast of one pixel: each channel c becomes
// trunc(min(max((c / 255 - 0.5) * (contrast + 1) + 0.5 + bright, 0), 1) * 255).
std::array<std::uint8_t, 3> adjustLum(std::uint8_t r, std::uint8_t g, std::uint8_t b, double bright,
                                      double contrast);

// Red, green, blue and alpha (255) of a text whose first six characters are hexadecimal
// digits; `fallback` for anything else.
std::array<std::uint8_t, 4> mustHex(std::string_view text, std::array<std::uint8_t, 4> fallback);

}  // namespace tessaro::render
