// Appended listings: none is drawn yet.
#include "render/flow/listings.h"

namespace tessaro::render {

void appendSectionEndnotes(renderer&, const model::Section&) {}
void appendNotesSection(renderer&, const std::map<std::string, model::Blocks>&,
                        const std::string&, bool) {}
void appendCommentsSection(renderer&, const model::Document&) {}
void appendPermissionRangesSection(renderer&, const model::Document&) {}

}  // namespace tessaro::render
