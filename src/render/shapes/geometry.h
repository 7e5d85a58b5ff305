// Drawing primitives of vector shapes, built on the PDF writer's rectangles, closed polygons,
// lines and ellipses (curves are flattened into lines here).
//
// Figures take the shape box (corners in page points, y downwards, so angles grow clockwise on
// the page) and the shape's fill and stroke flags; the caller has set the fill and stroke
// colours, the line width and the dash. A rectangle or polygon is painted "FD" with both flags,
// "F" with the fill flag alone, and outlined whenever the fill flag is clear: a figure is
// never invisible. Values that are not finite, or beyond the writer's coordinate range, make
// the writer skip the figure; nothing here loops on a value from the document.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "pdf/writer.h"
#include "render/renderer.h"

namespace tessaro::render {

// A shape box: top-left corner (x0, y0), bottom-right corner (x1, y1).
struct shapeBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The factors a points text is scaled by: those of the coordinate space of the group the
    // shape is a child of, 1 elsewhere (points are then points from the box's corner).
    double pointScaleX = 1, pointScaleY = 1;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    double cx() const { return (x0 + x1) / 2; }
    double cy() const { return (y0 + y1) / 2; }
    // The point at fractions (fx, fy) of the box's width and height from its top-left corner.
    pdf::Point at(double fx, double fy) const { return {x0 + fx * w(), y0 + fy * h()}; }
};

// The paint of a rectangle or polygon for the two flags, as above.
pdf::Paint figurePaint(bool fill, bool stroke);

void drawShapeRect(renderer& r, bool fill, bool stroke, const shapeBox& b);

// Nothing for fewer than three points.
void drawShapePolygon(renderer& r, bool fill, bool stroke, std::span<const pdf::Point> points);

// The ellipse inscribed in the box: filled with the fill flag, outlined with the stroke flag,
// nothing with neither.
void drawShapeOval(renderer& r, bool fill, bool stroke, const shapeBox& b);

// Lines from each point to the next, always stroked; nothing for fewer than two points.
void drawOpenLine(renderer& r, std::span<const pdf::Point> points);

// The outline of the circle of `radius` around (cx, cy), always stroked.
void drawCircleOutline(renderer& r, double cx, double cy, double radius);

// A regular polygon of n corners inscribed in the box's ellipse, the first corner at the top
// centre; nothing for n < 3.
void drawShapeRegularPolygon(renderer& r, int n, bool fill, bool stroke, const shapeBox& b);

// A star of n points: 2n corners alternately on the box's ellipse and at 0.4 of its radii,
// the first point at the top centre; nothing for n < 3.
void drawShapeStar(renderer& r, int n, bool fill, bool stroke, const shapeBox& b);

// The 16-corner burst of the explosion and irregular seal kinds.
void drawShapeExplosion(renderer& r, bool fill, bool stroke, const shapeBox& b);

// A block arrow of direction "right", "left", "up", "down", "leftRight" or "upDown": a shaft
// 0.4 of the box's cross size thick and heads 0.3 (0.2 for double arrows) of its length long.
// Nothing for another direction or an empty box.
void drawArrow(renderer& r, std::string_view direction, bool fill, bool stroke, const shapeBox& b);

// A plus sign with arms 0.3 x min(W, H) thick.
void drawShapePlus(renderer& r, bool fill, bool stroke, const shapeBox& b);

// Two lobe outlines (always drawn, never filled) and a triangle with the shape's flags.
void drawShapeHeart(renderer& r, bool fill, bool stroke, const shapeBox& b);

// Three overlapping ellipse outlines, always drawn, never filled.
void drawShapeCloud(renderer& r, bool fill, bool stroke, const shapeBox& b);

// Front, top and side faces of a box seen from above right, 0.25 x min(W, H) deep.
void drawShapeCube(renderer& r, bool fill, bool stroke, const shapeBox& b);

// The 38 corners of a crescent opening to the right: 19 on an outer half ellipse, then 19
// back along an inner one.
std::vector<pdf::Point> crescentPoints(const shapeBox& b);

// The numbers of a points text ("x,y x,y ..."; commas, spaces, tabs and line feeds separate)
// taken as x, y pairs from (x0, y0), multiplied by sx and sy (1: unscaled points). Pieces that
// are not numbers are dropped (so the following numbers pair up differently); a last number
// without a partner is ignored.
std::vector<pdf::Point> polylinePoints(std::string_view text, double x0, double y0,
                                       double sx = 1, double sy = 1);

// Lines through the points of the points text; nothing without the stroke flag or with fewer
// than two points. Returns whether lines were drawn.
bool drawShapePolyline(renderer& r, std::string_view points, bool stroke, double x0, double y0,
                       double sx = 1, double sy = 1);

// A cubic Bezier curve from p0 through controls c1, c2 to p3 as `steps` points at
// t = 1/steps ... 1 (the start point is not included).
std::vector<pdf::Point> flattenCubic(pdf::Point p0, pdf::Point c1, pdf::Point c2, pdf::Point p3,
                                     int steps);

}  // namespace tessaro::render
