// Table drawing: a table block laid out from cursorY, turning pages between rows.
#pragma once

#include "docx/types.h"
#include "render/renderer.h"

namespace tessaro::render {

// Draws the table; afterwards cursorY is below it. Writes what it works out (styles, merges,
// border picks) into the document's shared rows and cells. Throws the first cell error.
void drawTable(renderer& r, const docx::Table& t);

}  // namespace tessaro::render
