// Embedded workbooks (an .xlsx package inside the package), shown as a grid of cell texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// Rows and columns of an embedded workbook that are read (columns A to AX).
inline constexpr std::size_t kExcelEmbedRows = 100;
inline constexpr std::size_t kExcelEmbedColumns = 50;

// The cell texts of one worksheet of an embedded workbook: xl/worksheets/sheet1.xml, else
// the first other xl/worksheets/*.xml by name, read by parseExcelSheet with the shared
// strings (none when that part fails) and the limits above; an empty grid when there is no
// worksheet. The inner archive reads under the part's archive limits, so its inflated bytes
// count against the conversion's budget. Throws Error when the part cannot be read, with
// "oleexcel: open inner zip: ..." when it is no ZIP archive, or as parseExcelSheet does.
// Shared strings that cannot be read are noted as a drop in `notes`.
model::ExcelEmbed extractExcelEmbed(const zip::Entry& part, correctionNotes* notes);

// The texts of a shared-strings part, one per "si" element in document order: all character
// data inside it at any depth (rich-text and phonetic runs joined). An item cut short by
// malformed XML ends the list quietly; throws Error when the part cannot be read or breaks off
// outside an item.
std::vector<std::string> parseSharedStrings(const zip::Entry& part);

// The grid of a worksheet part: rows of cell texts, row i placed by the "r" of the row
// elements (empty rows fill skipped row numbers), column j from the letters of the cell's
// "r" (A = 0; no letters: the next column); row numbers and column letters too large for any
// integer count as beyond every row or column. A cell's text is its last "v" or "t" element
// (any depth); type "s" looks the number up in `shared` (an index out of range stays as
// written), type "b" gives "TRUE" for "1" and "FALSE" otherwise. Rows past `rowLimit` and
// cells at or past `colLimit` are dropped; rows are not padded to one length. Reading ends
// quietly, with the rows read so far, at a cell cut short by malformed XML and once the cell
// texts pass limits::kMaxEmbeddedGridBytes. Throws Error when the part cannot be read or
// breaks off outside a cell.
std::vector<std::vector<std::string>> parseExcelSheet(const zip::Entry& part,
                                                      const std::vector<std::string>& shared,
                                                      std::size_t rowLimit,
                                                      std::size_t colLimit);

// A workbook grid as text: trailing all-empty rows dropped; each row's cells up to its last
// non-empty one joined by tabs; rows joined by line feeds. The title is not used.
std::string flattenExcelGrid(const std::string& title,
                             const std::vector<std::vector<std::string>>& cells);

}  // namespace tessaro::docx
