// Interim versions of the object services that later stages own: a framed paragraph flows as
// an ordinary one, floating objects are drawn at their offsets from the current line without
// wrapping text, table columns share the width equally and a cell measures as its blocks, and
// a vector shape is drawn as its box with its plain text. Each stage replaces its section.
#include "render/text_services.h"

#include "platform/error.h"
#include "render/colours.h"
#include "render/fonts.h"
#include "render/images.h"
#include "render/layout.h"

namespace tessaro::render {

// ---- frames and floating objects -----------------------------------------------------------

void drawFrame(renderer& r, const docx::Paragraph& p) {
    docx::Paragraph flowing = p;
    flowing.Frame.reset();
    drawParagraph(r, flowing);
}

namespace {

void drawFloating(renderer& r, const atom& a) {
    const atomExtra& e = a.extra();
    const double x = r.marL + e.anchorOffsetXPt;
    const double y = r.cursorY + e.anchorOffsetYPt;
    try {
        if (a.kind == atomShape && e.shape) {
            drawVMLShape(r, *e.shape, x, y, a.width, a.height);
            return;
        }
        const auto& table =
            e.imageID.find(":crop") != std::string::npos ? r.croppedCache : r.doc.Images;
        const auto it = table.find(e.imageID);
        if (it == table.end() || !it->second) return;
        drawTransformedImage(r, it->second, e.imageFlipH, e.imageFlipV, x, y, a.width, a.height,
                             e.imageRotationDeg);
    } catch (const Error& e) {
        r.log("floating object: " + std::string(e.what()));
    }
}

}  // namespace

void drawFloatingShapeBehind(renderer& r, const atom& a) { drawFloating(r, a); }
void drawFloatingShapeWithWrap(renderer& r, const atom& a) { drawFloating(r, a); }
bandAdjust lineBandAdjust(const renderer&, double, double, double) { return {}; }

// ---- table measuring -----------------------------------------------------------------------

std::vector<double> resolveColumnWidths(renderer& r, int n, const docx::Table&) {
    if (n <= 0) return {};
    return std::vector<double>(static_cast<std::size_t>(n), r.contentW / n);
}

double measureCell(renderer& r, const docx::TableCell& cell, double width) {
    const double saved = r.contentW;
    r.contentW = width;
    double h = 0;
    try {
        h = measureBlocks(r, cell.Blocks);
    } catch (...) {
        r.contentW = saved;
        throw;
    }
    r.contentW = saved;
    return h;
}

// ---- shapes --------------------------------------------------------------------------------

void drawVMLShape(renderer& r, const docx::VMLShape& shape, double x, double y, double w,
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
        applyRunFont(r, docx::RunProps{});
        pdf.setX(x + 2);
        pdf.setY(y + 2);
        pdf.textCell(shape.TextBox);
    } catch (const Error&) {
    }
}

}  // namespace tessaro::render
