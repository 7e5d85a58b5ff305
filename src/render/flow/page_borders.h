// Page borders: the rectangle they are drawn on, the margins they push inward, and the drawer
// of their edges (plain lines, or rows of an art border's symbol glyph). Which pages show them
// (PageBorders::Display) is the page decoration pass's choice.
#pragma once

#include <string>
#include <string_view>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Raises the renderer's margins for borders measured from the page edge and recomputes
// contentW: each present edge needs its offset (24 when 0) plus its width plus 4 points.
// Nothing for borders measured from the text or without a present edge.
void applyPageBorderMargins(renderer& r, const model::PageBorders& borders);

// The border rectangle in page points, offsets of 0 counting as 24: from the page edge, or
// around the text box (kept 1 point inside the page) when OffsetFromText is set.
struct pageBorderBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};
pageBorderBox pageBorderRect(const renderer& r, const model::PageBorders& borders);

// Draws the present edges of `borders` on the current page, with the page geometry of the
// renderer. Which pages show them (PageBorders::Display) is the caller's choice. Never throws.
void drawPageBorders(renderer& r, const model::PageBorders& borders);

// The symbol an art border repeats and its colour when the edge gives none ("auto" or empty):
// both empty for the empty name; U+25A0 in grey for a name that is not known. Names match
// exactly, letter case included.
struct artGlyph {
    std::string glyph;   // one character, UTF-8
    std::string colour;  // six hexadecimal digits
};
artGlyph artBorderGlyph(std::string_view art);

// One art edge along a vertical (x0 == x1) or horizontal line: the glyph in the regular font at
// the edge width (10 when not positive, kept within 4..36 points) every 0.95 x that size,
// centred on the line. Throws only when the regular font cannot be set.
void drawArtBorder(renderer& r, const model::BorderEdge& edge, double x0, double y0, double x1,
                   double y1);

}  // namespace tessaro::render
