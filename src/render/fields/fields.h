// Field results inside paragraph layout: every field run sequence (begin, instruction runs,
// separator, cached result runs, end) becomes the runs that show its result.
#pragma once

#include <vector>

#include "model/document.h"
#include "render/fields/field_state.h"

namespace tessaro::render {

// The runs with every field run sequence replaced by its result runs, computed from `vars`
// where the field's code is known, else the cached result. Nested fields are resolved inside
// out; runs outside fields are kept as they are. Never fails: a field that cannot be computed
// keeps its cached result.
std::vector<model::Run> flattenFields(const std::vector<model::Run>& runs, fieldVars vars);

}  // namespace tessaro::render
