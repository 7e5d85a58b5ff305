// Figures of stars, seals, explosions and block arrows.
#include "render/shapes/figure_table.h"

namespace tessaro::render::figures {

namespace {

void explosion(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawShapeExplosion(r, fill, stroke, b);
}

// Making the direction a template parameter turns each one into a separate function with the
// signature the table stores. A string literal cannot be a template argument, hence the named
// arrays below. Their text must match a name that drawArrow compares with; otherwise nothing is
// drawn.
template <const char* Direction>
void arrow(renderer& r, const model::VMLShape&, bool fill, bool stroke, const shapeBox& b) {
    drawArrow(r, Direction, fill, stroke, b);
}

constexpr char kRight[] = "right";
constexpr char kLeft[] = "left";
constexpr char kUp[] = "up";
constexpr char kDown[] = "down";
constexpr char kLeftRight[] = "leftRight";
constexpr char kUpDown[] = "upDown";

// A shaft rising from the bottom left, turning right at 0.4 H into an arrow head that points
// right with its tip at mid-height.
constexpr fracPoint kBentArrow[] = {{0, 1},      {0, 0.4},   {0.6, 0.4},    {0.6, 0.2},
                                    {1, 0.5},    {0.6, 0.8}, {0.6, 0.6},    {0.15, 0.6},
                                    {0.15, 1}};

// The seal is the same figure as star16, and the explosions and irregular seals all share one
// burst, so the numbered variants look alike. A new arrow direction needs a named array, a row
// here and a branch in drawArrow.
constexpr kindFigure kStarsAndArrows[] = {
    {"star4", starFigure<4>},
    {"star5", starFigure<5>},
    {"star6", starFigure<6>},
    {"star7", starFigure<7>},
    {"star8", starFigure<8>},
    {"star10", starFigure<10>},
    {"star12", starFigure<12>},
    {"star16", starFigure<16>},
    {"star24", starFigure<24>},
    {"star32", starFigure<32>},
    {"seal", starFigure<16>},
    {"explosion1", explosion},
    {"explosion2", explosion},
    {"irregularSeal1", explosion},
    {"irregularSeal2", explosion},
    {"rightArrow", arrow<kRight>},
    {"leftArrow", arrow<kLeft>},
    {"upArrow", arrow<kUp>},
    {"downArrow", arrow<kDown>},
    {"leftRightArrow", arrow<kLeftRight>},
    {"upDownArrow", arrow<kUpDown>},
    {"bentArrow", polygonFigure<kBentArrow>},
};

}  // namespace

std::span<const kindFigure> starAndArrowFigures() { return kStarsAndArrows; }

}  // namespace tessaro::render::figures
