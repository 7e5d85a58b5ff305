// Content controls and alternate content that are not decoded yet: consumed whole.
#include "docx/decoders.h"

namespace tessaro::docx {

void decodeInlineSdt(pugi::xml_node, Paragraph&, inlineDecodeCtx) {}

Blocks decodeBlockSdt(pugi::xml_node, parseDocContext&) { return {}; }

std::vector<TableRow> decodeSdtRowsInTable(pugi::xml_node, parseDocContext&) { return {}; }

std::vector<Run> decodeRunAltContent(pugi::xml_node, const Document*, RunProps) { return {}; }

Blocks decodeBlockAltContent(pugi::xml_node, parseDocContext&) { return {}; }

}  // namespace tessaro::docx
