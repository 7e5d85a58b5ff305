// The kind tables of the shape figures, one per family of kinds, and the helpers their
// figures share. Only the figure files and preset_figures.cpp include this.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render::figures {

// Draws one kind's figure over the box with the shape's fill and stroke flags.
using figureFn = void (*)(renderer& r, const model::VMLShape& shape, bool fill, bool stroke,
                          const shapeBox& b);

struct kindFigure {
    std::string_view kind;
    figureFn draw;
};

// A point as fractions of the box's width and height from its top-left corner.
struct fracPoint {
    double fx = 0;
    double fy = 0;
};

// The points (fractions of the box) on the page.
std::vector<pdf::Point> toPoints(const shapeBox& b, std::span<const fracPoint> pts);
// The polygon through the points (fractions of the box) with the flags.
void fracPolygon(renderer& r, bool fill, bool stroke, const shapeBox& b,
                 std::span<const fracPoint> pts);
// Lines through the points (fractions of the box), always stroked.
void fracOpenLine(renderer& r, const shapeBox& b, std::span<const fracPoint> pts);
// A line between two points given as fractions of the box, always stroked.
void fracLine(renderer& r, const shapeBox& b, fracPoint from, fracPoint to);

// Figure functions for tables: a polygon of fixed fractions, and an open line of them.
template <const auto& Pts>
void polygonFigure(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    fracPolygon(r, fill, stroke, b, Pts);
}
template <const auto& Pts>
void openLineFigure(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, Pts);
}

template <int N>
void regularFigure(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRegularPolygon(r, N, fill, stroke, b);
}
template <int N>
void starFigure(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeStar(r, N, fill, stroke, b);
}

// A cylinder: top and bottom ellipses 0.2 H tall and the body between their middles (the
// "can" and the flow-chart disk).
void canFigure(renderer& r, const model::VMLShape& shape, bool fill, bool stroke,
               const shapeBox& b);

// The families: basic shapes; stars, seals and arrows; brackets, braces and callouts;
// connectors; mathematical signs and flow-chart symbols.
std::span<const kindFigure> basicFigures();
std::span<const kindFigure> starAndArrowFigures();
std::span<const kindFigure> bracketAndCalloutFigures();
std::span<const kindFigure> connectorFigures();
std::span<const kindFigure> mathAndFlowchartFigures();

}  // namespace tessaro::render::figures
