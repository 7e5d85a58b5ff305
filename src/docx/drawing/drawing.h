// DrawingML drawings (w:drawing) as the run reader sees them, with the text boxes that
// DrawingML and VML shapes hold. What a drawing is made of has headers of its own: colours
// (colors.h), gradient and pattern fills (fills.h), effects (effects.h), outlines (lines.h)
// and geometry (geometry.h). The other drawing readers have theirs too: VML shapes (vml.h),
// SmartArt (smartart.h), ink (ink.h) and SVG pictures (svg.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"
#include "docx/drawing/geometry.h"

namespace tessaro::docx {

// Fills one record from a w:drawing element (inline or anchored): picture id (a:blip embed,
// or the svgBlip's when `doc` holds that picture) and picture effects, extent, crops,
// rotation and flips, anchor, positions, wrap and wrap polygon, alternative text, click link,
// relative size, preset or custom geometry, fill (solid, style reference, pattern, gradient),
// outline, effect list, text-box body properties and content, group flag and shape count,
// chart and diagram ids. Elements count by local name wherever they stand in the drawing
// (groups, canvases, alternate content, extension lists); colours are resolved against the
// theme of `doc`. Fill, pattern, gradient and effects come from the first element that gives
// them; geometry, outline colour, text box and picture id from the last.
// A text box is decoded as a story of `doc`: bookmarks and permission ranges inside it are
// recorded there, so `doc` must be the document being built (never a const object). With a
// session, custom geometry text counts against the parse's limits::kMaxCustomPathBytes.
drawingInfo findDrawingInfo(pugi::xml_node drawing, const Document& doc,
                            parseSession* session = nullptr);

// The vertices of a wp:wrapPolygon (every start and lineTo below it, in order; coordinates
// 0 when not integers), a last vertex repeating the first dropped.
std::vector<WrapPathPoint> parseWrapPolygon(pugi::xml_node polygon);

// The character data directly inside `el`, child elements skipped with their content.
std::string readElementText(pugi::xml_node el);

// --- Text boxes -------------------------------------------------------------------------------

// A text box's content: its blocks, and their plain text on one line.
struct TextBoxContent {
    std::string text;  // the blocks' plain text on one line
    Blocks blocks;
};

// A w:txbxContent read as a story of its own. The text box belongs to the document being
// built, so bookmarks and permission ranges met inside are recorded in it: the loader's
// Document is never const, only the drawing readers' view of it is. Without a document, a
// scratch one receives them and is dropped.
TextBoxContent extractTxbxRich(pugi::xml_node txbxContent, const Document* doc,
                               parseSession* session);

}  // namespace tessaro::docx
