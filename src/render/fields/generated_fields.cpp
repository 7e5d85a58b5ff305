// Generated field results are not built yet: every one keeps its cached result.
#include "render/fields/generated_fields.h"

namespace tessaro::render {

std::optional<std::string> indexFieldValue(std::string_view, const fieldVars&) { return {}; }
std::optional<std::string> toaFieldValue(std::string_view, const fieldVars&) { return {}; }
std::optional<std::string> bibliographyFieldValue(const fieldVars&) { return {}; }
std::optional<std::string> formulaFieldValue(std::string_view, const fieldVars&) { return {}; }

}  // namespace tessaro::render
