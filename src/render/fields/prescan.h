// Whole-document scans run once per render pass before any page is laid out, whose results the
// render entry stores in the pass's field state (fieldVars) for field evaluation to read:
//   docProperties    buildDocProperties      DOCPROPERTY values
//   headings         collectHeadings         TOC candidates, chapter numbers of page numbers
//   styleParagraphs  collectStyleParagraphs  STYLEREF texts
//   tcEntries        collectTCEntries        TOC candidates from TC fields
//   xeEntries        collectXEEntries        INDEX entries
//   taEntries        collectTAEntries        TOA citations
//   seqCaptions      collectSeqCaptions      tables of figures (TOC with "\c")
// Also here: the test that decides whether a pass must first learn where bookmarks fall, the
// plain texts of paragraphs and block lists, and the TC, XE and TA instruction parsers.
//
// The document walk, the same for every collector: the block lists of the document's sections
// in order (the body's block list when it has no section), every paragraph of them, and the
// paragraphs of table cells, row by row and cell by cell, to any depth. Headers, footers,
// notes, comments and text boxes are not walked. The TC, XE and TA collectors join the
// instruction runs of one field before parsing them; the SEQ captions and the forward-page
// test read each instruction run by itself.
//
// Texts: trimming removes Unicode white space; lengths count UTF-8 bytes. Every function is
// pure: nothing is kept between calls, and a pass builds its lists afresh, so the pre-pass and
// the real pass see the same lists. Nothing here fails: what does not parse contributes
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "render/field_state.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// "Title", "Author", "Subject", "Company", "Pages", "Words" and "Lines" (counts in decimal,
// present even when empty), then every custom property with a non-empty value under its own
// name (replacing a fixed key of the same name).
TextMap buildDocProperties(const model::Document& doc);

// Every walked paragraph whose headingText is not empty and that is a heading (headingLevel
// above 0) or has a style that a TOC field of the document lists by "\t" (Level 0 then):
// Level, Text (the heading text), Style (the style id), StyleName, Bookmark: the first bookmark
// of the paragraph whose name begins with "_Toc", else its first bookmark, else empty; and
// Source, the paragraph, which the document outlives. PageNum 0.
std::vector<tocEntry> collectHeadings(const model::Document& doc);

// Style id as written -> plain texts of the walked paragraphs of that style, in document
// order (paragraphs without style or text left out).
std::map<std::string, std::vector<std::string>> collectStyleParagraphs(const model::Document& doc);

// The TC fields (parseTCInstr), XE entry texts (parseXEInstr, duplicates kept) and TA
// citations (parseTAInstr) of the walked paragraphs, in document order. A field's
// instruction is read whole, however many runs hold it. A TC level outside 1-9 is noted in
// `clamps` when given (one line per such field).
std::vector<tocEntry> collectTCEntries(const model::Document& doc, LineTally* clamps = nullptr);
std::vector<std::string> collectXEEntries(const model::Document& doc);
std::vector<taEntry> collectTAEntries(const model::Document& doc);

// One caption for every walked paragraph with a non-empty plain text that holds a SEQ field
// naming a sequence; a SEQ field that hides its number ("\h") makes no caption, and a
// paragraph gives one caption per sequence identifier. In document order.
std::vector<seqCaption> collectSeqCaptions(const model::Document& doc);

// The level a built-in heading style's id or name gives ("Heading 2" and "heading2" give 2),
// or 0 when it names none.
int builtInHeadingNumber(std::string_view styleIdOrName);

// The paragraph's text: the Text of its runs in order, field marks and instruction runs
// skipped (a field's cached result counts, its code does not), a break as one space; trimmed.
std::string paragraphPlainText(const model::Paragraph& p);

// A TC instruction: "TC" (any letter case), then the entry text, quoted (up to the closing
// quote, which must be there) or up to the first backslash (trimmed), then the switches:
// "\l" followed by a level 1-9, "\f" followed by the entry type. Nothing when the instruction
// is no TC or the text is empty. Level 1 when not given or outside 1-9 (`levelOutOfRange`
// then set); Style and Bookmark empty.
std::optional<tocEntry> parseTCInstr(std::string_view instr, bool* levelOutOfRange = nullptr);

// An XE instruction's entry text: "XE" (any letter case), then the text between the first
// two double quotes, else up to the first backslash (trimmed; an unpaired opening quote stays
// in it). "Main:Sub" names a sub-entry. Empty when the instruction is no XE.
std::string parseXEInstr(std::string_view instr);

// The bookmark an XE instruction's "\r" switch names (the entry then spans that bookmark's
// pages); empty when it has none or the instruction is no XE.
std::string parseXERangeBookmark(std::string_view instr);

// A TA instruction: "TA" (any letter case), then words (quoted words whole, quotes dropped):
// "\l" and "\s" take the next word as the long and the short citation, "\c" a following
// number as the category, "\b", "\i" and "\f" set their flags, and the first other word not
// beginning with a backslash is the long citation when "\l" has not given one. Switches are
// read in any letter case. Nothing when there is no long citation.
std::optional<taEntry> parseTAInstr(std::string_view instr);

// True when an instruction run of the document (every section's body, headers and footers,
// the body and its header and footer, tables entered to any depth) contains "PAGEREF" or
// " TOC " in any letter case, begins with "TOC" once trimmed, or is an INDEX or TOA field:
// the pass must then be laid out once without writing to learn the bookmarks' pages and the
// pages of the index entries and citations. Each instruction run is tested alone, so a code
// split over two runs is not found.
bool needsForwardPageRefPass(const model::Document& doc);

// The LISTNUM start value: the number after the first "\s" word followed by a decimal integer.
std::optional<std::int64_t> listNumStart(std::string_view instr);

}  // namespace tessaro::render
