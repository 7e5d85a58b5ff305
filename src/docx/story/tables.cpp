#include "docx/story/tables.h"

namespace tessaro::docx {

// Tables are read as empty records until the table reader is written; the element is
// consumed whole, so the walker around it goes on after the table.
Table decodeTable(pugi::xml_node, parseDocContext&) { return Table{}; }

// Rows likewise: an empty row per w:tr.
TableRow decodeRow(pugi::xml_node, parseDocContext&) { return TableRow{}; }

}  // namespace tessaro::docx
