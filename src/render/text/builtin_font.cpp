/*
 * Matches a path against the three pseudo paths by exact text, yielding static bytes without
 * copying.
 */
#include "render/text/builtin_font.h"

namespace tessaro::render {

std::span<const std::byte> builtinFontFor(std::string_view path) {
    if (path == builtinFontPath) return builtinFont();
    if (path == builtinBoldFontPath) return builtinBoldFont();
    if (path == builtinItalicFontPath) return builtinItalicFont();
    // A differing letter case or an empty path also ends here.
    return {};
}

}  // namespace tessaro::render
