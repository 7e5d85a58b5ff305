// Figures of brackets and braces (open lines) and callouts (a box with a tail below it).
#include <array>

#include "render/shapes/figure_table.h"

namespace tessaro::render::figures {

namespace {

constexpr fracPoint kBracket[] = {{0.2, 0}, {0, 0}, {0, 1}, {0.2, 1}};
constexpr fracPoint kBrace[] = {{0.4, 0}, {0, 0.25}, {0.2, 0.5}, {0, 0.75}, {0.4, 1}};
constexpr fracPoint kLeftBracket[] = {{0.5, 0}, {0, 0}, {0, 1}, {0.5, 1}};
constexpr fracPoint kRightBracket[] = {{0.5, 0}, {1, 0}, {1, 1}, {0.5, 1}};
constexpr fracPoint kPairLeft[] = {{0.06, 0}, {0, 0}, {0, 1}, {0.06, 1}};
constexpr fracPoint kPairRight[] = {{0.94, 0}, {1, 0}, {1, 1}, {0.94, 1}};

// A curly brace at the left side (its point at x0) or, mirrored, at the right side: tips
// `tip` of the width in from the side, the column `column` in.
std::array<fracPoint, 7> brace(bool right, double tip, double column) {
    const auto x = [right](double f) { return right ? 1 - f : f; };
    return {{{x(tip), 0},
             {x(column), 0.1},
             {x(column), 0.45},
             {x(0), 0.5},
             {x(column), 0.55},
             {x(column), 0.9},
             {x(tip), 1}}};
}

void bracketPair(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, kPairLeft);
    fracOpenLine(r, b, kPairRight);
}

void leftBrace(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, brace(false, 0.3, 0.12));
}

void rightBrace(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, brace(true, 0.3, 0.12));
}

void bracePair(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, brace(false, 0.3, 0.12));
    fracOpenLine(r, b, brace(true, 0.3, 0.12));
}

void bracePairAlt(renderer& r, const model::VMLShape&, bool, bool, const shapeBox& b) {
    fracOpenLine(r, b, brace(false, 0.15, 0.06));
    fracOpenLine(r, b, brace(true, 0.15, 0.06));
}

// The tail below the box, 0.15 H deep, near its left side.
constexpr fracPoint kTail[] = {{0.1, 1}, {0.3, 1}, {0.2, 1.15}};

void rectCallout(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
    fracPolygon(r, fill, stroke, b, kTail);
}

void ellipseCallout(renderer& r, const model::VMLShape&, bool fill, bool stroke,
                    const shapeBox& b) {
    drawShapeOval(r, fill, stroke, b);
    fracPolygon(r, fill, stroke, b, kTail);
}

void rect(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeRect(r, fill, stroke, b);
}

constexpr kindFigure kFigures[] = {
    {"bracket", openLineFigure<kBracket>},
    {"brace", openLineFigure<kBrace>},
    {"leftBracket", openLineFigure<kLeftBracket>},
    {"rightBracket", openLineFigure<kRightBracket>},
    {"bracketPair", bracketPair},
    {"leftBrace", leftBrace},
    {"rightBrace", rightBrace},
    {"bracePair", bracePair},
    {"bracePairAlt", bracePairAlt},
    {"callout", rectCallout},
    {"calloutRect", rectCallout},
    {"calloutRoundRect", rectCallout},
    {"calloutEllipse", ellipseCallout},
    {"wedgeRectCallout", rect},
    {"wedgeRoundRectCallout", rect},
};

}  // namespace

std::span<const kindFigure> bracketAndCalloutFigures() { return kFigures; }

}  // namespace tessaro::render::figures
