// EPS pictures: the raster preview an Encapsulated PostScript file may carry. The PostScript
// itself is not interpreted.
#pragma once

#include <optional>
#include <string_view>

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

class correctionNotes;

// The preview of a DOS EPS file: the file begins with the 30-byte header C5 D0 D3 C6 ...,
// whose TIFF preview offset (at 20) and length (at 24) name an area within the file, and that
// area decodes as a picture in any format image::decode knows (TIFF normally, PNG too).
// Nothing for a plain PostScript file, a file with only a WMF preview, an area past the end
// of the file, or a preview that does not decode.
std::optional<image::Picture> extractEPSPreviewBytes(std::string_view eps);

// The same for a package part; nothing when it cannot be read (noted as a drop in `notes`).
// Never throws.
std::optional<image::Picture> extractEPSPreview(const zip::Entry& part, correctionNotes* notes);

}  // namespace tessaro::docx
