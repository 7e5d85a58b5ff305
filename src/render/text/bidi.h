// Right-to-left text: visual order and Arabic contextual forms.
#pragma once

#include <string>

namespace tessaro::render {

// The UTF-8 text's characters in visual order (paragraph level right-to-left when `rtl`).
std::string reorderBidi(const std::string& text, bool rtl);

// Arabic letters replaced by their contextual presentation forms.
std::string shapeArabic(const std::string& text);

}  // namespace tessaro::render
