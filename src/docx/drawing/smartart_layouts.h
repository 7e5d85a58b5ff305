// Diagrams laid out from their node texts, for SmartArt that comes without a usable drawing
// part. synthesizeSmartArtLayoutKind (smartart.h) splits the text and picks one of seven
// layouts; each gives a group shape whose coordinate space is its own frame in points, so the
// children's offsets and points are points from the frame's top-left corner.
//
// Children are boxes (a size, an offset and the node text) and "polyline" lines (a points
// text and no size or offset):
//   process box  "roundrect", fill EEEEEE, outline 808080 0.75 pt, corner arc 6
//   node box     "roundrect", fill EEEEEE, outline 808080 0.75 pt, corner arc 4
//   root box     "roundrect", fill D6E4FF, outline 808080 0.75 pt, corner arc 4
//   centre box   "roundrect", fill D6E4FF, outline 808080 0.75 pt, corner arc 6
//   matrix cell  "rect", fill from the palette, outline 808080 0.5 pt
//   pyramid level "polyline" (a closed outline), fill from the palette, outline 808080 0.75 pt
//   pyramid text "rect" without colours
//   connector    "polyline", outline 606060 0.75 pt
//   spoke        "polyline", outline A0A0A0 0.5 pt
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docx/parse_state.h"

namespace tessaro::docx {

// The node texts: split at " → " when the text holds it, else at ", ", else the whole text;
// each piece trimmed, empty pieces dropped.
std::vector<std::string> splitDiagramNodes(std::string_view text);

// The layouts other than process, built by synthesizeSmartArtLayoutKind itself. Each is
// called with two or more nodes and a positive width and height.
//   list: full-width boxes stacked with 6 pt gaps; the frame grows to 22 pt per node.
//   cycle: 28 pt high boxes on a ring, the first at the top, joined centre to centre by a
//     closed ring of connectors drawn over them.
//   hierarchy: the first node as a root box at the top, the others in a row at the bottom,
//     each joined to the root by three connectors; the frame is at least 120 pt high.
//   pyramid: one trapezoid level per node from a narrow top to 0.9 of the width, each with
//     its text box; the frame grows to 22 pt per node.
//   matrix: cells on the smallest square grid that holds the nodes, filled row by row.
//   radial: the first node as a centre box, the others on a ring joined to it by spokes.
model::VMLShape synthList(const std::vector<std::string>& nodes, double w, double h);
model::VMLShape synthCycle(const std::vector<std::string>& nodes, double w, double h);
model::VMLShape synthHierarchy(const std::vector<std::string>& nodes, double w, double h);
model::VMLShape synthPyramid(const std::vector<std::string>& nodes, double w, double h);
model::VMLShape synthMatrix(const std::vector<std::string>& nodes, double w, double h);
model::VMLShape synthRadial(const std::vector<std::string>& nodes, double w, double h);

// Points as "x,y x,y ...": each number in the shortest decimal form that reads back to the
// same value, without exponent ("48", "123.5", "154.66666666666666"); a trailing odd number
// is ignored.
std::string formatPolyPoints(const std::vector<double>& xy);

// Truncated series for the ring positions: the angle is brought into -π..π, then
// cos ≈ 1 − x²/2 + x⁴/24 − x⁶/720 and sin ≈ x − x³/6 + x⁵/120 − x⁷/5040. Close to the true
// values near 0, they drift towards ±π (cosApprox(π) ≈ −1.2114, sinApprox(π) ≈ −0.0752); the
// layouts place their nodes by these values.
double cosApprox(double x);
double sinApprox(double x);

// The fill of level or cell i: E8F1FF, FFEFE0, EEF6E2, F4E2F4, E0F4F4, FFF4D6, repeating.
std::string paletteForIndex(std::size_t i);

}  // namespace tessaro::docx
