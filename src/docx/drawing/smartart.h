// SmartArt diagrams: the drawing and layout parts beside a diagram's data part, and the
// shape that lays out a diagram's node texts when no drawing part is usable
// (smartart_layouts.h). Elements and attributes are matched by local name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The drawing or layout part beside a SmartArt data part: "word/" + target, whose file name,
// when at least four bytes long and beginning "data" (case-sensitive), has that "data"
// replaced by `kind` ("drawing" or "layout"), looked up in the same folder. Nothing when the
// name does not fit or no such entry exists. The sibling's own relationships are not read.
const zip::Entry* diagramSibling(const partIndex& parts, std::string_view target,
                                 std::string_view kind);
inline const zip::Entry* diagramSiblingDrawing(const partIndex& parts, std::string_view target) {
    return diagramSibling(parts, target, "drawing");
}
inline const zip::Entry* diagramSiblingLayout(const partIndex& parts, std::string_view target) {
    return diagramSibling(parts, target, "layout");
}

// The layout family of a layout identifier: the first of these whose words the lower-cased
// identifier contains: "cycle"; "hierarchy", "orgchart" or "hchart" gives "hierarchy";
// "pyramid"; "matrix"; "radial"; "list"; "process", "chevron" or "arrow" gives "process".
// Empty for any other identifier.
std::string classifySmartArtUniqueID(std::string_view uniqueId);

// The family (classifySmartArtUniqueID) of the uniqueId of the first layoutDef element of a
// layout part, or empty. A part that cannot be read, or that breaks off before its layoutDef,
// gives empty. Never throws.
std::string extractDiagramLayoutKind(const zip::Entry& part);

// The drawn form of a SmartArt drawing part: a group whose children are its shapes (every sp
// element at any depth, decodeDiagramSp) in document order, with the group's coordinate size
// the right-most and bottom-most extent of the children and no size of its own (the caller
// sizes it). Null when no shape is kept or the extents are not positive. At most
// limits::kMaxGroupChildren shapes are read. Throws Error when the part cannot be read or is
// malformed.
std::shared_ptr<const model::VMLShape> extractDiagramDrawing(const zip::Entry& part);

// One shape of a drawing part (a dsp:sp element), or nothing when it is dropped. Read from
// anywhere inside it: the transform (offset and size), the outline (a:ln: width, colour; a
// later one wins), the first solid fill outside the outline, a gradient fill whose stops all
// have a colour, the preset
// geometry (its kind through shapeKindForPrst) and the text body's text. Colours are taken
// only where given directly: a scheme colour, which needs the theme, gives none. A shape
// without geometry is kept as "rect" when it has a positive width or height, and dropped
// otherwise.
std::optional<model::VMLShape> decodeDiagramSp(pugi::xml_node sp);

// An a:xfrm: the offset of its a:off and the size of its a:ext, in points (EMU / 12700); a
// value that is not a base-10 integer leaves 0 (or an earlier value). Rotation and flips are
// not read.
struct diagramXfrm {
    double x = 0, y = 0, width = 0, height = 0;
};
diagramXfrm decodeDiagramXfrm(pugi::xml_node xfrm);

// The text of a text body: its character data in order, one blank before every paragraph
// but the first that follows text, trimmed at both ends.
std::string extractTxBodyText(pugi::xml_node txBody);

// A group shape laying out a diagram's node texts (joined by " → ") in the layout family
// `layoutKind`, in a frame of the drawing's extent; nothing for fewer than two nodes.
// See smartart_layouts.h.
std::optional<model::VMLShape> synthesizeSmartArtLayoutKind(std::string_view diagramText,
                                                     std::string_view layoutKind,
                                                     double widthPt, double heightPt);

}  // namespace tessaro::docx
