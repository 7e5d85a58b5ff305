// TrueType faces for measuring (FreeType) and for drawing (cairo-ft), parsed once for the
// writers that share a set of them (pdf/font_files.h).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/handles.h"

namespace tessaro::pdf {

// Where a font's data comes from: a file (read by FreeType on demand, mapped rather than copied
// into memory) or, when the path is empty, bytes held in memory, kept alive by `Owner` (null
// for bytes of static storage, such as fonts compiled into the program).
struct FontSource {
    std::string Path;
    std::string_view Data;
    std::shared_ptr<const void> Owner;
};

// One parsed and checked font file: its source, a FreeType face over it for glyph lookup and
// advances, and the cairo face that draws it. Immutable once made, and safe to use from many
// threads at once: the FreeType face is only used under a lock, and cairo locks its own face.
// Glyph advances are unhinted, in ems, so width = advance x size.
class FontFile {
public:
    struct Glyph {
        std::uint32_t Index = 0;
        double Advance = 0;  // ems
    };

    // Parses face 0 of the source. Throws Error when FreeType refuses the data or the face is
    // not a scalable sfnt (TrueType or OpenType) font, or when a table that cairo's subsetter
    // trusts is damaged.
    explicit FontFile(FontSource source);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    // The glyph that draws `c`: the font's missing glyph (index 0) when it has none. Fonts
    // with only a symbol character map also find U+0020..U+00FF at U+F020..U+F0FF, where
    // symbol fonts keep them.
    Glyph lookup(char32_t c) const;

    // A new reference to the file's cairo font face, made on first use over a FreeType face of
    // its own (with its own FreeType library). The face keeps the source alive for as long as
    // cairo holds it, even past this object (cairo keeps recently used fonts in a cache of its
    // own).
    FontFacePtr cairoFace() const;

private:
    FontSource source_;
    FtLibrary library_;  // declared before the face, so the face is released first
    FtFace face_;
    double unitsPerEm_ = 1000;
    bool symbolMap_ = false;
    mutable std::mutex mutex_;  // guards face_ (FreeType faces are not thread-safe) and cairo_
    mutable FontFacePtr cairo_;
};

// One writer's view of a font file: the file's glyphs, cached per character, so that the
// measuring of text takes no lock. Used from one thread at a time, like its writer.
class Font {
public:
    using Glyph = FontFile::Glyph;

    explicit Font(std::shared_ptr<const FontFile> file);

    // Inline for the cached case: it runs for every character measured, recorded and drawn.
    Glyph glyph(char32_t c) const {
        if (c < kDirect && !known_.empty() && known_[c]) return direct_[c];
        return lookupAndCache(c);
    }
    // Sum of the advances of the characters of UTF-8 text, in ems.
    double advance(std::string_view utf8) const;

    // A new reference to the file's cairo face (FontFile::cairoFace).
    FontFacePtr makeCairoFace() const { return file_->cairoFace(); }

private:
    Glyph lookupAndCache(char32_t c) const;

    std::shared_ptr<const FontFile> file_;
    // Characters below kDirect are cached in a flat table (Latin to Arabic), the rest in a map.
    static constexpr char32_t kDirect = 0x800;
    mutable std::vector<Glyph> direct_;
    mutable std::vector<std::uint8_t> known_;  // bytes, not bits: read for every character
    mutable std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace tessaro::pdf
