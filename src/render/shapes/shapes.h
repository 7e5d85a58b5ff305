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
#include "render/text/called_above.h"

namespace tessaro::render {

// Draws the document's picture `picture.ImageID` stretched over the box, its crop shown
// without new pixels; an EMF picture kept as shapes (Document::EMFShapes) is drawn as those;
// nothing when the document holds neither. A picture the writer refuses is logged.
void drawPictureInBox(renderer& r, const model::ShapePicture& picture, double x, double y,
                      double w, double h);

// The flips a shape is drawn with: its own FlipH and FlipV, each turned over once more by the
// flips of every group it stands in.
struct shapeFlips {
    bool h = false;
    bool v = false;
};

// Draws the children of a group into the box with corners (x0, y0) and (x1, y1). With a
// coordinate space (CoordSizeW and CoordSizeH both positive) each child is placed at its
// offset and size scaled from that space (a size that is not positive counts as 1), and the
// points of a "polyline" or "polygon" child are scaled by the same factors; without
// one, each child keeps its size (the whole box when a side is not positive), shrunk to fit
// the box with its proportions kept, and is centred. With ClipToBox nothing of the children
// shows outside the box. The group's `flips` mirror each child's place across the box and
// flip the child once more (its figure is mirrored, its text stays readable, and under one
// flip its rotation turns the other way). Called by drawVMLShape.
void drawVMLChildren(renderer& r, const model::VMLShape& shape, double x0, double y0, double x1,
                     double y1, shapeFlips flips);

}  // namespace tessaro::render
