// The text shown inside a vector shape (VMLShape::TextBoxBlocks, WordArt or TextBox).
#pragma once

#include "model/drawing.h"
#include "render/renderer.h"
#include "render/shapes/geometry.h"

namespace tessaro::render {

// Draws the shape's text into its box. Today only the plain TextBox text is shown, as one line
// in the document's regular font at the default size, 2 pt in from the box's top-left corner;
// rich text-box content and WordArt are not drawn. Never throws: a font the writer refuses is
// logged and the text left out.
void drawShapeBoxContent(renderer& r, const model::VMLShape& shape, const shapeBox& b);

}  // namespace tessaro::render
