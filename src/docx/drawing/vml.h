// VML shapes (v:shape, v:rect, v:roundrect, v:oval, v:line, v:polyline, v:group) and the
// VML attribute values the picture and object readers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <pugixml.hpp>

#include "docx/drawing/drawing_info.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

// True for the local names of the VML shape elements listed above.
bool isVMLShapeElement(std::string_view name);

// What a VML shape element (shape, rect, roundrect, oval, line, polyline, group) yields: a
// picture (imageID set, no shape) or a vector shape with its kind ("shape" reads as "rect"),
// style size, fill and stroke colours and weight, points, corner arc, two-stop gradient,
// stroke dash and line style, text box and text path (WordArt), and nested shapes (in
// document order, without positions). Everything else VML says is not read. A text box is
// decoded as a story of `doc` (see findDrawingInfo in drawing.h).
//
//   - Attributes of the element: href, style (width and height, see parseVMLSize, the
//     rotation, see parseVMLRotation, and the flips, see parseVMLFlip), hr, and for a v:line
//     its from and to points, which give its size in place of the style's and flip it once
//     more where it runs back (see lineBoxOf in vml.cpp),
//     fillcolor, strokecolor (vmlColor), strokeweight (parseCSSLength), filled and stroked
//     ("false" or "f" empty the colour, whatever the attribute order), points, arcsize (a
//     plain number; above 1 it is in 1/65536).
//   - v:fill: color, then type ("gradient" is linear, "gradientRadial" radial), then color2
//     (with a gradient kind: stops 0 = the fill colour or "FFFFFF", 1 = color2), then angle
//     (linear only, degrees), and opacity (a fraction, "N%" or "Nf", held to 0..1). v:stroke:
//     color, weight, dashstyle, linestyle. Neither is entered.
//   - v:textbox text and v:textpath strings join TextBox in document order, one space apart;
//     a text path sets WordArt, fitshape / fitpath ("t" or "true") and WordArtStyle; a shape
//     whose type fits its text to the shape (see typeFitsText in vml.cpp) sets fitshape.
//   - v:imagedata: the first id / relid (here or in a nested shape) is the picture; crops
//     (parseVMLCropPct) and chromakey of this element's own v:imagedata, a later one
//     replacing what it carries.
//   - A nested shape element adds its shape to Children, its hr flag and, when none is set
//     yet, its picture id; its size, crops, chroma key and link stay with it. Other elements
//     are entered.
// Nesting is bounded by the XML reader's depth cap.
struct vmlShapeResult {
    std::optional<model::VMLShape> shape;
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
vmlShapeResult decodeVMLShape(pugi::xml_node el, const model::Document& doc,
                              parseSession* session = nullptr);

// The text of a v:textbox: its character data outside w:txbxContent, then the flattened text
// of each w:txbxContent, one space apart and trimmed; and the blocks of those stories.
struct vmlTextbox {
    std::string text;
    model::Blocks blocks;
};
vmlTextbox readVMLTextbox(pugi::xml_node textbox, const model::Document& doc,
                          parseSession* session = nullptr);

// A CSS length in points: the longest leading run of digits, ".", "+" and "-" as a number,
// then a unit (trimmed, any letter case): none or "pt" as is, "pc" x 12, "in" x 72, "cm" x
// 72 / 2.54, "mm" x 72 / 25.4, "px" x 0.75. Any other unit ("%", "em", an exponent) or no
// number gives 0.
double parseCSSLength(std::string_view value);

// The width and height declarations of a VML style attribute ("width:1in;height:72px"), in
// points through parseCSSLength; names in any letter case, a later declaration winning; 0
// when absent.
std::pair<double, double> parseVMLSize(std::string_view style);

// The place of a VML shape element whose style says position:absolute, or nothing for a
// shape that stands in the line:
//   - offsets: margin-left plus left, margin-top plus top (parseCSSLength), and for a v:line
//     the corner of the box its from and to points span;
//   - aligns: mso-position-horizontal and -vertical, unless "absolute" (then the offsets);
//   - frames of reference: mso-position-horizontal-relative ("margin", "page", "text" as the
//     column, "char" as the character, "left-margin-area", "right-margin-area",
//     "inner-margin-area", "outer-margin-area" as the four margins) and
//     mso-position-vertical-relative (the same, "text" as the paragraph, "line",
//     "top-margin-area", "bottom-margin-area"); the column and the paragraph when not given;
//   - wrap: the type of the element's w10:wrap child ("square", "tight", "through",
//     "topAndBottom", "none"; "none" without one), its side as the wrap text ("both" is
//     "bothSides"); a shape that wraps nothing and has a z-index below zero lies behind the
//     text ("behind");
//   - stacking: the z-index (whole numbers, within 32 bits) as the z-order, beneath the text
//     when below zero whatever the wrap; laid out in its table cell unless o:allowincell is
//     false.
std::optional<anchorPlacement> readVMLPlacement(pugi::xml_node shapeElement);

// The style's rotation in degrees clockwise: a plain number, or a number of 1/65536 degrees
// with the "fd" suffix; 0 when absent or not a number.
double parseVMLRotation(std::string_view style);

// The style's flip: "x" in its value mirrors the shape left to right (first), "y" top to
// bottom (second); neither when absent.
std::pair<bool, bool> parseVMLFlip(std::string_view style);

// A VML colour attribute as the model keeps it: upper-cased, one leading "#" removed; nothing
// else is translated (a colour name stays a name).
std::string vmlColor(std::string_view value);

// A VML crop value in thousandths of a percent (100000 = the whole picture): "N%" gives
// N * 1000, "Nf" gives N / 65536 * 100000, a bare number N * 100000; trimmed first; empty or
// unparsable gives 0.
double parseVMLCropPct(std::string_view value);

// What a w:pict or w:object holds, for the run decoder.
pictInfo findPictInfo(pugi::xml_node el, const model::Document* doc, parseSession* session = nullptr);

}  // namespace tessaro::docx
