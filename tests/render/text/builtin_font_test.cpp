/*
 * Checks the font bytes compiled into the renderer by handing them to FreeType from memory, with
 * no font file on disk. The first two tests look at the font itself: its header bytes, names, a
 * few glyphs and the lookup from pseudo path to face. The last one goes the whole way round: cairo
 * draws a phrase with the built-in face into a PDF held in a string, and poppler must read the
 * same phrase back. In each test the FreeType library has to outlive the faces opened from it.
 */
#include "render/text/builtin_font.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <string>

namespace tessaro::render {
namespace {

// Turns a C release function into a stateless deleter type, so the smart pointers below need no
// function pointer at run time. The status that FreeType's release functions return is dropped.
template <auto Fn>
struct Free {
    template <class T>
    void operator()(T* p) const {
        Fn(p);
    }
};
using Library = std::unique_ptr<FT_LibraryRec_, Free<FT_Done_FreeType>>;
using Face = std::unique_ptr<FT_FaceRec_, Free<FT_Done_Face>>;

// A failed open is recorded without stopping and yields an empty pointer, so callers assert on the
// result before using it. FreeType reads the font from this memory while the face is open instead
// of copying it.
Face openBuiltin(FT_Library lib) {
    auto bytes = builtinFont();
    FT_Face face = nullptr;
    EXPECT_EQ(FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face),
              0);
    return Face(face);
}

TEST(BuiltinFont, IsASingleTrueTypeFontThatFreeTypeOpens) {
    auto bytes = builtinFont();
    ASSERT_GT(bytes.size(), 100'000u);
    // A plain TrueType file (sfnt version 1.0), not a collection or a CFF OpenType font.
    EXPECT_EQ(std::to_integer<int>(bytes[0]), 0);
    EXPECT_EQ(std::to_integer<int>(bytes[1]), 1);
    EXPECT_EQ(std::to_integer<int>(bytes[2]), 0);
    EXPECT_EQ(std::to_integer<int>(bytes[3]), 0);

    FT_Library raw = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&raw), 0);
    // Declared before the face, so it is destroyed after it.
    Library lib(raw);
    Face face = openBuiltin(lib.get());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->num_faces, 1);
    EXPECT_TRUE(FT_IS_SFNT(face.get()));
    EXPECT_STREQ(face->family_name, "Liberation Sans");
    EXPECT_STREQ(face->style_name, "Regular");
    EXPECT_NE(FT_Get_Sfnt_Table(face.get(), FT_SFNT_HEAD), nullptr);
    // Index 0 is the missing glyph; the last two characters lie outside ASCII.
    for (char32_t c : {U'A', U'z', U'0', U'\u00e9', U'\u20ac'}) {
        EXPECT_NE(FT_Get_Char_Index(face.get(), c), 0u) << static_cast<unsigned>(c);
    }
    EXPECT_FALSE(builtinFontPath.empty());
    EXPECT_EQ(builtinFontPath.front(), '<');
}

// The bold and italic faces of the same family come built in too, each under its pseudo path.
TEST(BuiltinFont, CarriesItsBoldAndItalicFaces) {
    FT_Library raw = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&raw), 0);
    Library lib(raw);
    const struct {
        std::string_view path;
        const char* style;
    } faces[] = {{builtinFontPath, "Regular"},
                 {builtinBoldFontPath, "Bold"},
                 {builtinItalicFontPath, "Italic"}};
    for (const auto& f : faces) {
        SCOPED_TRACE(f.style);
        EXPECT_EQ(f.path.front(), '<');
        const auto bytes = builtinFontFor(f.path);
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(lib.get(), reinterpret_cast<const FT_Byte*>(bytes.data()),
                                     static_cast<FT_Long>(bytes.size()), 0, &face),
                  0);
        // Owned per iteration, so each face is closed before the next opens and before the library
        // goes.
        Face owned(face);
        EXPECT_STREQ(face->family_name, "Liberation Sans");
        EXPECT_STREQ(face->style_name, f.style);
    }
    EXPECT_TRUE(builtinFontFor("/usr/share/fonts/x.ttf").empty());
}

// The built-in font alone is enough for a PDF whose text can be extracted again.
TEST(BuiltinFont, EmbedsIntoAPdfWithExtractableText) {
    FT_Library raw = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&raw), 0);
    Library lib(raw);
    Face face = openBuiltin(lib.get());
    ASSERT_TRUE(face);

    std::string pdf;
    auto write = [](void* closure, const unsigned char* data, unsigned int n) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
    };
    {
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &pdf, 200, 100);
        cairo_t* cr = cairo_create(surface);
        // The cairo face borrows the FreeType face and does not own it.
        cairo_font_face_t* ff = cairo_ft_font_face_create_for_ft_face(face.get(), 0);
        cairo_set_font_face(cr, ff);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, 10, 50);
        cairo_show_text(cr, "Built-in text");
        cairo_destroy(cr);
        // Finishing flushes the rest of the PDF through the callback; the status must be read
        // before the surface is destroyed.
        cairo_surface_finish(surface);
        EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
        cairo_font_face_destroy(ff);
    }
    ASSERT_FALSE(pdf.empty());
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages(), 1);
    std::unique_ptr<poppler::page> page(doc->create_page(0));
    auto text = page->text().to_utf8();
    // A substring search tolerates whitespace added by text extraction.
    EXPECT_EQ(std::string(text.begin(), text.end()).find("Built-in text") != std::string::npos,
              true)
        << std::string(text.begin(), text.end());
}

}  // namespace
}  // namespace tessaro::render
