#include "pdf/fonts.h"

#include <fmt/format.h>

#include <cairo-ft.h>
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "platform/base/error.h"
#include "platform/base/utf8.h"

namespace tessaro::pdf {
namespace {

std::string freetypeReason(FT_Error err) {
    if (const char* s = FT_Error_String(err)) return fmt::format("freetype: {}", s);
    if (err == FT_Err_Unknown_File_Format) return "freetype: unknown file format";
    return fmt::format("freetype: error {}", err);
}

FT_Face openFace(FT_Library library, const FontSource& source) {
    FT_Face face = nullptr;
    FT_Error err = 0;
    if (source.Bytes) {
        const std::string& bytes = *source.Bytes;
        err = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face);
    } else {
        err = FT_New_Face(library, source.Path.c_str(), 0, &face);
    }
    if (err != 0) throw Error(freetypeReason(err));
    return face;
}

std::uint32_t be16(const std::vector<unsigned char>& d, std::size_t at) {
    return (std::uint32_t{d[at]} << 8) | d[at + 1];
}

// cairo's font subsetter reads the 'name' table's records without checking that they lie
// inside the table, so a damaged table that FreeType tolerates would make it read out of
// bounds. Every record is checked here before cairo can see the font.
void checkNameTable(FT_Face face) {
    FT_ULong size = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_name, 0, nullptr, &size) != 0) return;  // none: not read
    std::vector<unsigned char> d(size);
    if (size < 6 || FT_Load_Sfnt_Table(face, TTAG_name, 0, d.data(), &size) != 0) {
        throw Error("damaged name table");
    }
    const std::size_t count = be16(d, 2);
    const std::size_t strings = be16(d, 4);
    if (6 + 12 * count > size) throw Error("damaged name table");
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = 6 + 12 * i;
        const std::size_t length = be16(d, record + 8);
        const std::size_t offset = be16(d, record + 10);
        if (strings + offset + length > size) throw Error("damaged name table");
    }
}

// Owns what a cairo font face needs for its lifetime; cairo may keep a face in its caches
// after the writer is gone, so nothing here refers to the writer.
struct CairoFaceOwner {
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    FontSource Source;
    ~CairoFaceOwner() {
        if (Face) FT_Done_Face(Face);
        if (Library) FT_Done_FreeType(Library);
    }
};

const cairo_user_data_key_t kOwnerKey{};

}  // namespace

Font::Font(FT_Library library, FontSource source)
    : source_(std::move(source)), face_(openFace(library, source_)) {
    FT_Face f = face_.get();
    if (!FT_IS_SCALABLE(f) || !FT_IS_SFNT(f) || f->units_per_EM == 0 || f->num_glyphs <= 0) {
        throw Error("not a TrueType font");
    }
    unitsPerEm_ = f->units_per_EM;
    checkNameTable(f);
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) {
            symbolMap_ = true;
        } else if (f->num_charmaps > 0) {
            FT_Set_Charmap(f, f->charmaps[0]);
        }
    }
}

Font::Glyph Font::lookup(char32_t c) const {
    FT_Face f = face_.get();
    FT_UInt index = FT_Get_Char_Index(f, c);
    if (index == 0 && symbolMap_ && c >= 0x20 && c < 0x100) index = FT_Get_Char_Index(f, 0xF000 + c);
    FT_Fixed units = 0;
    if (FT_Get_Advance(f, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
    return {index, static_cast<double>(units) / unitsPerEm_};
}

Font::Glyph Font::glyph(char32_t c) const {
    if (c < kDirect) {
        if (direct_.empty()) {
            direct_.resize(kDirect);
            known_.resize(kDirect);
        }
        if (!known_[c]) {
            direct_[c] = lookup(c);
            known_[c] = true;
        }
        return direct_[c];
    }
    if (auto it = others_.find(c); it != others_.end()) return it->second;
    return others_.emplace(c, lookup(c)).first->second;
}

double Font::advance(std::string_view utf8) const {
    double sum = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [c, len] = text::decodeUtf8At(utf8, pos);
        sum += glyph(c).Advance;
        pos += len;
    }
    return sum;
}

FontFacePtr Font::makeCairoFace() const {
    auto owner = std::make_unique<CairoFaceOwner>();
    owner->Source = source_;
    if (FT_Init_FreeType(&owner->Library) != 0) throw Error("freetype: cannot initialise");
    owner->Face = openFace(owner->Library, owner->Source);
    FontFacePtr face(cairo_ft_font_face_create_for_ft_face(owner->Face, FT_LOAD_NO_HINTING));
    if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
        throw Error(fmt::format("cairo: {}", cairo_status_to_string(cairo_font_face_status(face.get()))));
    }
    const auto destroy = [](void* p) { delete static_cast<CairoFaceOwner*>(p); };
    if (cairo_font_face_set_user_data(face.get(), &kOwnerKey, owner.get(), destroy) !=
        CAIRO_STATUS_SUCCESS) {
        throw Error("cairo: out of memory");
    }
    owner.release();  // now owned by the cairo face
    return face;
}

}  // namespace tessaro::pdf
