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
// outline, effect list, text-box body properties and content, chart and diagram ids, and a
// group or canvas as a whole (readShapeGroup). Elements count by local name wherever they
// stand in the drawing (alternate content, extension lists), except below a group or canvas
// and in the hidden fills, lines and effects (a14:hiddenFill ...) of an extension list;
// colours are resolved against the theme of `doc`. Fill, pattern, gradient and effects come
// from the first element that gives them; geometry, outline colour, text box and picture id
// from the last. An a:noFill (outside a:ln) leaves the shape without fill and an a:ln with
// a:noFill without outline, whatever the style references say; a fillRef or lnRef of index
// 0 gives nothing. Relationship ids are read through relKey (the story's own relationships).
// A text box is decoded as a story of `doc`: bookmarks and permission ranges inside it are
// recorded there, so `doc` must be the document being built (never a const object). With a
// session, custom geometry text counts against the parse's limits::kMaxCustomPathBytes.
drawingInfo findDrawingInfo(pugi::xml_node drawing, const model::Document& doc,
                            parseSession* session = nullptr);

// The vector shape a drawing record stands for: Kind from the preset (shapeKindForPrst; "rect"
// for a custom geometry), size from the extent (96 x 48 when not positive, except that a line
// or connector with one positive side keeps the other at 0), flips and adjust values (and the
// rotation of a line or connector), fill, outline (none unless a line colour was given:
// NoStroke), width, dash and end marks, gradient, outer shadow, pattern, custom path, text box
// with its anchor, insets, vertical setting and autofit.
model::VMLShape shapeOfDrawing(const drawingInfo& d);

// A DrawingML group (wpg:wgp, wpg:grpSp, a:grpSp) or, with canvasWPt and canvasHPt positive,
// a canvas (wpc:wpc) of that size, as a "group" shape: its coordinate space is its a:chOff /
// a:chExt (its a:ext when that is not positive; the canvas box from its corner), and each
// shape, picture (a shape whose box shows the picture: Picture), chart frame whose data was
// loaded, and nested group becomes a child placed by its own a:xfrm offset and extent in that
// space, with its own rotation and flips, geometry, fill, outline and text. The first
// understood Choice (else the Fallback) of an mc:AlternateContent among the shapes is read
// likewise. `shapeCount` counts the shapes and pictures read; at most
// limits::kMaxGroupChildren children are taken over all nested groups.
model::VMLShape readShapeGroup(pugi::xml_node group, const model::Document& doc, parseSession* session,
                        double canvasWPt, double canvasHPt, int& shapeCount);

// The vertices of a wp:wrapPolygon (every start and lineTo below it, in order; coordinates
// 0 when not integers), a last vertex repeating the first dropped.
std::vector<model::WrapPathPoint> parseWrapPolygon(pugi::xml_node polygon);

// The character data directly inside `el`, child elements skipped with their content.
std::string readElementText(pugi::xml_node el);

// --- Text boxes -------------------------------------------------------------------------------

// A text box's content: its blocks, and their plain text on one line.
struct TextBoxContent {
    std::string text;  // the blocks' plain text on one line
    model::Blocks blocks;
};

// A w:txbxContent read as a story of its own. The text box belongs to the document being
// built, so bookmarks and permission ranges met inside are recorded in it: the loader's
// Document is never const, only the drawing readers' view of it is. Without a document, a
// scratch one receives them and is dropped.
TextBoxContent extractTxbxRich(pugi::xml_node txbxContent, const model::Document* doc,
                               parseSession* session);

}  // namespace tessaro::docx
