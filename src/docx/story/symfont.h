// Characters of symbol fonts. A w:sym element (and text set in a symbol font) addresses glyphs
// by codes in the private-use range F020-F0FF; these functions turn such codes into ordinary
// Unicode characters, so the text can be drawn with the run's normal font. The tables are
// constant and safe to read from any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::docx {

// The Unicode character for `code` in the font named `fontName` (as written in w:sym/@w:font,
// possibly empty). Symbol, Wingdings, Wingdings 2 (or Wingdings2), Wingdings 3 (or Wingdings3)
// and Webdings are recognised by the name before its first "-", in any letter case, and mapped
// through their tables. A code that no table maps is returned as the ASCII character when it lies
// in F020-F07E (code - F000), unchanged otherwise. Code 0 gives 0. The result need not be a
// valid scalar value (it is the code itself when the code is out of range).
char32_t mapSymbolGlyph(std::string_view fontName, std::uint32_t code);

// The run text of a w:sym element: `charAttr` (w:char) is read as a hexadecimal number of at
// most 32 bits (digits only, no sign or prefix) and mapped by mapSymbolGlyph; the result is
// UTF-8, with U+FFFD for a surrogate or a value above 10FFFF. nullopt when `charAttr` is empty
// or does not read, in which case the element gives no run.
std::optional<std::string> symRunText(std::string_view fontName, std::string_view charAttr);

}  // namespace tessaro::docx
