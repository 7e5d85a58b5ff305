// Paragraph and section properties that are not decoded yet: consumed whole.
#include "docx/decoders.h"

namespace tessaro::docx {

void decodePPr(pugi::xml_node, Paragraph&, RunProps&, parseDocContext&) {}

void decodeSectPr(pugi::xml_node, parseDocContext&) {}

}  // namespace tessaro::docx
