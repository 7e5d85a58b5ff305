// Headings and the PDF outline (bookmarks) built from them.
//
// Which paragraphs are headings, their levels and their titles follow headingLevel and
// headingText (render/fields/prescan.h), as tables of contents, STYLEREF and chapter numbers do.
// Entries nest in r.outline: an entry is never more than one level deeper than the one before.
#pragma once

#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// Adds one entry (nothing for an empty title) pointing at the writer's current page, 20 pt
// above the renderer's cursor, measured on that page's own height. `level` is clamped to 1..9;
// the entry goes under the latest entry of a smaller depth.
void appendOutline(renderer& r, const std::string& title, int level);

}  // namespace tessaro::render
