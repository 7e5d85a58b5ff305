// The PDF outline built from heading paragraphs.
#pragma once

#include <string>

#include "render/renderer.h"

namespace tessaro::render {

// Adds one entry at the writer's current page and position (nothing for an empty title);
// `level` 1..9 nests it under the entries before it.
void appendOutline(renderer& r, const std::string& title, int level);

}  // namespace tessaro::render
