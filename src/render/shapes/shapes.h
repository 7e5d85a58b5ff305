// The vector-shape drawer: every kind of shape (DrawingML, VML, SmartArt, EMF groups, ink,
// placeholders and chart frames) is drawn through it.
//
// The drawer runs fixed steps: rotation, chart frame, glow, outer shadow, outline and dash,
// fill, then the custom path or the pattern and the kind's figure, the gradient overlay, the
// inner shadow, the text and the children. It sets the stroke and fill colours, the line width
// and the font as it goes and leaves them as its last step set them; the dash pattern and the
// rotation it sets are undone on every way out.
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the shape into the box with top-left (x, y) and size w x h (page points, y down).
// Nothing for a box whose size is not positive or whose numbers are not finite (or beyond the
// page coordinates a PDF can hold). Never throws for the shape's content.
//   - Colours are read with shapeColour (hexadecimal forms, VML colour names, palette
//     indexes dropped); a fill colour that names no colour counts as no fill colour.
//   - Outline: never with NoStroke; else drawn when the shape has a stroke colour or has no
//     fill colour; black when it has none or it names none; StrokeWeightPt wide, 0.5 pt when
//     not positive; dashed by DashStyle, else by StrokeDash. A shape with neither outline nor
//     fill draws no figure.
//   - Fill: FillColor, else the first stop of a gradient (a kind and at least two stops).
//   - Picture: stretched over the box, above the fill and below the outline and text (its
//     crop shown as cut; an EMF picture drawn as its shapes; nothing when not loaded).
//   - Rotation: RotationDeg clockwise about the box centre, plus 180 degrees with FlipV. A
//     "line" is mirrored instead: FlipH and FlipV swap its ends across the box.
//   - WordArt (TextBox with WordArt, no blocks) is its text alone, without outline or fill.
//   - A shape with a chart is only framed (grey, 0.5 pt) and the chart drawn inside.
//   - A custom path replaces the kind's figure (and pattern, gradient, inner shadow).
void drawVMLShape(renderer& r, const model::VMLShape& shape, double x, double y, double w,
                  double h);

// Draws the document's picture `picture.ImageID` stretched over the box, its crop shown
// without new pixels; an EMF picture kept as shapes (Document::EMFShapes) is drawn as those;
// nothing when the document holds neither. A picture the writer refuses is logged.
void drawPictureInBox(renderer& r, const model::ShapePicture& picture, double x, double y,
                      double w, double h);

// Draws the children of a group into the box with corners (x0, y0) and (x1, y1). With a
// coordinate space (CoordSizeW and CoordSizeH both positive) each child is placed at its
// offset and size scaled from that space (a size that is not positive counts as 1), and the
// points of a "polyline" or "polygon" child are scaled by the same factors; without
// one, each child keeps its size (the whole box when a side is not positive), shrunk to fit
// the box with its proportions kept, and is centred. With ClipToBox nothing of the children
// shows outside the box. Called by drawVMLShape.
void drawVMLChildren(renderer& r, const model::VMLShape& shape, double x0, double y0, double x1,
                     double y1);

}  // namespace tessaro::render
