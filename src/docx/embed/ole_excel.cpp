#include "docx/embed/ole_excel.h"

namespace tessaro::docx {

// Embedded workbooks show nothing until the workbook reader is written.
ExcelEmbed extractExcelEmbed(const zip::Entry&) { return {}; }

std::string flattenExcelGrid(const std::string&, const std::vector<std::vector<std::string>>& cells) {
    auto lastNonEmpty = [](const std::vector<std::string>& row) {
        std::size_t n = row.size();
        while (n > 0 && row[n - 1].empty()) --n;
        return n;
    };
    std::size_t rows = cells.size();
    while (rows > 0 && lastNonEmpty(cells[rows - 1]) == 0) --rows;
    std::string out;
    for (std::size_t r = 0; r < rows; ++r) {
        if (r > 0) out += '\n';
        std::size_t n = lastNonEmpty(cells[r]);
        for (std::size_t c = 0; c < n; ++c) {
            if (c > 0) out += '\t';
            out += cells[r][c];
        }
    }
    return out;
}

}  // namespace tessaro::docx
