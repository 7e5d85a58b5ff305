// RAII owners for the C handles of cairo and FreeType used by the writer.
#pragma once

#include <memory>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/base/handles.h"

namespace tessaro::pdf {

using Surface = std::unique_ptr<cairo_surface_t, Free<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Free<cairo_destroy>>;
using FontFacePtr = std::unique_ptr<cairo_font_face_t, Free<cairo_font_face_destroy>>;
using FontOptions = std::unique_ptr<cairo_font_options_t, Free<cairo_font_options_destroy>>;
using FtLibrary = std::unique_ptr<FT_LibraryRec_, Free<FT_Done_FreeType>>;
using FtFace = std::unique_ptr<FT_FaceRec_, Free<FT_Done_Face>>;

}  // namespace tessaro::pdf
