// SVG pictures, read to be drawn later.
#pragma once

#include "platform/image/image.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// An SVG picture read but not drawn (image::probeSvg): it keeps the part's bytes and has the
// size image::rasterizeSvg gives, and the layout rasterises it at the size it is drawn at,
// never loading anything from outside the part. Throws Error when the part cannot be read,
// does not parse, or would cost too much to draw.
image::Picture readSVGAsset(const zip::Entry& part);

}  // namespace tessaro::docx
