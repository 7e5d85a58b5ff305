#include "pdf/fonts.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>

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
    if (source.Path.empty()) {
        err = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(source.Data.data()),
                                 static_cast<FT_Long>(source.Data.size()), 0, &face);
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

// The font's data as FreeType holds it in memory: a file mapped (or, where it cannot be mapped,
// read whole) when the face was opened, or the bytes given. Empty when this FreeType reads its
// files piece by piece instead; the file is then read again here.
std::string_view heldData(FT_Face face) {
    const FT_Stream stream = face->stream;
    if (stream == nullptr || stream->base == nullptr) return {};
    return {reinterpret_cast<const char*>(stream->base), stream->size};
}

// The font data's size in bytes.
std::uint64_t dataSize(FT_Face face, const FontSource& source) {
    if (const std::string_view held = heldData(face); !held.empty()) return held.size();
    if (source.Path.empty()) return source.Data.size();
    std::ifstream in(source.Path, std::ios::binary | std::ios::ate);
    return static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
}

// Up to `n` bytes of the font's data from `offset` (fewer at the end of the data).
std::string bytesAt(FT_Face face, const FontSource& source, std::uint64_t offset, std::size_t n) {
    std::string_view held = heldData(face);
    if (held.empty() && source.Path.empty()) held = source.Data;
    if (!held.empty()) {
        if (offset >= held.size()) return {};
        return std::string(held.substr(static_cast<std::size_t>(offset), n));
    }
    std::ifstream in(source.Path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string out(n, '\0');
    in.read(out.data(), static_cast<std::streamsize>(n));
    out.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return out;
}

std::uint32_t be32(std::string_view d, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
    return v;
}

// FreeType opens a font whose table directory names tables beyond the end of the data (it
// leaves those tables out), but cairo's subsetter, asking for such a table, gives up without
// freeing what it has loaded so far (cairo 1.16). So every table of face 0's directory must
// lie within the data before cairo can see the font. FreeType has read the same directory, so
// it exists and is whole.
void checkTableDirectory(FT_Face face, const FontSource& source) {
    const std::uint64_t size = dataSize(face, source);
    const std::string header = bytesAt(face, source, 0, 16);
    // Face 0's directory: at the start, or where a collection's header says.
    std::uint64_t dir = 0;
    if (header.size() == 16 && header.compare(0, 4, "ttcf") == 0) dir = be32(header, 12);
    const std::string counts = bytesAt(face, source, dir, 12);
    if (counts.size() < 12) throw Error("damaged font: table directory cut short");
    const std::size_t tables = (std::size_t{static_cast<unsigned char>(counts[4])} << 8) |
                               static_cast<unsigned char>(counts[5]);
    const std::string records = bytesAt(face, source, dir + 12, 16 * tables);
    if (records.size() < 16 * tables) throw Error("damaged font: table directory cut short");
    for (std::size_t i = 0; i < tables; ++i) {
        const std::uint64_t offset = be32(records, 16 * i + 8);
        const std::uint64_t length = be32(records, 16 * i + 12);
        if (offset > size || length > size - offset) {
            std::string tag = records.substr(16 * i, 4);
            for (char& c : tag) c = c >= 0x20 && c < 0x7F ? c : '?';
            throw Error(fmt::format("damaged font: table '{}' lies outside the data", tag));
        }
    }
}

// cairo's TrueType subsetter reads numGlyphs + 1 glyph offsets from 'loca' and, when they are
// not all there, gives up without freeing its buffer (cairo 1.16). A font with TrueType
// outlines (no 'CFF ' table) must have them all.
void checkGlyphLocations(FT_Face face) {
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_CFF, 0, nullptr, &length) == 0) return;
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    const auto* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
    if (head == nullptr || maxp == nullptr) throw Error("damaged font: no 'head' or 'maxp' table");
    const FT_ULong needed =
        (FT_ULong{maxp->numGlyphs} + 1) * (head->Index_To_Loc_Format == 0 ? 2 : 4);
    length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_loca, 0, nullptr, &length) != 0 || length < needed) {
        throw Error("damaged font: 'loca' table shorter than its glyphs need");
    }
}

// cairo maps glyphs back to characters through the font's Windows Unicode (3, 1) 'cmap'
// subtables of format 4, and one whose stated length cannot hold its segment arrays makes it
// return without freeing its copy of the subtable (cairo 1.16). Such a subtable is damaged.
void checkUnicodeMaps(FT_Face face) {
    FT_ULong size = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, nullptr, &size) != 0) return;  // none: not read
    std::vector<unsigned char> d(size);
    if (size < 4 || FT_Load_Sfnt_Table(face, TTAG_cmap, 0, d.data(), &size) != 0) {
        throw Error("damaged font: 'cmap' table cut short");
    }
    const auto u16 = [&](std::size_t at) -> std::uint32_t { return at + 2 <= size ? be16(d, at) : 0; };
    const std::size_t subtables = be16(d, 2);
    for (std::size_t i = 0; i < subtables; ++i) {
        const std::size_t record = 4 + 8 * i;
        if (record + 8 > size) break;  // cairo reads no further either
        if (be16(d, record) != 3 || be16(d, record + 2) != 1) continue;
        const std::size_t at = (std::size_t{be16(d, record + 4)} << 16) | be16(d, record + 6);
        if (at > size || size - at < 8) throw Error("damaged font: 'cmap' subtable outside the table");
        if (u16(at) != 4) continue;
        const std::size_t segments = u16(at + 6) / 2;
        const std::size_t length = u16(at + 2);
        if (length < 2 * (8 + 4 * segments)) {
            throw Error("damaged font: 'cmap' subtable shorter than its segments");
        }
        // A segment mapped through the glyph array must find all of its entries inside the
        // subtable; cairo leaves its copy behind when one does not.
        const std::size_t ends = 14, starts = 16 + 2 * segments, offsets = 16 + 6 * segments;
        for (std::size_t k = 0; k < segments; ++k) {
            const std::size_t rangeOffset = u16(at + offsets + 2 * k);
            const std::uint32_t first = u16(at + starts + 2 * k), last = u16(at + ends + 2 * k);
            if (rangeOffset == 0 || last < first) continue;
            if (offsets + 2 * k + rangeOffset + 2 * std::size_t{last - first + 1} > length) {
                throw Error("damaged font: 'cmap' glyph array outside its subtable");
            }
        }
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

FontFile::FontFile(FontSource source) : source_(std::move(source)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Error("freetype: cannot initialise");
    library_.reset(library);
    face_.reset(openFace(library, source_));
    FT_Face f = face_.get();
    if (!FT_IS_SCALABLE(f) || !FT_IS_SFNT(f) || f->units_per_EM == 0 || f->num_glyphs <= 0) {
        throw Error("not a TrueType font");
    }
    unitsPerEm_ = f->units_per_EM;
    checkTableDirectory(f, source_);
    checkGlyphLocations(f);
    checkUnicodeMaps(f);
    checkNameTable(f);
    if (FT_Select_Charmap(f, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL) == 0) {
            symbolMap_ = true;
        } else if (f->num_charmaps > 0) {
            FT_Set_Charmap(f, f->charmaps[0]);
        }
    }
}

FontFile::~FontFile() = default;

FontFile::Glyph FontFile::lookup(char32_t c) const {
    std::lock_guard lock(mutex_);
    FT_Face f = face_.get();
    FT_UInt index = FT_Get_Char_Index(f, c);
    if (index == 0 && symbolMap_ && c >= 0x20 && c < 0x100) index = FT_Get_Char_Index(f, 0xF000 + c);
    FT_Fixed units = 0;
    if (FT_Get_Advance(f, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
    return {index, static_cast<double>(units) / unitsPerEm_};
}

FontFacePtr FontFile::cairoFace() const {
    std::lock_guard lock(mutex_);
    if (!cairo_) {
        auto owner = std::make_unique<CairoFaceOwner>();
        owner->Source = source_;
        if (FT_Init_FreeType(&owner->Library) != 0) throw Error("freetype: cannot initialise");
        owner->Face = openFace(owner->Library, owner->Source);
        FontFacePtr face(cairo_ft_font_face_create_for_ft_face(owner->Face, FT_LOAD_NO_HINTING));
        if (cairo_font_face_status(face.get()) != CAIRO_STATUS_SUCCESS) {
            throw Error(fmt::format("cairo: {}",
                                    cairo_status_to_string(cairo_font_face_status(face.get()))));
        }
        const auto destroy = [](void* p) { delete static_cast<CairoFaceOwner*>(p); };
        if (cairo_font_face_set_user_data(face.get(), &kOwnerKey, owner.get(), destroy) !=
            CAIRO_STATUS_SUCCESS) {
            throw Error("cairo: out of memory");
        }
        owner.release();  // now owned by the cairo face
        cairo_ = std::move(face);
    }
    return FontFacePtr(cairo_font_face_reference(cairo_.get()));
}

Font::Font(std::shared_ptr<const FontFile> file) : file_(std::move(file)) {}

Font::Glyph Font::lookupAndCache(char32_t c) const {
    if (c < kDirect) {
        if (direct_.empty()) {
            direct_.resize(kDirect);
            known_.resize(kDirect);
        }
        if (!known_[c]) {
            direct_[c] = file_->lookup(c);
            known_[c] = true;
        }
        return direct_[c];
    }
    if (auto it = others_.find(c); it != others_.end()) return it->second;
    return others_.emplace(c, file_->lookup(c)).first->second;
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

}  // namespace tessaro::pdf
