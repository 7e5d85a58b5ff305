// The tracked change of a property element (w:pPrChange, w:rPrChange, w:sectPrChange,
// w:tblPrChange, w:tblPrExChange, w:tblGridChange, w:trPrChange, w:trPrExChange,
// w:tcPrChange). The earlier properties inside the change element are not read.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/xml_names.h"

namespace tessaro::model {

// The tracked change a run's text belongs to: the element that wraps it (w:ins, w:del,
// w:moveTo, w:moveFrom); None for text that is not tracked.
enum class RevisionKind : std::uint8_t { None, Ins, Del, MoveTo, MoveFrom };
inline constexpr XmlName<RevisionKind> kRevisionKindNames[] = {
    {RevisionKind::Ins, "ins"},
    {RevisionKind::Del, "del"},
    {RevisionKind::MoveTo, "moveTo"},
    {RevisionKind::MoveFrom, "moveFrom"}};
constexpr std::span<const XmlName<RevisionKind>> xmlNames(RevisionKind) {
    return kRevisionKindNames;
}

struct PrChange {
    std::string Kind;         // the changed property element: "pPr", "rPr", "sectPr", "tblPr",
                              // "tblPrEx", "tblGrid", "trPr", "trPrEx" or "tcPr"
    std::string ID;           // "id" as written
    std::string Author;       // "author" as written
    std::string Date;         // "date" as written, not parsed
    std::string SnapshotXML;  // stays empty: no decoder fills it
};

}  // namespace tessaro::model
