// Whole-document scans run once per render pass before any page is laid out: document
// properties for DOCPROPERTY, heading and TC candidates for tables of contents, paragraph
// texts by style for STYLEREF, XE and TA entries for indexes and tables of authorities.
#pragma once

#include <map>
#include <string>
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

// True when an instruction of the document (body, every header and footer) holds a PAGEREF or
// a TOC: the pass must then be laid out once without writing to learn the bookmarks' pages.
bool needsForwardPageRefPass(const model::Document& doc);

}  // namespace tessaro::render
