// Field results inside paragraph layout: every field run sequence (begin, instruction runs,
// separator, cached result runs, end) becomes the runs that show its result.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/field_state.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// What a legacy form field shows: a text field its default (else a placeholder by text type:
// "0", "=", the date or time of `now`, "MM/DD/YYYY", ten spaces), a check box "☒" or "☐", a
// drop-down its selected choice (the first when the index is out of range) and " ▾". The kind
// comes from the field data, else from `code` (FORMTEXT, FORMCHECKBOX, FORMDROPDOWN). Nothing
// without data or for another kind.
std::optional<std::string> formFieldOutput(const model::FormFieldInfo* info,
                                           const std::string& code, const DateTime& now);

}  // namespace tessaro::render
