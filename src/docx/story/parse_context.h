// Section closing on a story's parse context.
#pragma once

#include "docx/parse_state.h"

namespace tessaro::docx {

// Closes ctx.section: a zero width or height gives the default page size, four zero margins
// give the default margins; when the document already has a section, each empty header and
// footer list takes the previous section's, and EvenAndOddHeaders too when it is off. The
// section is appended to the document's Sections and ctx.section starts afresh.
void finalizeSection(parseDocContext& ctx);

}  // namespace tessaro::docx
