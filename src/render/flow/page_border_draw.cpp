// Page borders: the rectangle and the drawing of its edges.
#include "render/flow/page_borders.h"

#include <algorithm>
#include <exception>
#include <string>

#include "render/text/border_lines.h"

namespace tessaro::render {
namespace {

// A zero offset stands for the 24 pt default, so a border without offsets does not lie on the page
// edge or on the text.
double offsetOr24(double offset) { return offset == 0 ? 24 : offset; }

}  // namespace

// Offsets count inward from the page edges, or outward from the margins when OffsetFromText is
// set. On a page 612 pt wide with 72 pt margins, zero offsets put left and right at 24 and 588 in
// the first case, at 48 and 564 in the second.
pageBorderBox pageBorderRect(const renderer& r, const model::PageBorders& b) {
    const auto& pg = r.page;
    if (!b.OffsetFromText) {
        return {offsetOr24(b.OffsetLeftPt), offsetOr24(b.OffsetTopPt),
                pg.pageW - offsetOr24(b.OffsetRightPt), pg.pageH - offsetOr24(b.OffsetBottomPt)};
    }
    // An offset larger than its margin would leave the page, so the box stops 1 pt inside: a 20 pt
    // margin less 24 gives -4, taken as 1.
    return {std::max(1.0, pg.marL - offsetOr24(b.OffsetLeftPt)),
            std::max(1.0, pg.marT - offsetOr24(b.OffsetTopPt)),
            std::min(pg.pageW - 1, pg.pageW - pg.marR + offsetOr24(b.OffsetRightPt)),
            std::min(pg.pageH - 1, pg.pageH - pg.marB + offsetOr24(b.OffsetBottomPt))};
}

void drawPageBorders(renderer& r, const model::PageBorders& borders) {
    if (!borders.Top.Has() && !borders.Bottom.Has() && !borders.Left.Has() &&
        !borders.Right.Has()) {
        return;
    }
    const pageBorderBox box = pageBorderRect(r, borders);
    const struct {
        const model::BorderEdge& edge;
        double x0, y0, x1, y1;
    } sides[] = {
        {borders.Top, box.left, box.top, box.right, box.top},
        {borders.Bottom, box.left, box.bottom, box.right, box.bottom},
        {borders.Left, box.left, box.top, box.left, box.bottom},
        {borders.Right, box.right, box.top, box.right, box.bottom},
    };
    for (const auto& side : sides) {
        if (!side.edge.Has()) continue;
        // Each side has its own try, so one that fails is reported and the others are still drawn.
        try {
            if (!side.edge.Art.empty()) {
                drawArtBorder(r, side.edge, side.x0, side.y0, side.x1, side.y1);
            } else {
                drawCellEdge(r, side.edge, side.x0, side.y0, side.x1, side.y1);
            }
        } catch (const std::exception& err) {
            r.dropped("page border: " + std::string(err.what()));
        }
    }
}

}  // namespace tessaro::render
