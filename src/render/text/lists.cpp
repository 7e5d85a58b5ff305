// List markers: none are shown yet; list paragraphs keep their indents only.
#include "render/text/lists.h"

namespace tessaro::render {

listMarker resolveListMarker(renderer&, int, int) { return {}; }

}  // namespace tessaro::render
