// Framed paragraphs (w:framePr) and floating pictures and shapes (wp:anchor), and the float
// wrap band beside which the following lines are narrowed.
//
// The bands in force are in r.para.floatBands: a frame, a wrapped floating object or a
// floating table adds its own (addFloatBand), a new page drops them all, and a paragraph that
// starts at or below a band's bottom drops that band (clearExpiredFloatBand). A line keeps
// clear of every band it is beside, at the left and the right together.
//
// A floating object whose document says what its place is measured from is placed by
// placeAnchoredObject; one that does not (or gives a simple position) by
// drawFloatingShapeBehind or drawFloatingShapeWithWrap, against the cursor and text box.
#pragma once

#include <vector>

#include "model/document.h"
#include "pdf/writer.h"
#include "render/renderer.h"
#include "render/text/atoms.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// The frame's left edge for width `w`: against the page (hAnchor "page"), the text box
// ("text") or the margins (anything else), by xAlign (left/inside, right/outside, center) or
// else at w:x from the reference's left.
double resolveFrameX(const renderer& r, const model::FrameInfo& frame, double w);

// The frame's top: against the cursor (vAnchor "text"), the margins ("margin") or the page
// (anything else), by yAlign (top/inside, bottom/outside, center, with w:h as the height) or
// else at w:y from the reference's top. A frame without vAnchor, yAlign and w:y stays at the
// cursor.
double resolveFrameY(const renderer& r, const model::FrameInfo& frame);

// The top-left corner of an object placed by reference. Horizontally against the page, the
// margins ("margin": the page's text area), the column (the paragraph's text box before its
// indents; also for a reference not named), the character, or one of the four margin areas
// ("insideMargin" is the left margin on odd pages and the right one on even pages,
// "outsideMargin" the other); vertically against the page, the margins, the paragraph (its
// top; also for a reference not named), the line (one default line tall), the top or bottom
// margin area ("insideMargin" the top, "outsideMargin" the bottom). Within it by the align
// (left/top at its start, right/bottom at its end, center in its middle, inside and outside
// as the start or end the page's side gives), else at the offset from its start.
pdf::Point resolveAnchorPlace(const renderer& r, const atom& a, const anchorOrigin& at);

// A wrap outline in page points and its vertical extent.
struct wrapOutline {
    std::vector<polyVertex> vertices;
    double minY = 0;
    double maxY = 0;
};

// The outline of wp:wrapPolygon points (21600 units across the object, or the largest
// coordinate when that is larger) over the object box at (x, y) of w x h points. Empty with
// fewer than 3 points, an empty box, or more than limits::kMaxWrapPolygonVertices points
// (the box is wrapped instead).
wrapOutline buildWrapPolygon(const std::vector<model::WrapPathPoint>& points, double x, double y,
                             double w, double h);

// Where the polygon's non-horizontal edges cross height y: the smallest and largest x. An
// edge counts from its lower end up to, not including, its upper end; no hit outside
// [minY, maxY].
struct scanHit {
    bool hit = false;
    double minX = 0, maxX = 0;
};
scanHit polygonScanline(const std::vector<polyVertex>& v, double minY, double maxY, double y);

}  // namespace tessaro::render
