// Decorations drawn with a run's text: underlines in their fifteen styles, strike lines,
// emphasis marks and text borders, and the patterned horizontal lines the underlines use.
//
// Coordinates are points, y growing downwards; `baseline` is the text's baseline. Every
// function changes the writer's line width and colours as it draws and leaves them so (the
// line drawer sets what it needs before each text); the underline uses the stroke colour
// current when it is called.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// The underline of word atom `a` from x to x + its width, 1 pt below `baseline`, in the
// atom's UnderlineStyle (single when unset).
void drawUnderline(renderer& r, double x, double baseline, const atom& a);

// The same for any span: an underline of `style` from x1 to x2.
void drawUnderlineSpan(renderer& r, double x1, double x2, double baseline,
                       model::UnderlineStyle style);

// The strike (0.5 pt at 0.35 x the ascent above the baseline) and double strike (two lines
// 0.7 pt either side of it) of `props` from x1 to x2, for text of font size `size`.
void drawStrikeLines(renderer& r, double x1, double x2, double baseline, double size,
                     const model::RunProps& props);

// The underline and strike lines under the space atom atoms[i], drawn from x over width w:
// a run's underline and strike cover its spaces between words (except the "words" underline,
// which skips them), so a space gets each line that its own run and the words on either side
// of it on the line all carry. Spaces at the start or end of a line get none.
void drawSpaceDecorations(renderer& r, std::span<const atom> atoms, std::size_t i, double x,
                          double w, double baseline);

// One emphasis mark (w:em) per character of `a`, centred over it: a filled dot (also for
// unknown names), a dot under the baseline (underDot), a circle or a comma. Leaves the
// writer's font size at the default size.
void drawEmphasisMark(renderer& r, double x, double baseline, const atom& a);

// A run's text border (w:bdr): the outline of the box (x, top, w, h) grown by 1 pt on every
// side, the edge's width wide (0.5 when not positive), in its colour (grey for empty or
// "auto"); nothing for an edge that is not set or is an explicit absence ("none", "nil").
// Leaves the stroke colour black.
void drawRunTextBorder(renderer& r, const model::BorderEdge& edge, double x, double top, double w,
                       double h);

// Patterned horizontal lines from x1 to x2 at y. Dashes: `dash` on, `gap` off. Dash-dot:
// dash 3, gap 1.5, dot 0.5, gap 1.5. Dash-dot-dot: dash 3, then two dots of 0.5, with gaps of
// 1.2. These three set the line width. The zigzag keeps the current line width: segments of
// half a period (3 when `period` is not positive) alternately rising from y + amplitude to
// y - amplitude and falling back, the first one rising; the last is cut in x only.
void drawDashedHLine(renderer& r, double x1, double x2, double y, double dash, double gap,
                     double lineWidth);
void drawDashDotHLine(renderer& r, double x1, double x2, double y, double lineWidth);
void drawDashDotDotHLine(renderer& r, double x1, double x2, double y, double lineWidth);
void drawWaveHLine(renderer& r, double x1, double x2, double y, double amplitude, double period);

}  // namespace tessaro::render
