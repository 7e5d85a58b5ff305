// Figures of the bent and curved connectors: open lines from the top-left to the bottom-right
// corner of the box (the drawer's mirror for the shape's flips turns them round), routed through
// the shape's adjust values as DrawingML's preset geometry defines them, with the line's end
// marks at their ends. An adjust value is a fraction of the box's width (adj1, adj3) or height
// (adj2), 0.5 when not given; it may lie outside 0..1, where the route leaves the box.
#include <array>
#include <span>
#include <vector>

#include "render/shapes/figure_table.h"
#include "render/shapes/line_ends.h"

namespace tessaro::render::figures {

namespace {

// Adjust value `i` (0-based) of the shape, or the preset's default of one half.
double adjust(const model::VMLShape& s, std::size_t i) { return s.Adjust[i].value_or(0.5); }

void bentConnector2(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const fracPoint route[] = {{0, 0}, {1, 0}, {1, 1}};
    drawOpenLineWithEnds(r, s, toPoints(b, route));
}

void bentConnector3(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x1 = adjust(s, 0);
    const fracPoint route[] = {{0, 0}, {x1, 0}, {x1, 1}, {1, 1}};
    drawOpenLineWithEnds(r, s, toPoints(b, route));
}

void bentConnector4(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x1 = adjust(s, 0), y2 = adjust(s, 1);
    const fracPoint route[] = {{0, 0}, {x1, 0}, {x1, y2}, {1, y2}, {1, 1}};
    drawOpenLineWithEnds(r, s, toPoints(b, route));
}

void bentConnector5(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x1 = adjust(s, 0), y2 = adjust(s, 1), x3 = adjust(s, 2);
    const fracPoint route[] = {{0, 0}, {x1, 0}, {x1, y2}, {x3, y2}, {x3, 1}, {1, 1}};
    drawOpenLineWithEnds(r, s, toPoints(b, route));
}

// A chain of cubic curves from the box's top-left corner, each given by its two controls and
// its end (fractions of the box), as 8 lines per curve.
using curve = std::array<fracPoint, 3>;
void drawCurves(renderer& r, const model::VMLShape& s, const shapeBox& b,
                std::span<const curve> curves) {
    std::vector<pdf::Point> pts{b.at(0, 0)};
    for (const curve& c : curves) {
        const std::vector<pdf::Point> piece = flattenCubic(
            pts.back(), b.at(c[0].fx, c[0].fy), b.at(c[1].fx, c[1].fy), b.at(c[2].fx, c[2].fy), 8);
        pts.insert(pts.end(), piece.begin(), piece.end());
    }
    drawOpenLineWithEnds(r, s, pts);
}

void curvedConnector2(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const curve curves[] = {{{{0.5, 0}, {1, 0.5}, {1, 1}}}};
    drawCurves(r, s, b, curves);
}

void curvedConnector3(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x2 = adjust(s, 0), x1 = x2 / 2, x3 = (1 + x2) / 2;
    const curve curves[] = {{{{x1, 0}, {x2, 0.25}, {x2, 0.5}}},
                            {{{x2, 0.75}, {x3, 1}, {1, 1}}}};
    drawCurves(r, s, b, curves);
}

void curvedConnector4(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x2 = adjust(s, 0), x1 = x2 / 2, x3 = (1 + x2) / 2, x4 = (x2 + x3) / 2,
                 x5 = (x3 + 1) / 2;
    const double y4 = adjust(s, 1), y1 = y4 / 2, y2 = y1 / 2, y3 = (y1 + y4) / 2,
                 y5 = (1 + y4) / 2;
    const curve curves[] = {{{{x1, 0}, {x2, y2}, {x2, y1}}},
                            {{{x2, y3}, {x4, y4}, {x3, y4}}},
                            {{{x5, y4}, {1, y5}, {1, 1}}}};
    drawCurves(r, s, b, curves);
}

void curvedConnector5(renderer& r, const model::VMLShape& s, bool, bool, const shapeBox& b) {
    const double x3 = adjust(s, 0), x6 = adjust(s, 2), x1 = (x3 + x6) / 2, x2 = x3 / 2,
                 x4 = (x3 + x1) / 2, x5 = (x6 + x1) / 2, x7 = (x6 + 1) / 2;
    const double y4 = adjust(s, 1), y1 = y4 / 2, y2 = y1 / 2, y3 = (y1 + y4) / 2,
                 y5 = (1 + y4) / 2, y6 = (y5 + y4) / 2, y7 = (y5 + 1) / 2;
    const curve curves[] = {{{{x2, 0}, {x3, y2}, {x3, y1}}},
                            {{{x3, y3}, {x4, y4}, {x1, y4}}},
                            {{{x5, y4}, {x6, y6}, {x6, y5}}},
                            {{{x6, y7}, {x7, 1}, {1, 1}}}};
    drawCurves(r, s, b, curves);
}

constexpr kindFigure kFigures[] = {
    {"bentConnector2", bentConnector2},     {"bentConnector3", bentConnector3},
    {"bentConnector4", bentConnector4},     {"bentConnector5", bentConnector5},
    {"curvedConnector2", curvedConnector2}, {"curvedConnector3", curvedConnector3},
    {"curvedConnector4", curvedConnector4}, {"curvedConnector5", curvedConnector5},
};

}  // namespace

std::span<const kindFigure> connectorFigures() { return kFigures; }

}  // namespace tessaro::render::figures
