// Figures of the mathematical signs and the flow-chart symbols.
#include <algorithm>

#include "render/shapes/figure_table.h"

namespace tessaro::render::figures {

namespace {

void plus(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapePlus(r, fill, stroke, b);
}

// A bar across the box between the heights cy + top * H and cy + bottom * H.
void bar(renderer& r, bool fill, bool stroke, const shapeBox& b, double top, double bottom,
         double inset = 0) {
    // Top and bottom are signed offsets from mid-height, and y grows downwards, so negative values
    // lie above the middle. The inset comes off both sides. In a 200 x 100 box at (0, 0), the
    // values -0.08, 0.08 and 0.1 give a bar from x 20 to 180 and y 42 to 58.
    drawShapeRect(r, fill, stroke,
                  {b.x0 + inset * b.w(), b.cy() + top * b.h(), b.x1 - inset * b.w(),
                   b.cy() + bottom * b.h()});
}

void minus(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    bar(r, fill, stroke, b, -0.15, 0.15);
}

void equal(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    // Both bars are 0.16 H thick and mirror each other about mid-height: in a box 100 high they
    // cover 24 to 40 and 60 to 76. notEqual reuses them, so a change here moves its bars too.
    bar(r, fill, stroke, b, -0.26, -0.10);
    bar(r, fill, stroke, b, 0.10, 0.26);
}

void notEqual(renderer& r, const model::VMLShape& s, bool fill, bool stroke, const shapeBox& b) {
    equal(r, s, fill, stroke, b);
    // The slash comes after the bars because their fill would otherwise hide it. It takes no
    // flags, so it does not depend on fill or stroke.
    fracLine(r, b, {0.7, 0}, {0.3, 1});
}

void divide(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    bar(r, fill, stroke, b, -0.08, 0.08, 0.1);
    // The radius follows the width while the centres follow the height: a 100 x 100 box gets dots
    // of radius 6 at y 20 and 80. Widening the box enlarges the dots without moving them apart.
    const double radius = 0.06 * b.w();
    drawCircleOutline(r, b.cx(), b.y0 + 0.2 * b.h(), radius);
    drawCircleOutline(r, b.cx(), b.y1 - 0.2 * b.h(), radius);
}

// The corners run clockwise, with two tips on each edge of the box and a notch between
// neighbouring pairs of arms. Like the other corner lists used as template arguments in the table,
// this one needs static storage, so it cannot move into a function.
constexpr fracPoint kMultiply[] = {{0.25, 0},   {0.5, 0.25}, {0.75, 0},   {1, 0.25},
                                   {0.75, 0.5}, {1, 0.75},   {0.75, 1},   {0.5, 0.75},
                                   {0.25, 1},   {0, 0.75},   {0.25, 0.5}, {0, 0.25}};

constexpr fracPoint kDiamond[] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
constexpr fracPoint kData[] = {{0.15, 0}, {1, 0}, {0.85, 1}, {0, 1}};
constexpr fracPoint kDocument[] = {{0, 0},       {1, 0},          {1, 0.82},
                                   {1.0 / 3, 1}, {2.0 / 3, 0.85}, {0, 0.92}};
constexpr fracPoint kManualInput[] = {{0, 0.3}, {1, 0}, {1, 1}, {0, 1}};
constexpr fracPoint kManualOp[] = {{0, 0}, {1, 0}, {0.85, 1}, {0.15, 1}};
constexpr fracPoint kDisplay[] = {{0.2, 0}, {0.85, 0}, {1, 0.5}, {0.85, 1}, {0.2, 1}, {0, 0.5}};
// The round right side is reduced to two straight edges meeting at mid-height.
constexpr fracPoint kDelay[] = {{0, 0}, {0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 1}};
constexpr fracPoint kMerge[] = {{0, 0}, {1, 0}, {0.5, 1}};
constexpr fracPoint kTape[] = {{0, 0.1}, {0.5, 0}, {1, 0.1}, {1, 0.9}, {0.5, 1}, {0, 0.9}};
constexpr fracPoint kPrep[] = {{0.15, 0}, {0.85, 0}, {1, 0.5}, {0.85, 1}, {0.15, 1}, {0, 0.5}};
// The lower edge is two straight slopes meeting at the bottom centre, 0.15 H below the side
// corners.
constexpr fracPoint kDoc[] = {{0, 0}, {1, 0}, {1, 0.85}, {0.5, 1}, {0, 0.85}};

void rect(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
}

// Round ends: circles of the box's height at both sides and the body between their centres.
// In a box narrower than it is tall the ends reach past the opposite sides.
void terminator(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    const double H = b.h();
    // In a 300 x 100 box the circles span x 0 to 100 and 200 to 300, and the body spans 50 to 250.
    // The body comes last so that its fill covers the inner halves of the circles. With neither
    // flag the ovals draw nothing, while the rectangle is still outlined.
    drawShapeOval(r, fill, stroke, {b.x0, b.y0, b.x0 + H, b.y1});
    drawShapeOval(r, fill, stroke, {b.x1 - H, b.y0, b.x1, b.y1});
    drawShapeRect(r, fill, stroke, {b.x0 + 0.5 * H, b.y0, b.x1 - 0.5 * H, b.y1});
}

void predefinedProcess(renderer& r, const model::VMLShape&, bool fill, bool stroke,
                       const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
    // The inner lines must follow the rectangle, whose fill would cover them.
    fracLine(r, b, {0.08, 0}, {0.08, 1});
    fracLine(r, b, {0.92, 0}, {0.92, 1});
}

void sort(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    fracPolygon(r, fill, stroke, b, kDiamond);
    fracLine(r, b, {0, 0.5}, {1, 0.5});
}

// A card: the top-left corner cut 0.15 x min(W, H) both ways.
void card(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    // Using the smaller side for both directions keeps the cut at 45 degrees: a 200 x 100 box
    // loses 15 each way. The cut itself is the polygon's closing edge, from the last point back to
    // the first.
    const double m = 0.15 * std::min(b.w(), b.h());
    const pdf::Point pts[] = {
        {b.x0 + m, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, {b.x0, b.y0 + m}};
    drawShapePolygon(r, fill, stroke, pts);
}

void orSymbol(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeOval(r, fill, stroke, b);
    // Both lines pass through the centre and end where the ellipse touches the box, so they never
    // stick out of the outline.
    fracLine(r, b, {0.5, 0}, {0.5, 1});
    fracLine(r, b, {0, 0.5}, {1, 0.5});
}

// Several names may share one figure, as flowChartData and flowChartInputOutput do, so editing a
// corner list changes each kind that uses it. Figures made of one plain polygon need only a corner
// list; the others have their own function.
constexpr kindFigure kFigures[] = {
    {"mathPlus", plus},
    {"plus", plus},
    {"mathMinus", minus},
    {"minus", minus},
    {"mathMultiply", polygonFigure<kMultiply>},
    {"mathDivide", divide},
    {"mathEqual", equal},
    {"mathNotEqual", notEqual},
    {"flowChartProcess", rect},
    {"flowChartDecision", polygonFigure<kDiamond>},
    {"flowChartDocument", polygonFigure<kDocument>},
    {"flowChartTerminator", terminator},
    {"flowChartInputOutput", polygonFigure<kData>},
    {"flowChartData", polygonFigure<kData>},
    {"flowChartPredefinedProcess", predefinedProcess},
    {"flowManualInput", polygonFigure<kManualInput>},
    {"flowManualOp", polygonFigure<kManualOp>},
    {"flowDisplay", polygonFigure<kDisplay>},
    {"flowDelay", polygonFigure<kDelay>},
    {"flowMerge", polygonFigure<kMerge>},
    {"flowSort", sort},
    {"flowTape", polygonFigure<kTape>},
    {"flowCard", card},
    {"flowDisk", canFigure},
    {"flowPrep", polygonFigure<kPrep>},
    {"flowDoc", polygonFigure<kDoc>},
    {"flowOr", orSymbol},
};

}  // namespace

std::span<const kindFigure> mathAndFlowchartFigures() { return kFigures; }

}  // namespace tessaro::render::figures
