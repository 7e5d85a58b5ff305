// Pattern fills: the background colour only, so far (see the header).
#include "render/shapes/pattern_fill.h"

#include "render/text/colours.h"

namespace tessaro::render {

void drawPatternTile(renderer& r, const model::PatternFill& pattern, const shapeBox& b) {
    if (pattern.BgHex.empty()) return;
    r.pdf.setFillColor(parseHexColor(pattern.BgHex));
    r.pdf.rect(b.x0, b.y0, b.w(), b.h(), pdf::Paint::Fill);
}

}  // namespace tessaro::render
