// Embedded workbooks (an .xlsx package inside the package), shown as a grid of cell texts.
#pragma once

#include <string>
#include <vector>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// An embedded workbook as a grid of cell texts. Throws Error when it cannot be read.
ExcelEmbed extractExcelEmbed(const zip::Entry& part);

// A workbook grid as text: trailing all-empty rows dropped; each row's cells up to its last
// non-empty one joined by tabs; rows joined by line feeds. The title is not used.
std::string flattenExcelGrid(const std::string& title,
                             const std::vector<std::vector<std::string>>& cells);

}  // namespace tessaro::docx
