// Ruby annotations and legacy form-field data that are not decoded yet.
#include "docx/decoders.h"

namespace tessaro::docx {

std::pair<RubyInfo, std::string> decodeRuby(pugi::xml_node) { return {}; }

std::optional<FormFieldInfo> scanFFData(pugi::xml_node) { return std::nullopt; }

}  // namespace tessaro::docx
