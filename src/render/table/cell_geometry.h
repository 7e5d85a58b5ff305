// Where a cell's content goes inside its box: the four margins as the drawing uses them and
// the rotation that a text direction asks for.
#pragma once

#include <string_view>

#include "model/document.h"
#include "render/table/table_grid.h"

namespace tessaro::render {

// A cell's margins in points; a margin of 0 (none given, none from the table) counts as 4.
struct cellMargins {
    double top = 4, bottom = 4, left = 4, right = 4;
};

inline cellMargins cellMarginsOf(const model::TableCell& c) {
    auto side = [](double v) { return v == 0 ? 4.0 : boundedLength(v); };
    return {side(c.MarginTopPt), side(c.MarginBottomPt), side(c.MarginLeftPt), side(c.MarginRightPt)};
}

// The rotation of a cell's content for its text direction, in the PDF writer's degrees
// (counter-clockwise on the page): "btLr" and "lrTbV" read from bottom to top (+90), "tbRl"
// and "tbRlV" from top to bottom (-90), "tbLrV" upside down (180); 0 for anything else.
inline double textDirectionAngle(std::string_view dir) {
    if (dir == "btLr" || dir == "lrTbV") return 90;
    if (dir == "tbRl" || dir == "tbRlV") return -90;
    if (dir == "tbLrV") return 180;
    return 0;
}

}  // namespace tessaro::render
