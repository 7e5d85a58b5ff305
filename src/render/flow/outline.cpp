// Headings: no paragraph is taken as a heading yet, so the outline stays empty.
#include "render/flow/outline.h"

namespace tessaro::render {

std::string headingTitle(const renderer&, const model::Paragraph&) { return {}; }
int outlineLevelFromStyle(const renderer&, const model::Paragraph&) { return 1; }
void appendOutline(renderer&, const std::string&, int) {}

}  // namespace tessaro::render
