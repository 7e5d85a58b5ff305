// The tracked change of a property element (w:pPrChange, w:rPrChange, w:sectPrChange,
// w:tblPrChange, w:tblPrExChange, w:tblGridChange, w:trPrChange, w:trPrExChange,
// w:tcPrChange). The earlier properties inside the change element are not read.
#pragma once

#include <string>

namespace tessaro::model {

struct PrChange {
    std::string Kind;         // the changed property element: "pPr", "rPr", "sectPr", "tblPr",
                              // "tblPrEx", "tblGrid", "trPr", "trPrEx" or "tcPr"
    std::string ID;           // "id" as written
    std::string Author;       // "author" as written
    std::string Date;         // "date" as written, not parsed
    std::string SnapshotXML;  // stays empty: no decoder fills it
};

}  // namespace tessaro::model
