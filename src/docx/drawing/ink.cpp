#include "docx/drawing/ink.h"

namespace tessaro::docx {

// Ink parts yield no strokes until the InkML reader is written.
void extractInkStrokes(const zip::Entry&, std::vector<InkStroke>&) {}

// Ink is not drawn until the ink reader is written.
std::optional<VMLShape> inkStrokesToShape(const std::vector<InkStroke>&) { return std::nullopt; }

}  // namespace tessaro::docx
