// Dispatch from a shape kind to its figure, over the tables of the figure families.
#include "render/shapes/preset_figures.h"

#include <map>
#include <vector>

#include "render/shapes/figure_table.h"

namespace tessaro::render {

namespace figures {

// Maps each fraction pair through the box in the order given, since the polygon and open line
// built from the result join neighbouring points.
std::vector<pdf::Point> toPoints(const shapeBox& b, std::span<const fracPoint> pts) {
    std::vector<pdf::Point> out;
    out.reserve(pts.size());
    for (const fracPoint& p : pts) out.push_back(b.at(p.fx, p.fy));
    return out;
}

void fracPolygon(renderer& r, bool fill, bool stroke, const shapeBox& b,
                 std::span<const fracPoint> pts) {
    drawShapePolygon(r, fill, stroke, toPoints(b, pts));
}

void fracOpenLine(renderer& r, const shapeBox& b, std::span<const fracPoint> pts) {
    drawOpenLine(r, toPoints(b, pts));
}

// Goes straight to the writer with no flags, so the line takes the stroke colour, width and dash
// already in force.
void fracLine(renderer& r, const shapeBox& b, fracPoint from, fracPoint to) {
    const pdf::Point p = b.at(from.fx, from.fy), q = b.at(to.fx, to.fy);
    r.pdf.line(p.X, p.Y, q.X, q.Y);
}

}  // namespace figures

namespace {

using figureMap = std::map<std::string_view, figures::figureFn>;

const figureMap& kindFigures() {
    // Built on the first call and kept until the program ends. The keys are views, so the text
    // behind each f.kind must live as long as the table.
    static const figureMap table = [] {
        figureMap m;
        for (const auto family :
             {figures::basicFigures(), figures::starAndArrowFigures(),
              figures::bracketAndCalloutFigures(), figures::connectorFigures(),
              figures::mathAndFlowchartFigures()}) {
            // emplace leaves an existing entry alone, so if two families list the same kind, the
            // family named earlier above wins.
            for (const figures::kindFigure& f : family) m.emplace(f.kind, f.draw);
        }
        return m;
    }();
    return table;
}

}  // namespace

void drawShapeFigure(renderer& r, const model::VMLShape& shape, bool fill, bool stroke,
                     const shapeBox& b) {
    const figureMap& m = kindFigures();
    if (const auto it = m.find(shape.Kind); it != m.end()) {
        it->second(r, shape, fill, stroke, b);
        return;
    }
    drawShapeRect(r, fill, stroke, b);
}

// Asks the same table that drawShapeFigure dispatches on, so false means exactly the kinds that
// fall back to the rectangle.
bool hasShapeFigure(std::string_view kind) { return kindFigures().contains(kind); }

}  // namespace tessaro::render
