// The figures of the shape kinds (VMLShape::Kind): fixed outlines made of the geometry
// primitives and placed in the shape box. Adjustment values of the source geometry are not
// used, so each kind has one set of proportions.
#pragma once

#include <string_view>

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Draws the figure of shape.Kind over the box with the fill and stroke flags (the caller has
// set the colours, line width and dash). "group" draws nothing; a kind without a figure of its
// own (names are case-sensitive, so "Oval" and "prst:..." are among them) draws the box as a
// rectangle. Only "line" draws end marks (HeadEnd at its start, TailEnd at its end), filled
// with the line's stroke colour.
void drawShapeFigure(renderer& r, const model::VMLShape& shape, bool fill, bool stroke,
                     const shapeBox& b);

// Whether the kind has a figure of its own (one of the 114 names of the kind vocabulary).
bool hasShapeFigure(std::string_view kind);

}  // namespace tessaro::render
