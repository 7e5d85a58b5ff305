// Decorations drawn with a run's text: underlines, emphasis marks and text borders.
#pragma once

#include <string>

#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// The underline of word atom `a` drawn at x under `baseline`, in the atom's underline style.
void drawUnderline(renderer& r, double x, double baseline, const atom& a);

// The emphasis mark of each character of `a` (w:em).
void drawEmphasisMark(renderer& r, double x, double baseline, const atom& a);

// A run's text border (w:bdr) around the box (x, top, w, h).
void drawRunTextBorder(renderer& r, const std::string& style, const std::string& color,
                       const std::string& art, double width, double x, double top, double w,
                       double h);

}  // namespace tessaro::render
