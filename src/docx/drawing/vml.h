// VML shapes (v:shape, v:rect, v:roundrect, v:oval, v:line, v:polyline, v:group) and the
// VML attribute values the picture and object readers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// True for the local names of the VML shape elements listed above.
bool isVMLShapeElement(std::string_view name);

// What a VML shape element (shape, rect, roundrect, oval, line, polyline, group) yields: a
// picture (imageID set, no shape) or a vector shape with its kind ("shape" reads as "rect"),
// style size, fill and stroke colours and weight, points, stroke dash and line style, text
// box and nested shapes. Gradients, WordArt and corner arcs are not read yet. A text box is
// decoded as a story of `doc` (see findDrawingInfo in drawing.h).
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

}  // namespace tessaro::docx
