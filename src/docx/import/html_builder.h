// Imported HTML and XHTML chunks as document blocks: paragraphs of runs, headings, lists and
// tables of bare rows and cells, ready to be spliced into the body where the chunk stands.
#pragma once

#include <string>
#include <string_view>

#include "docx/parse_state.h"

namespace tessaro::docx {

// The blocks of an HTML text, each run's properties derived from `props` (the document
// defaults). Never fails; text without content gives no blocks. The text is made valid UTF-8
// first (no character set is applied; a malformed byte becomes U+FFFD), and its line breaks
// (CR LF, CR) become LF.
//
// - Text is kept as decoded, white space included; white space outside a paragraph is
//   dropped. Unknown tags are ignored and their text kept.
// - p, div, li, blockquote end a paragraph; h1-h6 make it a heading ("Heading1"..., bold,
//   the default size, or 11, times 2, 1.6, 1.4, 1.2, 1.1 or 1).
// - ol/ul number or bullet the paragraphs inside ("1. ", "• " in the default properties),
//   indented 18 points a level with a first line 12 points to the left.
// - b/strong, i/em, u, s/strike/del, sub, sup, tt/code/kbd/samp/pre (Courier), span and font
//   (color attribute and inline CSS) change the properties of the text inside; every end tag
//   of these restores the properties of the most recent one still open.
// - A color attribute or inline CSS on p, div, li, blockquote, h1-h6, td or th styles the text
//   inside the element until its end tag (a new p ends an open p, a new li an open li, and the
//   end of a cell or table ends what was opened in it); a cell's background (bgcolor, CSS
//   background or background-color, else its row's) fills the cell instead of its text.
// - a gives its text runs the href as link; br a line break; img the text "[alt]", "[src]" or
//   "[image]"; hr a paragraph of sixteen em dashes.
// - Nothing inside head, title, style or script is content: their text and tags (a br
//   included) add nothing. The head ends at its end tag, at body, or at a tag that cannot
//   stand in a head.
// - table/tr/td/th build tables (th text bold). An omitted cell end tag closes the cell at the
//   next cell or row; a table inside a cell becomes a block of that cell, up to
//   limits::kMaxTableNesting levels (deeper table tags only end paragraphs). Text between
//   table tags outside every cell is dropped.
model::Blocks parseHTMLAltChunk(std::string_view text, const model::RunProps& props);

// Applies inline CSS declarations ("color: #1a2b3c; font-weight: 700") to `props`: color and
// background(-color) through normalizeColorWord, font-style italic/oblique, font-weight
// bold/bolder/700/800/900, text-decoration underline/line-through. Nothing is ever cleared:
// a colour that does not read leaves the colour as it was.
void applyHTMLStyle(std::string_view css, model::RunProps& props);

// A CSS colour as six upper-case hexadecimal digits: a CSS colour name, "#rrggbb" or "#rgb"
// (the "#" optional), or rgb()/rgba() of numbers or percentages (with commas or spaces, the
// alpha read but not applied), in any letter case; empty text for anything else.
std::string normalizeColorWord(std::string_view value);

}  // namespace tessaro::docx
