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

// An embedded document as plain text, in one walk over the blocks with one output: every
// paragraph but the first of the whole walk starts with a line feed, then its runs' texts; a
// table writes, row by row, each cell's blocks by these same rules with a tab before every
// cell but the first of its row, and a line feed after each row. So each cell's text begins
// with a line feed, except in the cell holding the walk's first paragraph.
std::string flattenEmbeddedDocxText(const model::Blocks& blocks);

}  // namespace tessaro::docx
