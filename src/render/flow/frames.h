// Framed paragraphs and floating objects, and the narrowing of lines beside them.
#pragma once

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Draws a paragraph with text-frame properties (w:framePr) at the frame's place; throws the
// paragraph's drawing error.
void drawFrame(renderer& r, const model::Paragraph& p);

// A floating picture or shape atom drawn behind the text (behindDoc).
void drawFloatingShapeBehind(renderer& r, const atom& a);

// A floating picture or shape atom drawn at its anchor; text that follows wraps around it
// through the renderer's float band.
void drawFloatingShapeWithWrap(renderer& r, const atom& a);

// For a line starting at y with left edge x and width w: the narrowed edge and width beside
// the float band, when the band covers y.
struct bandAdjust {
    bool applied = false;
    double x = 0;
    double w = 0;
};
bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w);

}  // namespace tessaro::render
