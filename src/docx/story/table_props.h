// The property elements of tables, rows and cells: w:tblPr, w:tblGrid, w:tblCellMar, w:trPr,
// w:tblPrEx, w:tcPr, w:tcMar and w:cnfStyle.
//
// Reading rules shared by every decoder here: children and attributes are matched by local
// name, exactly (letter case counts); a child a decoder does not handle is skipped with its
// content, and a handled child's content is never read beyond what its row below says (the
// former properties inside a change record, say). The first attribute of a name counts, except
// for the id, author and date of a change record, where the last one does. A number is an
// optional sign and decimal digits that fit 64 bits; a value that does not parse leaves the
// field as it was, unless the decoder says it becomes 0. Text fields hold the attribute as
// written and become empty when it is absent. Nothing here fails.
#pragma once

#include <pugixml.hpp>

#include "docx/parse_state.h"

namespace tessaro::docx {

// w:tblPr into the table's own fields (style id, look, widths, indent, alignment, floating
// position, borders, default cell margins, spacing, band sizes, change record ...).
void decodeTblPr(pugi::xml_node tblPr, model::Table& table);

// w:tblGrid: appends the w of each w:gridCol that parses to ColumnWidthsTwips (a column without
// one adds nothing); a w:tblGridChange gives a "tblGrid" change record when there is none yet.
// A grid wider than the layout takes is noted in `notes`.
void decodeTblGrid(pugi::xml_node tblGrid, model::Table& table, correctionNotes* notes);

// w:tblCellMar (or w:tcMar) sides into `margins`, points: top, bottom, left/start, right/end,
// each w / 20, or 0 when w is absent or does not parse; "type" is not read.
void decodeTblCellMar(pugi::xml_node mar, model::CellMargins& margins);

// w:trPr into the row's own fields.
void decodeTrPr(pugi::xml_node trPr, model::TableRow& row);

// w:tblPrEx: a new exception record (shading, indent, look, layout, borders, cell margins,
// spacing; HasLook, HasBorders and HasCellMargins tell which of the three were given).
model::TblPrEx decodeTblPrEx(pugi::xml_node tblPrEx);

// w:tcPr into the cell's own fields.
void decodeTcPr(pugi::xml_node tcPr, model::TableCell& cell);

// w:tcMar into the cell's four margins, as decodeTblCellMar.
void decodeTcMar(pugi::xml_node tcMar, model::TableCell& cell);

// w:cnfStyle from its attributes alone: the named attributes (each on for "1", "on" or
// "true"), then a "val" of exactly 12 characters whose "1"s turn flags on by position.
model::CnfStyle parseCnfStyle(pugi::xml_node cnfStyle);

}  // namespace tessaro::docx
