// TrueType faces for measuring (FreeType) and for drawing (cairo-ft).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/handles.h"

namespace tessaro::pdf {

// Where a font's data comes from: a file (read by FreeType on demand, mapped rather than copied
// into memory) or bytes held in memory.
struct FontSource {
    std::string Path;
    std::shared_ptr<const std::string> Bytes;  // used when set
};

// One font: its source, a FreeType face over it for glyph lookup and advances, and a cache of
// both per character. Glyph advances are unhinted, in ems, so width = advance x size.
class Font {
public:
    struct Glyph {
        std::uint32_t Index = 0;
        double Advance = 0;  // ems
    };

    // Parses face 0 of the source. Throws Error when FreeType refuses the data or the face is
    // not a scalable sfnt (TrueType or OpenType) font.
    Font(FT_Library library, FontSource source);

    // The glyph that draws `c`: the font's missing glyph (index 0) when it has none. Fonts
    // with only a symbol character map also find U+0020..U+00FF at U+F020..U+F0FF, where
    // symbol fonts keep them.
    Glyph glyph(char32_t c) const;
    // Sum of the advances of the characters of UTF-8 text, in ems.
    double advance(std::string_view utf8) const;

    // A cairo font face over a FreeType face of its own (with its own FreeType library), which
    // keeps its source alive for as long as cairo holds the face, even past this object (cairo
    // keeps recently used fonts in a cache of its own).
    FontFacePtr makeCairoFace() const;

private:
    FontSource source_;
    FtFace face_;
    double unitsPerEm_ = 1000;
    bool symbolMap_ = false;
    // Characters below kDirect are cached in a flat table (Latin to Arabic), the rest in a map.
    static constexpr char32_t kDirect = 0x800;
    mutable std::vector<Glyph> direct_;
    mutable std::vector<std::uint8_t> known_;  // bytes, not bits: read for every character
    mutable std::unordered_map<char32_t, Glyph> others_;

    Glyph lookup(char32_t c) const;
};

}  // namespace tessaro::pdf
