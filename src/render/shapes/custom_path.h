// Custom geometry (VMLShape::CustomPath) drawn over a shape box.
#pragma once

#include <string_view>

#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Draws the path text over the box. The text is white-space separated tokens: commands of one
// letter, M (move), L (line), Q (quadratic curve: control, end), C (cubic curve: two controls,
// end) and Z (close), lower case meaning the same, each followed by its x y pairs as fractions
// of the box's width and height from its top-left corner.
//   - A token that is not a command where one is expected is skipped on its own, and so is a
//     command not followed by enough tokens for its pairs (a skipped M still ends the current
//     subpath). Q and C are skipped until M or L has set a point.
//   - A pair that does not read as two finite numbers sets no point: M then starts an empty
//     subpath, L adds nothing, and a curve with such a pair adds nothing.
//   - Quadratic curves become 6 lines, cubic curves 8.
//   - Each subpath (ended by M, Z or the end of the text) of three or more points is filled
//     with the fill flag and outlined when the stroke flag is set or the fill flag is clear;
//     its outline is closed when Z ended it and open otherwise. A subpath of two points is a
//     line, drawn with the stroke flag only.
void drawCustomPath(renderer& r, std::string_view path, bool fill, bool stroke, const shapeBox& b);

}  // namespace tessaro::render
