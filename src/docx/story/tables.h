// The table reader: a w:tbl element of any story into a Table, with its properties, grid,
// rows, cells and the cells' content; every decoder is handed its element and reads it to its
// end. Children are dispatched by local name; what a decoder does not handle (bookmarks,
// custom-XML wrappers, proofing marks) is skipped with its content.
//
// A cell's content goes through the block dispatch of the stories (docx/story/blocks.h), so
// paragraphs, nested tables, block content controls and alternate content are read as in any
// other story. Tables nest at most limits::kMaxTableNesting deep; a table deeper than that is
// read as the paragraphs of its cells (decodeTableBlock).
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"
#include "docx/story/borders.h"  // decodeCellBorders, decodeTableBorders

namespace tessaro::docx {

// Decodes a w:tbl element: w:tr rows (decodeRow), the rows of row-level content controls
// (decodeSdtRowsInTable) where they stand, w:tblPr and w:tblGrid wherever they stand (a second
// one is read over the first, its grid columns appended). Then the table style's table borders
// go under the table's own and the cells' empty edges are filled (table_borders.h). Throws
// Error on a failure of a reader it calls; the caller then drops the story's remainder.
model::Table decodeTable(pugi::xml_node tbl, parseDocContext& ctx);

// Decodes one w:tr: w:tc cells, w:trPr, w:tblPrEx (a later one replaces an earlier one). Cells
// that content controls or custom-XML elements wrap are read where they stand, the wrappers'
// own properties (data binding included) aside, so their text is kept.
model::TableRow decodeRow(pugi::xml_node tr, parseDocContext& ctx);

// Decodes one w:tc: w:tcPr into the cell, and its blocks in document order.
model::TableCell decodeCell(pugi::xml_node tc, parseDocContext& ctx);

// A w:tbl standing where a block stands, appended to `out`: the table, or, when it would nest
// deeper than limits::kMaxTableNesting, every paragraph inside it in document order (deeper
// tables included), which keeps the text and bounds the recursion of everything that walks
// nested tables.
void decodeTableBlock(pugi::xml_node tbl, parseDocContext& ctx, model::Blocks& out);

}  // namespace tessaro::docx
