// Ink (InkML parts): the strokes of an ink part and the shape that draws them.
//
// Only the traces' first two values per point are read, in the trace's own units: channel
// declarations, transforms, brushes, pen colours and widths and timing are not. The ink is
// drawn as black lines in a box 80 points wide.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// Appends to `strokes` one stroke per element named "trace" or "Trace" (local name, any
// namespace) whose text gives points (parseInkTrace), in document order. At most
// `pointBudget` points are kept, and the budget is reduced by the points kept; points past it
// are dropped. Throws Error when the part cannot be read or is not well-formed (`strokes` then
// holds what was read before the damage).
void extractInkStrokes(const zip::Entry& part, std::vector<model::InkStroke>& strokes,
                       std::size_t& pointBudget);

// The points of a trace's text: trimmed, one leading "!" removed, split at commas; each piece
// whose first two white-space separated fields are decimal numbers gives one point (x, y).
// Other pieces (one field, difference forms such as "'3 '4") are dropped; further fields
// (pressure, time) are ignored.
std::vector<model::InkPoint> parseInkTrace(std::string_view trace);

// The smallest and largest x and y of all points; `any` is false when there is none.
struct inkBounds {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
};
inkBounds InkStrokeBounds(const std::vector<model::InkStroke>& strokes);

// A shape of kind "ink" drawing the strokes as open lines: 80 points wide and 80 x h / w high
// (the bounds' height over width, each 1 when exactly 0; a ratio below 0.15 becomes 0.3 and
// one above 4 becomes 4), outlined "000000" 0.75 pt, without fill. Its CustomPath holds one
// "M" and an "L" per further point for each stroke, as fractions of the bounds with four
// decimals, y downwards as in the ink. Nothing without points or when the bounds are not
// finite.
std::optional<model::VMLShape> inkStrokesToShape(const std::vector<model::InkStroke>& strokes);

}  // namespace tessaro::docx
