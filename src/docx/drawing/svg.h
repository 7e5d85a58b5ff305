// SVG pictures, rendered to pixels.
#pragma once

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// An SVG picture rendered to pixels, never loading anything from outside the part. Throws
// Error when it cannot be read or does not parse.
image::Picture rasterizeSVGAsset(const zip::Entry& part);

}  // namespace tessaro::docx
