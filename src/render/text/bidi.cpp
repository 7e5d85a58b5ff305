// Right-to-left text: kept in logical order and unshaped for now.
#include "render/text/bidi.h"

namespace tessaro::render {

std::string reorderBidi(const std::string& text, bool) { return text; }
std::string shapeArabic(const std::string& text) { return text; }

}  // namespace tessaro::render
