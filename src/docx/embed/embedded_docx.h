// Embedded word-processing documents (a .docx package inside the package), shown as text.
#pragma once

#include <string>

#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// The blocks of every section of an embedded word-processing package, in order. Throws Error
// when it does not parse.
Blocks extractEmbeddedDocxBlocks(const zip::Entry& part);

// An embedded document as text: each paragraph's run texts, a line feed before every
// paragraph but the first of the whole text; a table gives, row by row, its cells' texts
// (each flattened on its own) separated by tabs, each row followed by a line feed, and starts
// on a new line when text stands before it.
std::string flattenEmbeddedDocxText(const Blocks& blocks);

}  // namespace tessaro::docx
