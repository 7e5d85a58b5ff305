// Embedded word-processing documents (a .docx package inside the package), shown as text.
#pragma once

#include <string>

#include "docx/loader.h"
#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The blocks of every section of an embedded word-processing package, in order, parsed like
// the converted package (its own imports and embedded objects included) with an empty
// password; its inflated bytes count against the conversion's budget (the part's archive
// limits). `outer` is the nesting of the package that embeds it: a package nested more than
// limits::kMaxEmbedNesting deep is not parsed, and a package already parsed at the
// same depth in this conversion (same bytes) is not parsed again. Throws Error when the part
// cannot be read, does not parse (an encrypted package never does), or is nested too deep.
model::Blocks extractEmbeddedDocxBlocks(const zip::Entry& part, const embedNesting& outer);

// An embedded document as plain text (model::plainText): paragraphs and table rows on lines
// of their own, the cells of a row separated by tabs.
std::string flattenEmbeddedDocxText(const model::Blocks& blocks);

}  // namespace tessaro::docx
