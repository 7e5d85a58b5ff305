// Page borders: the margins they push inward, and their drawing on a page.
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Raises the renderer's margins for borders measured from the page edge and recomputes
// contentW.
void applyPageBorderMargins(renderer& r, const model::PageBorders& borders);

// Draws the present edges of `borders` on the current page, with the page geometry of the
// renderer. Which pages show them (PageBorders::Display) is the caller's choice. Never throws.
void drawPageBorders(renderer& r, const model::PageBorders& borders);

}  // namespace tessaro::render
