// The BIBLIOGRAPHY field's lines: one line per source of the document's bibliography part
// (style "bibliography"), in ascending byte order of the sources' tags, every source type in
// one layout:
//   Authors, joined (Year). Title. Journal. Publisher, City, Pages. URL.
// Each part only when its field is set; the separators before the journal, publisher, city,
// pages and URL are written whether or not anything precedes them, and the entry always ends
// with a full stop. Field texts are written as they are. No switch is read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/fields/generated_line.h"

namespace tessaro::render {

std::vector<generatedLine> bibliographyLines(
    const std::map<std::string, model::BibSource>& sources);

std::string formatBibEntry(const model::BibSource& s);

}  // namespace tessaro::render
