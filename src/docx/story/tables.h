// Table decoding entry points used by every block walker (body, cells, headers, notes,
// content controls). Each decoder is handed its element and reads it to its end.
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"
#include "docx/story/borders.h"  // decodeCellBorders, decodeTableBorders

namespace tessaro::docx {

// Decodes a w:tbl element. Throws Error on a failure of a reader it calls; the caller then
// drops the table and passes the error on.
Table decodeTable(pugi::xml_node tbl, parseDocContext& ctx);

// Decodes one w:tr element.
TableRow decodeRow(pugi::xml_node tr, parseDocContext& ctx);

}  // namespace tessaro::docx
