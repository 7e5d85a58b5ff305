#include "docx/import/altchunk.h"

namespace tessaro::docx {

// altChunk imports are not read until the chunk importers are written.
void loadAltChunks(const documentRels&, const partIndex&, Document&) {}

}  // namespace tessaro::docx
