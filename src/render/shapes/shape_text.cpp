// Shape text: the plain text only, so far (see the header).
#include "render/shapes/shape_text.h"

#include <string>

#include "platform/base/error.h"
#include "render/text/fonts.h"

namespace tessaro::render {

void drawShapeBoxContent(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    if (shape.TextBox.empty()) return;
    try {
        applyRunFont(r, model::RunProps{});
        r.pdf.setX(b.x0 + 2);
        r.pdf.setY(b.y0 + 2);
        r.pdf.textCell(shape.TextBox);
    } catch (const Error& e) {
        r.log("shape text: " + std::string(e.what()));
    }
}

}  // namespace tessaro::render
