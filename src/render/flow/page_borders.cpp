// Page borders: they move no margin and draw nothing yet.
#include "render/flow/page_borders.h"

namespace tessaro::render {

void applyPageBorderMargins(renderer&, const model::PageBorders&) {}

void drawPageBorders(renderer&, const model::PageBorders&) {}

}  // namespace tessaro::render
