// Shape outlines of DrawingML drawings: preset geometry names mapped onto the shape drawer's
// kinds, and custom geometry (a:custGeom) written as the custom path text of
// model::VMLShape::CustomPath.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/base/limits.h"

namespace tessaro::docx {

class correctionNotes;

// The shape drawer's kind for an a:prstGeom prst name, compared exactly: "rect" for the empty
// name (a custom geometry), the kind of a known name (several names share a kind, "ellipse"
// gives "oval", "roundRect" "roundrect"), and "prst:" followed by the name for any other.
std::string shapeKindForPrst(std::string_view prst);

// An a:custGeom as custom path text: "M", "L", "Q", "C" and "Z" commands separated by single
// spaces, each coordinate a fraction of the path box (w and h of the latest a:path that gives
// them) with four decimals, y downwards. A coordinate that cannot be scaled (a guide name, a
// decimal number, a path without a positive size) is copied as written. Arcs become runs of
// "L" commands, each spanning less than 5 degrees and at most limits::kMaxArcSegments per
// arc (a sweep past that is noted in `notes`). Guides, handles, connection sites and per-path
// fill and stroke are not read. Writing stops at the last whole command that fits in
// `maxBytes`.
std::string flattenCustGeomPath(pugi::xml_node custGeom, std::uint64_t maxBytes,
                                correctionNotes* notes);

}  // namespace tessaro::docx
