// Headings and the PDF outline built from them.
#pragma once

#include <string>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The outline title of a heading paragraph; empty for body text.
std::string headingTitle(const renderer& r, const model::Paragraph& p);

// The heading's outline level, 1..9.
int outlineLevelFromStyle(const renderer& r, const model::Paragraph& p);

// Adds one entry at the writer's current page and position (nothing for an empty title);
// `level` 1..9 nests it under the entries before it.
void appendOutline(renderer& r, const std::string& title, int level);

}  // namespace tessaro::render
