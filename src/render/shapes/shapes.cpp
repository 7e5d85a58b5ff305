// The shape drawer's steps, in order. The figures, outline details, effects, pattern fills,
// text and charts are drawn by their own files; this one decides when each is called, with
// which fill and stroke flags, and puts the dash and the rotation back.
#include "render/shapes/shapes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/base/error.h"
#include "render/image/images.h"
#include "render/scope_guard.h"
#include "render/shapes/custom_path.h"
#include "render/shapes/geometry.h"
#include "render/shapes/line_ends.h"
#include "render/shapes/pattern_fill.h"
#include "render/shapes/preset_figures.h"
#include "render/shapes/shape_colours.h"
#include "render/shapes/shape_effects.h"
#include "render/shapes/shape_text.h"
#include "render/text/called_above.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// Box values beyond this many points are no page's: the figures would only be dropped one by
// one by the writer, and a group would pass them on to every child.
constexpr double kMaxBoxPoints = 1e6;

// Whether a box can be drawn in: finite, within reach, and of positive sides, or for a `flat`
// figure (a line or connector) of one positive side and the other 0.
bool usableBox(double x, double y, double w, double h, bool flat) {
    const auto ok = [](double v) { return std::isfinite(v) && std::abs(v) <= kMaxBoxPoints; };
    if (!ok(x) || !ok(y) || !ok(w) || !ok(h)) return false;
    return (w > 0 && h > 0) || (flat && w >= 0 && h >= 0 && (w > 0 || h > 0));
}

// Whether the shape's figure is a line or connector drawn from its kind.
bool isOpenLine(const model::VMLShape& s) {
    return s.CustomPath.empty() && model::isOpenLineKind(s.Kind);
}

bool hasGradient(const model::VMLShape& s) {
    return s.GradientKind != model::GradientKind::None && s.GradientStops.size() >= 2;
}

void drawShapePicture(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    if (shape.Picture) drawPictureInBox(r, *shape.Picture, b.x0, b.y0, b.w(), b.h());
}

// drawVMLShape for a shape whose points text is scaled by (sx, sy): a child of a group with
// a coordinate space has its points in the group's units, like its offset and size. `outer`
// are the flips of the groups the shape stands in (see drawVMLChildren).
void drawShapeScaled(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                     double h, double sx, double sy, shapeFlips outer);

}  // namespace

void drawVMLShape(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                  double h) {
    drawShapeScaled(r, shape, x, y, w, h, 1, 1, {});
}

namespace {

// The outline a shape is drawn with.
struct shapeOutline {
    bool stroke;  // whether the shape has one
    Rgb colour;
    double width;
};

// A shape has an outline unless it says it has none, or it has a fill colour and no stroke
// colour (a fill colour that names no colour counts as no fill). The colour is black when
// none is given.
shapeOutline outlineOf(const model::VMLShape& shape, const std::optional<Rgb>& fillColor) {
    return {!shape.NoStroke && (!shape.StrokeColor.empty() || !fillColor),
            shapeColourOrBlack(shape.StrokeColor),
            shape.StrokeWeightPt > 0 ? shape.StrokeWeightPt : 0.5};
}

void setOutline(renderer& r, const shapeOutline& outline) {
    r.pdf.setStrokeColor(outline.colour);
    r.pdf.setLineWidth(outline.width);
}

// A chart shape: a thin grey frame and the chart in it.
void drawChartShape(renderer& r, const model::ChartData& chart, const shapeBox& box) {
    r.pdf.setStrokeColor({160, 160, 160});
    r.pdf.setLineWidth(0.5);
    drawShapeRect(r, false, true, box);
    drawChart(r, chart, box.x0, box.y0, box.x1, box.y1);
}

// The colour the shape is filled with: its fill colour, else its gradient's first stop (the
// gradient itself is laid over the figure afterwards); nothing when it has neither.
std::optional<Rgb> fillOf(const model::VMLShape& shape, const std::optional<Rgb>& fillColor) {
    if (fillColor) return fillColor;
    if (hasGradient(shape)) return shapeColourOrBlack(shape.GradientStops.front().Color);
    return std::nullopt;
}

// The figure with its fill and outline: a pattern stands in for the fill, a picture lies over
// the fill and under the outline.
void drawShapeFigureLayers(renderer& r, const model::VMLShape& shape, const shapeBox& box,
                           bool fill, const shapeOutline& outline) {
    if (shape.Pattern &&
        (shape.Kind == "rect" || shape.Kind == "roundrect" || shape.Kind.empty())) {
        // The pattern stands in for the fill; the outline goes over it.
        drawPatternTile(r, *shape.Pattern, box);
        setOutline(r, outline);
        if (outline.stroke) drawShapeRect(r, false, true, box);
    } else if (shape.Picture) {
        // The picture lies over the fill and under the outline.
        if (fill) drawShapeFigure(r, shape, true, false, box);
        drawShapePicture(r, shape, box);
        if (outline.stroke) drawShapeFigure(r, shape, false, true, box);
    } else if (fill || outline.stroke) {
        // Neither only for a shape without outline (NoStroke) and fill: nothing to draw.
        drawShapeFigure(r, shape, fill, outline.stroke, box);
    }
}

// The shape's figure (a custom path or the shape's own, with its picture and gradient),
// mirrored across the box on each axis of `flips`.
void drawShapeFigureMirrored(renderer& r, const model::VMLShape& shape, const shapeBox& box,
                             shapeFlips flips, bool fill, const shapeOutline& outline) {
    const bool mirrored = flips.h || flips.v;
    if (mirrored) r.pdf.mirror(flips.h, flips.v, box.cx(), box.cy());
    const scopeExit unmirror([&r, mirrored] {
        if (mirrored) r.pdf.endRotation();
    });
    // Mirrored page coordinates are not where the figure lands, as with a rotation.
    const saved turned(r.drawing.shapeRotations, r.drawing.shapeRotations + (mirrored ? 1 : 0));
    if (!shape.CustomPath.empty()) {
        if (fill || outline.stroke) drawCustomPath(r, shape.CustomPath, fill, outline.stroke, box);
        drawShapePicture(r, shape, box);
        return;
    }
    drawShapeFigureLayers(r, shape, box, fill, outline);
    if (hasGradient(shape)) {
        overlayGradient(r, shape, box);
        if (outline.stroke) {
            setOutline(r, outline);
            drawShapeRect(r, false, true, box);
        }
    }
}

// The shape's body once its outline, dash and fill colour are set: the figure mirrored by
// `flips`, then the inner shadow over it (not for a custom path), then its text, upright and
// readable, and its children, placed and flipped by `flips`.
void drawShapeBody(renderer& r, const model::VMLShape& shape, const shapeBox& box,
                   shapeFlips flips, bool fill, const shapeOutline& outline) {
    drawShapeFigureMirrored(r, shape, box, flips, fill, outline);
    if (shape.CustomPath.empty() && shape.InnerShadow) drawShapeInnerShadow(r, shape, box);
    drawShapeBoxContent(r, shape, box);
    drawVMLChildren(r, shape, box.x0, box.y0, box.x1, box.y1, flips);
}

void drawShapeScaled(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                     double h, double sx, double sy, shapeFlips outer) {
    if (!usableBox(x, y, w, h, isOpenLine(shape))) return;
    auto& pdf = r.pdf;

    // The figure is flipped first and then turned. Inside a group mirrored on one axis the
    // shape turns the other way, as its mirror image does.
    const shapeFlips flips{shape.FlipH != outer.h, shape.FlipV != outer.v};
    double angle = outer.h != outer.v ? -shape.RotationDeg : shape.RotationDeg;
    if (!std::isfinite(angle)) angle = 0;
    const bool rotated = std::fmod(angle, 360) != 0;
    // The document's angles turn clockwise; the writer's positive angles counter-clockwise.
    if (rotated) pdf.rotate(-angle, x + w / 2, y + h / 2);
    const scopeExit unrotate([&pdf, rotated] {
        if (rotated) pdf.endRotation();
    });
    const saved rotations(r.drawing.shapeRotations, r.drawing.shapeRotations + (rotated ? 1 : 0));

    const shapeBox box{x, y, x + w, y + h, sx, sy};

    if (shape.WordArt && shape.TextBoxBlocks.empty() && !shape.TextBox.empty()) {
        // WordArt is its letters alone: the fill colours them, and no box is drawn.
        drawShapeBoxContent(r, shape, box);
        return;
    }
    if (shape.Chart) return drawChartShape(r, *shape.Chart, box);

    drawShapeGlow(r, shape, box);
    drawShapeShadow(r, shape, box);

    const std::optional<Rgb> fillColor = shapeColour(shape.FillColor);
    const shapeOutline outline = outlineOf(shape, fillColor);
    setOutline(r, outline);

    // Dash, removed again after the children.
    const std::string& dashName = shape.DashStyle.empty() ? shape.StrokeDash : shape.DashStyle;
    const bool dashed = applyDashStyle(r, dashName, outline.width);
    const scopeExit undash([&pdf, dashed] {
        if (dashed) pdf.clearDash();
    });

    const std::optional<Rgb> fill = fillOf(shape, fillColor);
    if (fill) pdf.setFillColor(*fill);
    // The shape's text and children stand on its fill.
    const saved backdrop(r.drawing.backdrop, fill ? fill : r.drawing.backdrop);

    drawShapeBody(r, shape, box, flips, fill.has_value(), outline);
}

}  // namespace

void drawPictureInBox(renderer& r, const model::ShapePicture& picture, double x, double y,
                      double w, double h) {
    const model::ShapePicture& p = picture;
    if (const auto it = r.doc.Images.find(p.ImageID); it != r.doc.Images.end() && it->second) {
        try {
            drawImage(r,
                      cropView(it->second, p.CropTopPct, p.CropBottomPct, p.CropLeftPct,
                               p.CropRightPct),
                      x, y, w, h);
        } catch (const Error& e) {
            r.log("shape picture: " + std::string(e.what()));
        }
    } else if (const auto emf = r.doc.EMFShapes.find(p.ImageID);
               emf != r.doc.EMFShapes.end() && emf->second) {
        drawVMLShape(r, *emf->second, x, y, w, h);
    }
}

void drawVMLChildren(renderer& r, const model::VMLShape& shape, double x0, double y0, double x1,
                     double y1, shapeFlips flips) {
    const double W = x1 - x0, H = y1 - y0;
    if (shape.Children.empty() || !(W > 0) || !(H > 0)) return;
    if (shape.ClipToBox) {
        const pdf::Point corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        r.pdf.beginClip(corners);
    }
    const scopeExit unclip([&r, &shape] {
        if (shape.ClipToBox) r.pdf.endClip();
    });
    // A child at (cx, cy), cw x ch, stands at its mirror image in a flipped group.
    const auto place = [&](const model::VMLShape& child, double cx, double cy, double cw,
                           double ch, double sx, double sy) {
        if (flips.h) cx = x0 + x1 - cx - cw;
        if (flips.v) cy = y0 + y1 - cy - ch;
        drawShapeScaled(r, child, cx, cy, cw, ch, sx, sy, flips);
    };
    if (shape.CoordSizeW > 0 && shape.CoordSizeH > 0) {
        const double sx = W / shape.CoordSizeW, sy = H / shape.CoordSizeH;
        for (const model::VMLShape& child : shape.Children) {
            const model::ShapeSides c =
                model::shapeSidesOr(child.Kind, child.WidthPt, child.HeightPt, {1, 1});
            place(child, x0 + child.OffsetXPt * sx, y0 + child.OffsetYPt * sy, c.W * sx,
                  c.H * sy, sx, sy);
        }
        return;
    }
    for (const model::VMLShape& child : shape.Children) {
        double cw = child.WidthPt, ch = child.HeightPt;
        if (!(cw > 0) || !(ch > 0)) {
            // A line flat along one side keeps its length (held to the box); any other shape
            // with a side missing fills the box.
            const bool flat = model::isOpenLineKind(child.Kind) && (cw > 0 || ch > 0);
            cw = flat ? std::clamp(cw, 0.0, W) : W;
            ch = flat ? std::clamp(ch, 0.0, H) : H;
        } else if (cw > W || ch > H) {
            const double k = std::min(W / cw, H / ch);
            cw *= k;
            ch *= k;
        }
        place(child, x0 + (W - cw) / 2, y0 + (H - ch) / 2, cw, ch, 1, 1);
    }
}

}  // namespace tessaro::render
