// Colour effects of pictures (the a:blip effect children: a:hsl, a:lum, a:tint, a:duotone,
// a:grayscl, a:clrChange, ...), applied to decoded pixels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "model/drawing.h"

namespace tessaro::image {
struct Picture;
}

namespace tessaro::render {

using PicturePtr = std::shared_ptr<const image::Picture>;

// The picture with every effect applied in list order to each pixel: a new picture (without
// the source's JPEG bytes) of the same size, or the picture itself when no effect of the list
// changes pixels or the picture has no usable pixels. Kinds and their meaning:
//   hsl         hue turned by HueDeg, saturation and lightness scaled by 1 + Saturation and
//               1 + Lum (clamped)
//   lum         adjustLum with Bright and Contrast
//   tint, shade each channel moved Amount percent towards white, or towards black
//   sepia       the usual sepia matrix
//   biLevel     black or white by luminance against Threshold (0 means one half)
//   duotone     luminance mapped from FgHex (dark, black when unusable) to BgHex (light,
//               white when unusable)
//   grayscl     luminance on all three channels
//   alphaInv    alpha inverted
//   clrChange   pixels exactly of colour FgHex take colour BgHex (black when unusable)
//   alphaModFix alpha scaled by Amount percent (100 when not positive, at most 100)
// Any other kind ("blur" among them) changes nothing. Luminance is 0.299 R + 0.587 G + 0.114 B;
// results are truncated towards zero. Never fails.
PicturePtr applyImageEffects(const PicturePtr& pic, const std::vector<model::ImageEffect>& effects);

// Brightness and contrast of one pixel: each channel c becomes
// trunc(min(max((c / 255 - 0.5) * (contrast + 1) + 0.5 + bright, 0), 1) * 255).
std::array<std::uint8_t, 3> adjustLum(std::uint8_t r, std::uint8_t g, std::uint8_t b, double bright,
                                      double contrast);

// Red, green, blue and alpha (255) of a text whose first six characters are hexadecimal
// digits; `fallback` for anything else.
std::array<std::uint8_t, 4> mustHex(std::string_view text, std::array<std::uint8_t, 4> fallback);

}  // namespace tessaro::render
