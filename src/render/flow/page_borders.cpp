// Page borders: they move no margin yet.
#include "render/flow/page_borders.h"

namespace tessaro::render {

void applyPageBorderMargins(renderer&, const model::PageBorders&) {}

}  // namespace tessaro::render
