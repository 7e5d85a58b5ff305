// Relationships parts (word/_rels/*.rels) and relationship targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// Adds every Relationship of a relationships part to `table` (a later entry with the same Id
// replaces an earlier one; an absent Id is the empty id). Target and Type are kept as written;
// External is true exactly when TargetMode is "External". When `order` is given, the ids are
// appended in the order the part lists them, each once, at the place of the entry that is
// kept. Throws Error, adding nothing, when the part cannot be read, is malformed XML, or its
// root element is not "Relationships".
void parseRels(const zip::Entry& part, documentRels& table,
               std::vector<std::string>* order = nullptr);

// The archive entry name for `target` relative to the folder `base` (such as "word/"). One
// leading "/" is dropped. A target that climbs ("../" at its start or "/../" inside) is
// joined to the base and normalised: repeated slashes collapse, "." segments go, ".." removes
// the segment before it (leading ".." segments that have nothing to remove stay), no trailing
// slash. Any other target is appended to the base unchanged. The result only ever names an
// archive entry; nothing outside the archive is looked up.
std::string resolveRelTarget(std::string_view base, std::string_view target);

}  // namespace tessaro::docx
