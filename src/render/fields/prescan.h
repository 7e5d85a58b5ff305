// Whole-document scans run once per render pass before any page is laid out: document
// properties for DOCPROPERTY, heading and TC candidates for tables of contents, paragraph
// texts by style for STYLEREF, XE and TA entries for indexes and tables of authorities; and
// the test that decides whether a pass must first learn where bookmarks fall.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/fields/field_state.h"

namespace tessaro::render {

TextMap buildDocProperties(const model::Document& doc);
std::vector<tocEntry> collectHeadings(const model::Document& doc);
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const model::Document& doc);
std::vector<tocEntry> collectTCEntries(const model::Document& doc);
std::vector<std::string> collectXEEntries(const model::Document& doc);
std::vector<taEntry> collectTAEntries(const model::Document& doc);

// True when an instruction run of the document (every section's body, headers and footers,
// the body and its header and footer, tables entered to any depth) contains "PAGEREF" or
// " TOC " in any letter case, or begins with "TOC" once trimmed: the pass must then be laid
// out once without writing to learn the bookmarks' pages. Each instruction run is tested
// alone, so a code split over two runs is not found.
bool needsForwardPageRefPass(const model::Document& doc);

// The text of blocks for INCLUDETEXT: paragraphs (the Text of all their runs) and tables (rows
// joined by line feeds, cells by tabs) joined by line feeds.
std::string blocksPlainText(const model::Blocks& blocks);

// The LISTNUM start value: the number after the first "\s" word followed by a decimal integer.
std::optional<std::int64_t> listNumStart(std::string_view instr);

}  // namespace tessaro::render
