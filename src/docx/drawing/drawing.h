// DrawingML drawings (w:drawing) as the run reader sees them, with the text boxes that
// DrawingML and VML shapes hold. The other drawing readers have headers of their own: VML
// shapes (vml.h), SmartArt (smartart.h), ink (ink.h) and SVG pictures (svg.h).
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"

namespace tessaro::docx {

// Fills one record from a w:drawing element (inline or anchored): picture id (a:blip embed,
// or the svgBlip's when `doc` holds that picture), extent, crops, rotation and flips, anchor,
// positions, wrap and wrap polygon, alternative text, click link, relative size, preset
// geometry, text-box body properties and content, group flag and shape count, chart and
// diagram ids. Fills, outlines, gradients, effects and custom geometry are not read yet.
// A text box is decoded as a story of `doc`: bookmarks and permission ranges inside it are
// recorded there, so `doc` must be the document being built (never a const object).
drawingInfo findDrawingInfo(pugi::xml_node drawing, const Document& doc,
                            parseSession* session = nullptr);

// The shape drawer's kind for a DrawingML preset name: "rect" for an empty name, "prst:"
// followed by the name for one it does not know.
std::string shapeKindForPrst(std::string_view prst);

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
