// DrawingML preset pattern fills (a:pattFill) of rectangular shapes: a background rectangle
// with lines, dots or bricks of the foreground colour over it, at fixed spacings in points
// (not a repeated tile).
#pragma once

#include <string_view>

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Fills the box with the pattern. The background colour (when given and readable) fills the
// box; the foreground colour ("000000" when empty) becomes the stroke and fill colour of the
// marks, chosen by the lower-cased preset:
//   "pct..."                 dots, density patternPctValue
//   "horz" / "dkhorz"        horizontal lines every 3 / 1.5 pt
//   "vert", "ltvert" / "dkvert"      vertical lines every 3 / 1.5 pt
//   "updiag", "ltupdiag" / "dkupdiag"   rising diagonals every 3 / 1.5 pt (x 1.414 along x)
//   "dndiag", "ltdndiag" / "dkdndiag"   falling diagonals every 3 / 1.5 pt
//   "cross" / "diagcross"    horizontal and vertical / both diagonals every 4 pt
//   "horzbrick", "diagbrick" bricks 12 x 6 pt
//   anything else            horizontal lines every 3 pt ("ltHorz" among them)
// Lines are 0.5 pt wide and not clipped to the box (diagonals reach past it). Dots are squares
// of 0.4 x their grid step: a 2.5 pt grid with a dot on every point from 50 percent up, else a
// 4 pt grid with a dot on every trunc(50 / p)-th point, counted row by row.
//
// Marks are drawn only where they can reach the page (the box's size comes from the document
// and may be far larger); while a shape around this one is rotated, over the whole box. At
// most limits::kMaxPatternMarks marks are drawn.
void drawPatternTile(renderer& r, const model::PatternFill& pattern, const shapeBox& b);

// The density of a "pct" preset in percent: the number after "pct" when it is one of 5, 10,
// 20, 25, 30, 40, 60, 70, 75, 80 or 90, else 50.
int patternPctValue(std::string_view preset);

}  // namespace tessaro::render
