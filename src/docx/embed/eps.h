// EPS pictures: the raster preview an Encapsulated PostScript file may carry.
#pragma once

#include <optional>

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The raster preview of an EPS picture; nothing when it has none that decodes.
std::optional<image::Picture> extractEPSPreview(const zip::Entry& part);

}  // namespace tessaro::docx
