// The one border-line drawer: paragraph borders, table cell edges and diagonals and plain page
// borders. Lengths are points, y down; horizontal edges run left to right, vertical ones top
// to bottom.
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Whether the edge draws a line: it is set and its style is neither "none" nor "nil" (those
// are written to cancel an inherited edge and draw nothing).
bool drawsLine(const model::BorderEdge& edge);

// Draws one edge from (x1, y1) to (x2, y2): nothing unless drawsLine(edge); "dashed" (3 on,
// 2 off), "dotted" (1 on, 2 off), "double" (two lines 1 point either side) and a solid line
// for every other style; colour black for empty or "auto"; width 0.5 when not positive.
void drawCellEdge(renderer& r, const model::BorderEdge& edge, double x1, double y1, double x2,
                  double y2);

// Dashes along a horizontal or vertical line (start before end); anything else, a zero-length
// line or a step of zero or less draws nothing.
void drawDashedLine(renderer& r, double x1, double y1, double x2, double y2, double dash,
                    double gap);

}  // namespace tessaro::render
