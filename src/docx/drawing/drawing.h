// Drawing services the package and run readers call: DrawingML drawings, VML shapes, SmartArt
// siblings, ink and SVG pictures. Entry points whose decoders are not written yet return
// "nothing" (an empty record, no shape, no strokes), which every caller already handles.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"
#include "docx/package/part_index.h"
#include "platform/image/image.h"
#include "platform/zip/zip.h"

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

// A group shape laying out a diagram's node texts; nothing for fewer than two nodes.
std::optional<VMLShape> synthesizeSmartArtLayoutKind(std::string_view diagramText,
                                                     std::string_view layoutKind,
                                                     double widthPt, double heightPt);

// A shape of kind "ink" drawing the strokes; nothing when they hold no points.
std::optional<VMLShape> inkStrokesToShape(const std::vector<InkStroke>& strokes);

// What a VML shape element (shape, rect, roundrect, oval, line, polyline, group) yields: a
// picture (imageID set, no shape) or a vector shape with its kind ("shape" reads as "rect"),
// style size, fill and stroke colours and weight, points, stroke dash and line style, text
// box and nested shapes. Gradients, WordArt and corner arcs are not read yet. A text box is
// decoded as a story of `doc` (see findDrawingInfo).
struct vmlShapeResult {
    std::optional<VMLShape> shape;
    bool horizontalRule = false;  // hr attribute exactly "t"
    std::string imageID;
    std::string chromaKey;
    std::string link;  // href as written
    double widthPt = 0;  // from the style attribute; 0 when absent
    double heightPt = 0;
    double cropTop = 0;  // thousandths of a percent
    double cropBottom = 0;
    double cropLeft = 0;
    double cropRight = 0;
};
vmlShapeResult decodeVMLShape(pugi::xml_node el, const Document& doc,
                              parseSession* session = nullptr);

// A VML colour attribute as the model keeps it: upper-cased, one leading "#" removed; nothing
// else is translated (a colour name stays a name).
std::string vmlColor(std::string_view value);

// A VML crop value in thousandths of a percent (100000 = the whole picture): "N%" gives
// N * 1000, "Nf" gives N / 65536 * 100000, a bare number N * 100000; trimmed first; empty or
// unparsable gives 0.
double parseVMLCropPct(std::string_view value);

// The strokes of an ink part. Throws Error when the part cannot be read or is malformed
// (`strokes` then holds those read so far).
void extractInkStrokes(const zip::Entry& part, std::vector<InkStroke>& strokes);

// An SVG picture rendered to pixels, never loading anything from outside the part. Throws
// Error when it cannot be read or does not parse.
image::Picture rasterizeSVGAsset(const zip::Entry& part);

// The drawing or layout part beside a SmartArt data part: "word/" + target, whose file name,
// when at least four characters long and beginning "data", has that "data" replaced by
// `kind` ("drawing" or "layout"). Nothing when the name does not fit or no such entry exists.
const zip::Entry* diagramSibling(const partIndex& parts, std::string_view target,
                                 std::string_view kind);

// The drawn form of a SmartArt drawing part, or null when it holds no shape. Throws Error
// when the part cannot be read or is malformed.
std::shared_ptr<const VMLShape> extractDiagramDrawing(const zip::Entry& part);

// The layout family of a SmartArt layout part ("cycle", "hierarchy", "pyramid", "matrix",
// "radial", "list", "process"), or empty. Never throws.
std::string extractDiagramLayoutKind(const zip::Entry& part);

// The character data directly inside `el`, child elements skipped with their content.
std::string readElementText(pugi::xml_node el);

}  // namespace tessaro::docx
