// A table made ready to be measured or drawn. The renderer never writes into the document it
// is given: the preparation copies the table's rows and cells (and the cell paragraphs whose
// runs the table style changes) and works on the copies, so a table drawn twice, or by two
// passes or threads at once, starts from the same document each time.
#pragma once

#include <map>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// A cell paragraph copy -> the document's paragraph it stands for (what tables of contents
// find their headings by).
using paragraphSources = std::map<const model::Paragraph*, const model::Paragraph*>;

struct preparedTable {
    model::Table table;  // rows and cells of its own; nested tables and other blocks shared
    paragraphSources sources;
};

// The table with rows and cells of its own, then, in order: the table style carried into the
// cells (applyTableStyleToCells), the default cell margins (applyDefaultCellMargins) and the
// horizontal merges folded (resolveHMerge).
preparedTable prepareTable(const renderer& r, const model::Table& t);

}  // namespace tessaro::render
