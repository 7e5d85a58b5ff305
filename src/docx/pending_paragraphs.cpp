// Paragraph, run and run-property decoders that are not written yet: every element is
// consumed whole and yields nothing, so the readers around them already work.
#include "docx/decoders.h"

namespace tessaro::docx {

RunProps rPrToProps(pugi::xml_node, const RunProps& base) { return base; }

RunProps MergeRunProps(const RunProps& base, const RunProps&) { return base; }

void decodePgBorders(pugi::xml_node, PageBorders&) {}

Paragraph decodeParagraph(pugi::xml_node, parseDocContext&) { return {}; }

std::vector<Run> decodeRun(pugi::xml_node, const Document*, RunProps) { return {}; }

}  // namespace tessaro::docx
