// Shapes as boxes: the box is stroked (and filled when the shape has a fill colour) and the
// shape's plain text is written inside it.
#include "render/shapes/shapes.h"

#include "platform/base/error.h"
#include "render/text/colours.h"
#include "render/text/fonts.h"

namespace tessaro::render {

void drawVMLShape(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                  double h) {
    if (!(w > 0) || !(h > 0)) return;
    auto& pdf = r.pdf;
    pdf.setLineWidth(shape.StrokeWeightPt > 0 ? shape.StrokeWeightPt : 0.5);
    pdf.setStrokeColor(shape.StrokeColor.empty() ? pdf::Rgb{} : parseHexColor(shape.StrokeColor));
    if (!shape.FillColor.empty()) {
        pdf.setFillColor(parseHexColor(shape.FillColor));
        pdf.rect(x, y, w, h, pdf::Paint::FillStroke);
    } else {
        pdf.rect(x, y, w, h, pdf::Paint::Stroke);
    }
    if (shape.TextBox.empty()) return;
    try {
        applyRunFont(r, model::RunProps{});
        pdf.setX(x + 2);
        pdf.setY(y + 2);
        pdf.textCell(shape.TextBox);
    } catch (const Error&) {
    }
}

}  // namespace tessaro::render
