// The page decoration pass, run over the finished pages: backgrounds, page borders, line
// numbers, headers and footers with per-page field values, and the optional page numbers.
#pragma once

#include <vector>

#include "docx/types.h"
#include "render/renderer.h"

namespace tessaro::render {

// `sectionStartPages[i]` is the 1-based physical page on which section i's content starts.
// Leaves the renderer's page geometry at the last page's and `fields` as it found it.
void stampPageDecorations(renderer& r, const std::vector<docx::Section>& sections,
                          const std::vector<int>& sectionStartPages);
// The "X / N" line at the bottom of every page.
void stampPageNumbers(renderer& r);

}  // namespace tessaro::render
