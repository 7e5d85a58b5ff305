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

// Each margin held by boundedLength; *capped is set when one was.
inline cellMargins cellMarginsOf(const model::TableCell& c, bool* capped = nullptr) {
    auto side = [capped](double v) { return v == 0 ? 4.0 : boundedLength(v, capped); };
    return {side(c.MarginTopPt), side(c.MarginBottomPt), side(c.MarginLeftPt), side(c.MarginRightPt)};
}

// The rotation of a cell's content for its text direction, in the PDF writer's degrees
// (counter-clockwise on the page): BtLr and LrTbV read from bottom to top (+90), TbRl and
// TbRlV from top to bottom (-90), TbLrV upside down (180); 0 for anything else.
inline double textDirectionAngle(model::TextDirection dir) {
    using enum model::TextDirection;
    if (dir == BtLr || dir == LrTbV) return 90;
    if (dir == TbRl || dir == TbRlV) return -90;
    if (dir == TbLrV) return 180;
    return 0;
}

}  // namespace tessaro::render
