// Framed paragraphs (w:framePr) and floating pictures and shapes (wp:anchor), and the float
// wrap band beside which the following lines are narrowed.
//
// There is one band at a time, in r.para.floatBand: a frame, a wrapped floating object or a
// floating table sets it (replacing the one before), a new page drops it, and so does a
// paragraph that starts at or below its bottom (clearExpiredFloatBand).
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

// Where the paragraph that holds a floating object stands while its lines are laid out.
struct anchorOrigin {
    double paragraphTop = 0;  // the top of its first line
    double lineTop = 0;       // the top of the line being filled
    double characterX = 0;    // where the next character of that line goes
};

// Whether the object's document says what its place is measured from (a DrawingML
// relativeFrom, or a VML absolute position) and gives no simple position: such an object is
// placed by placeAnchoredObject.
bool placedByReference(const atom& a);

// Whether such an object can be placed before its paragraph's lines are laid out: one that is
// not measured from the line or the character it stands at.
bool placedBeforeLines(const atom& a);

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

// Draws an object placed by reference at its place and wraps the text as its wrap says:
// "square", "tight" and "through" make the float band beside it (the outline for the last
// two), on the side its wrap text names, else on the side where the column leaves more room;
// "topAndBottom" makes a band no line stands beside, so the text goes on below it; "behind"
// draws it beneath everything on the page; anything else draws it over the text. A band of an
// object that ends above the cursor is not made (the band in force stays). A missing picture
// is not drawn but still makes its band; a drawing error is logged.
void placeAnchoredObject(renderer& r, const atom& a, const anchorOrigin& at);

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
// the line before it, a "both" band leaves width 0. With an outline, the object's extent is the widest crossing from y down
// one default line; a line the outline does not reach keeps its place.
struct bandAdjust {
    bool applied = false;
    double x = 0;
    double w = 0;
};
bandAdjust lineBandAdjust(const renderer& r, double y, double x, double w);

}  // namespace tessaro::render
