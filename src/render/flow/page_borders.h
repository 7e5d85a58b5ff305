// Page borders: margins they push inward (drawing is part of the page decoration pass).
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Raises the renderer's margins for borders measured from the page edge and recomputes
// contentW.
void applyPageBorderMargins(renderer& r, const model::PageBorders& borders);

}  // namespace tessaro::render
