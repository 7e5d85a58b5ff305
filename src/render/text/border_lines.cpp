// Border lines: paragraph borders, table cell edges and plain page borders all go through
// drawCellEdge, so every border style is drawn the same way everywhere.
#include "render/text/border_lines.h"

#include <algorithm>

#include "model/document.h"
#include "pdf/writer.h"
#include "render/renderer.h"
#include "render/text/colours.h"

namespace tessaro::render {

void drawDashedLine(renderer& r, double x1, double y1, double x2, double y2, double dash,
                    double gap) {
    // A step that does not advance would never end the loop.
    if (!(dash + gap > 0) || !(dash > 0)) return;
    if (x1 == x2 && y1 == y2) return;
    if (y1 == y2) {
        if (!(x2 > x1)) return;
        for (double x = x1; x < x2; x += dash + gap) r.pdf.line(x, y1, std::min(x2, x + dash), y1);
    } else if (x1 == x2) {
        if (!(y2 > y1)) return;
        for (double y = y1; y < y2; y += dash + gap) r.pdf.line(x1, y, x1, std::min(y2, y + dash));
    }
}

bool drawsLine(const model::BorderEdge& edge) {
    return edge.Has() && !edge.Absent();
}

void drawCellEdge(renderer& r, const model::BorderEdge& edge, double x1, double y1, double x2,
                  double y2) {
    if (!drawsLine(edge)) return;
    auto& pdf = r.pdf;
    pdf.setStrokeColor(edge.Color.empty() || edge.Color == "auto" ? pdf::Rgb{}
                                                                  : parseHexColor(edge.Color));
    pdf.setLineWidth(edge.Sz > 0 ? edge.Sz : 0.5);
    if (edge.Style == model::BorderStyle::Dashed) {
        drawDashedLine(r, x1, y1, x2, y2, 3, 2);
    } else if (edge.Style == model::BorderStyle::Dotted) {
        drawDashedLine(r, x1, y1, x2, y2, 1, 2);
    } else if (edge.Style == model::BorderStyle::Double) {
        if (y1 == y2) {
            pdf.line(x1, y1 - 1, x2, y2 - 1);
            pdf.line(x1, y1 + 1, x2, y2 + 1);
        } else {
            pdf.line(x1 - 1, y1, x2 - 1, y2);
            pdf.line(x1 + 1, y1, x2 + 1, y2);
        }
    } else {
        pdf.line(x1, y1, x2, y2);
    }
}

}  // namespace tessaro::render
