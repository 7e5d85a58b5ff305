// The runs of a w:pict or w:object, built from what findPictInfo (docx/decoders.h) read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "docx/types.h"

namespace tessaro::docx {

// The run a w:pict yields with the run's properties `props`: a horizontal rule, else a
// picture (size, crops, chroma key, link), else a shape (with the link), else nothing.
std::optional<Run> pictRun(const pictInfo& info, const RunProps& props);

// The one run a w:object always yields: the text of its embedded workbook or document when
// `doc` holds one, else its preview picture (size only) or shape, else a placeholder text
// naming the kind of object (objectPlaceholderText). `doc` may be null.
Run objectRun(const pictInfo& info, const Document* doc, const RunProps& props);

// The placeholder text of an embedded object by its ProgID (compared exactly, letter case
// included): "[Embedded spreadsheet]" for "Excel.*", "[Embedded object]" for an empty id, ...
std::string objectPlaceholderText(std::string_view progID);

}  // namespace tessaro::docx
