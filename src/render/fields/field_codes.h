// What each field code means: the one table from a field's code, first argument and
// instruction to the text that replaces its cached result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/field_state.h"

namespace tessaro::render {

// The value of a field: `code` is the upper-cased first word of the instruction, `arg` its
// first argument and `instr` the whole instruction (see fieldCodeAndArgs); `fv` is the
// evaluation's own copy of the field state, whose shared counters and maps it may advance.
// Nothing means the field keeps its cached result: an unknown code, a missing datum, or a
// code whose result is left to the cached text (FORMTEXT, HYPERLINK, ASK, FILLIN, ...). The
// general format switch is not applied here.
//
// PAGE, NUMPAGES, SECTIONPAGES and SECTION give a value only in a page's record (headers and
// footers); the body's record carries no page information.
std::optional<std::string> lookupFieldValueFull(const std::string& code, const std::string& arg,
                                                const std::string& instr, fieldVars fv);

}  // namespace tessaro::render
