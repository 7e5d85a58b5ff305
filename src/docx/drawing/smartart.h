// SmartArt diagrams: the drawing and layout parts beside a diagram's data part, and the
// shape that lays out a diagram's node texts when no drawing part is usable.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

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

// A group shape laying out a diagram's node texts; nothing for fewer than two nodes.
std::optional<VMLShape> synthesizeSmartArtLayoutKind(std::string_view diagramText,
                                                     std::string_view layoutKind,
                                                     double widthPt, double heightPt);

}  // namespace tessaro::docx
