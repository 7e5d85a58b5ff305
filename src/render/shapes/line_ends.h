// Outline details of vector shapes: dash patterns and the end marks of lines and connectors.
#pragma once

#include <span>
#include <string_view>

#include "model/drawing.h"
#include "pdf/writer.h"
#include "render/renderer.h"

namespace tessaro::render {

// Sets the dash pattern named by a DrawingML preset dash (a:prstDash: "dot", "dash", "lgDash",
// "sysDashDot", ...) or a VML dash style ("dot", "dash", "longDash", "dashDot", ...), any
// letter case, with lengths in multiples of the line width (0.5 when not positive). Returns
// whether a pattern was set; an empty name, "solid" and unknown names leave the outline as it
// is and return false.
bool applyDashStyle(renderer& r, std::string_view name, double lineWidth);

// Lines through the points, always stroked, with the shape's head end mark at the first point
// and its tail end mark at the last, each pointing away from the nearest point that differs
// from its own, filled in the shape's stroke colour. Nothing for fewer than two points.
void drawOpenLineWithEnds(renderer& r, const model::VMLShape& shape,
                          std::span<const pdf::Point> points);

// Draws the end mark `mark` with its tip at (toX, toY), pointing away from (fromX, fromY):
// Oval is a circle outline round the tip, Diamond a filled and outlined diamond, and any other
// type (Triangle, Arrow, Stealth) a filled and outlined triangle. Half-width 4 pt and length
// 8 pt, times 1.5 for Lg and 0.66 for Sm. Nothing for a mark not given, None, or two points
// that coincide. Uses the stroke colour, line width, dash and fill colour
// in force.
void drawLineArrowHead(renderer& r, const model::LineEnd& mark, double fromX, double fromY,
                       double toX, double toY);

}  // namespace tessaro::render
