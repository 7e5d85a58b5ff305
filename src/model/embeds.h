// An embedded workbook shown as text.
#pragma once

#include <string>
#include <vector>

namespace tessaro::model {

struct ExcelEmbed {
    std::string Title;  // left empty by the reader
    // Row i, column j (column A at 0): the stored cell text. Rows are not padded to a common
    // length; at most 100 rows and 50 columns are read.
    std::vector<std::vector<std::string>> Cells;
};

}  // namespace tessaro::model
