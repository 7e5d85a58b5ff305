// Imported chunks (w:altChunk): content in another format that the main part splices in.
#pragma once

#include "docx/package/part_index.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

// Imports the target of every altChunk relationship into AltChunks under its id; a chunk that
// fails to import leaves no entry.
void loadAltChunks(const documentRels& rels, const partIndex& parts, Document& doc);

}  // namespace tessaro::docx
