// Page borders: the margins they push inward (the drawing: page_border_draw.cpp).
#include "render/flow/page_borders.h"

#include <algorithm>

namespace tessaro::render {

void applyPageBorderMargins(renderer& r, const model::PageBorders& borders) {
    if (borders.OffsetFromText) return;
    auto raise = [](double& margin, const model::BorderEdge& edge, double offset) {
        if (!edge.Has()) return;
        margin = std::max(margin, (offset == 0 ? 24 : offset) + edge.Sz + 4);
    };
    raise(r.page.marT, borders.Top, borders.OffsetTopPt);
    raise(r.page.marB, borders.Bottom, borders.OffsetBottomPt);
    raise(r.page.marL, borders.Left, borders.OffsetLeftPt);
    raise(r.page.marR, borders.Right, borders.OffsetRightPt);
    if (borders.Top.Has() || borders.Bottom.Has() || borders.Left.Has() || borders.Right.Has()) {
        r.page.contentW = r.page.pageW - r.page.marL - r.page.marR;
    }
}

}  // namespace tessaro::render
