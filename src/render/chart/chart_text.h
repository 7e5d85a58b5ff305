// What every chart drawer shares: the base font size that chart sizes are multiples of, the
// chart font, text cells, and the screening of numbers from the chart part.
//
// Chart text is drawn in the writer's regular document font ("doc"); a text cell at (x, y)
// has its top-left corner there.
#pragma once

#include <cmath>
#include <string_view>

#include "render/renderer.h"

namespace tessaro::render {

// fs: the renderer's default font size in points, 11 when it is not a positive number.
double chartFontSize(const renderer& r);

// Makes the regular document font current at `size` points.
void selectChartFont(renderer& r, double size);

// Draws `text` in the current font and text colour with its top-left corner at (x, y).
// Nothing for empty text or a position that is not finite. Throws the writer's Error (no
// current font or page).
void chartTextCell(renderer& r, std::string_view text, double x, double y);

// Chart values and fixed axis ends may be NaN (a blank point) or infinite; none of them may
// reach a range, a step count or the page.
inline bool usableValue(double v) { return std::isfinite(v); }

}  // namespace tessaro::render
