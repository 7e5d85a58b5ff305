// Hyphenation: no patterns yet, so no word offers a hyphenation point.
#include "render/text/hyphenation.h"

namespace tessaro::render {

std::vector<std::size_t> hyphenateForLang(const std::string&, const std::string&) { return {}; }

}  // namespace tessaro::render
