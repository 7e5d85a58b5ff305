// Whole-document scans run once per render pass before any page is laid out: document
// properties for DOCPROPERTY, heading and TC candidates for tables of contents, paragraph
// texts by style for STYLEREF, XE and TA entries for indexes and tables of authorities.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "docx/types.h"
#include "render/field_state.h"

namespace tessaro::render {

TextMap buildDocProperties(const docx::Document& doc);
std::vector<tocEntry> collectHeadings(const docx::Document& doc);
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const docx::Document& doc);
std::vector<tocEntry> collectTCEntries(const docx::Document& doc);
std::vector<std::string> collectXEEntries(const docx::Document& doc);
std::vector<taEntry> collectTAEntries(const docx::Document& doc);

// True when an instruction of the document (body, every header and footer) holds a PAGEREF or
// a TOC: the pass must then be laid out once without writing to learn the bookmarks' pages.
bool needsForwardPageRefPass(const docx::Document& doc);

}  // namespace tessaro::render
