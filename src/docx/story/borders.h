// Border edges as the package writes them: w:pgBorders, w:tcBorders, w:pBdr, w:tblBorders,
// w:bdr and the edges of table styles. Widths come in eighths of a point and are stored in
// points (BorderEdge, docx/model/borders.h).
#pragma once

#include <string_view>

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// A "sz" attribute in eighths of a point, in points; 0 when empty or not a decimal integer.
double borderEighthsToPt(std::string_view sz);

// One edge element (w:top, w:left, ...): Style from "val", Color from "color", both as
// written, Sz from "sz" (borderEighthsToPt), Art empty.
model::BorderEdge readBorderEdge(pugi::xml_node edge);

// Reads a border element (w:tcBorders, or w:pBdr for paragraphs) into `borders`: each child
// named top, bottom, left/start, right/end, tl2br or tr2bl replaces that edge whole (see
// readBorderEdge). Other children are skipped; edges no child names keep their value.
void decodeCellBorders(pugi::xml_node el, model::CellBorders& borders);

// The same for w:tblBorders: top, left/start, bottom, right/end, insideH, insideV.
void decodeTableBorders(pugi::xml_node el, model::TableBorders& borders);

}  // namespace tessaro::docx
