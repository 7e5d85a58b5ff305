// Inline wrappers, simple fields, VML objects and note bodies that are not decoded yet:
// consumed whole, yielding nothing.
#include "docx/decoders.h"

namespace tessaro::docx {

void decodeWrapperWithRev(pugi::xml_node, Paragraph&, inlineDecodeCtx) {}

void decodeHyperlink(pugi::xml_node, Paragraph&, inlineDecodeCtx) {}

void decodeFldSimple(pugi::xml_node, std::vector<Run>&, inlineDecodeCtx) {}

pictInfo findPictInfo(pugi::xml_node, const Document*) { return {}; }

Blocks parseNoteBody(pugi::xml_node, parseDocContext&) { return {}; }

}  // namespace tessaro::docx
