// Framed paragraphs (w:framePr) and floating pictures and shapes (wp:anchor), and the float
// wrap band beside which the following lines are narrowed.
//
// There is one band at a time, in r.para.floatBand: a frame, a wrapped floating object or a
// floating table sets it (replacing the one before), a new page drops it, and so does a
// paragraph that starts at or below its bottom (clearExpiredFloatBand).
#pragma once

#include <vector>

#include "model/document.h"
#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// Draws a paragraph with text-frame properties at the frame's place: width w:w, else the
// width of its widest line (at most the text box's), position by resolveFrameX/resolveFrameY,
// or directly below the frame it joins (see frameGroup). Page turns are suppressed while it is
// drawn and the body's band does not narrow it. The text box, cursor and page-break switch are
// left as they were, also on an error (the paragraph's drawing error, rethrown). With wrap
// empty, "auto", "around", "tight" or "through" the frame becomes the float band; as tall as
// its text, or w:h (1.6 x the default size when w:h is not set) when it took no height.
void drawFrame(renderer& r, const model::Paragraph& p);

// The frame's left edge for width `w`: against the page (hAnchor "page"), the text box
// ("text") or the margins (anything else), by xAlign (left/inside, right/outside, center) or
// else at w:x from the reference's left.
double resolveFrameX(const renderer& r, const model::FrameInfo& frame, double w);

// The frame's top: against the cursor (vAnchor "text"), the margins ("margin") or the page
// (anything else), by yAlign (top/inside, bottom/outside, center, with w:h as the height) or
// else at w:y from the reference's top. A frame without vAnchor, yAlign and w:y stays at the
// cursor.
double resolveFrameY(const renderer& r, const model::FrameInfo& frame);

// A floating picture or shape whose text flows over or under it (wrap none, through, behind
// or not given): at its simple position, else at the cursor plus its vertical offset and
// horizontally by its alignment or offset from the text box. A "behind" object goes beneath
// everything on the page. Makes no band; a drawing error is logged.
void drawFloatingShapeBehind(renderer& r, const atom& a);

// A floating picture or shape with square or tight wrap aligned left, right, inside or outside
// of the text box (or at its simple position): drawn at the cursor, or below the current
// band's object when that reaches lower, and made the float band (with its wrap outline for
// tight wrap). A missing picture is not drawn but still makes its band; a drawing error is
// logged.
void drawFloatingShapeWithWrap(renderer& r, const atom& a);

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

// For a line starting at y with left edge x and width w: the edge and width left beside the
// float band. Not applied without a band, for a line at or below the band's bottom, or for a
// line that ends (one default line below y) at or above the band's top. A left band moves the
// start right of the object plus its gap (width 0 when nothing is left), a right band ends
// the line before it. With an outline, the object's extent is the widest crossing from y down
// one default line; a line the outline does not reach keeps its place.
struct bandAdjust {
    bool applied = false;
    double x = 0;
    double w = 0;
};
bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w);

}  // namespace tessaro::render
