// Note labels: none are built yet, so every note is labelled with its id.
#include "render/flow/note_labels.h"

namespace tessaro::render {

std::map<std::string, std::string> buildNoteLabels(const model::Document&, bool) { return {}; }

}  // namespace tessaro::render
