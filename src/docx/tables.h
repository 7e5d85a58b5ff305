// Table decoding entry points used by every block walker (body, cells, headers, notes,
// content controls). Each decoder is handed its element and reads it to its end.
#pragma once

#include <pugixml.hpp>

#include "docx/types.h"

namespace tessaro::docx {

// Decodes a w:tbl element. Throws Error on a failure of a reader it calls; the caller then
// drops the table and passes the error on.
Table decodeTable(pugi::xml_node tbl, parseDocContext& ctx);

// Decodes one w:tr element.
TableRow decodeRow(pugi::xml_node tr, parseDocContext& ctx);

// Reads a border element (w:tcBorders, or w:pBdr for paragraphs) into `borders`: each child
// named top, bottom, left/start, right/end, tl2br or tr2bl replaces that edge whole with its
// val (Style), color (Color) and sz in eighths of a point (Sz, points; 0 when absent or not an
// integer). Other children are skipped; edges no child names keep their value.
void decodeCellBorders(pugi::xml_node el, CellBorders& borders);

// The same for w:tblBorders: top, left/start, bottom, right/end, insideH, insideV.
void decodeTableBorders(pugi::xml_node el, TableBorders& borders);

}  // namespace tessaro::docx
