// SVG pictures, rendered to pixels.
#pragma once

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// An SVG picture rendered to pixels, never loading anything from outside the part. Throws
// Error when it cannot be read or does not parse.
image::Picture rasterizeSVGAsset(const zip::Entry& part);

// An SVG picture read but not drawn (image::probeSvg): it keeps the part's bytes and has the
// size rasterizeSVGAsset would give, and the layout rasterises it at the size it is drawn at.
// Throws Error when the part cannot be read, does not parse, or would cost too much to draw.
image::Picture readSVGAsset(const zip::Entry& part);

}  // namespace tessaro::docx
