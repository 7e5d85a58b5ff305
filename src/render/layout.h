// Page flow, measuring, placement and paragraph drawing: the operations the section loop and
// every nested story (headers, footers, notes, cells) call on the pass's renderer.
//
// Failures are thrown as tessaro::Error; "no result" operations never throw. Every operation
// that changes the text box, `noPageBreak` or the line rule for a while restores them on every
// way out (see renderer.h).
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// ---- page flow and columns -------------------------------------------------------------------

// Makes sure a block of height `h` points fits below cursorY in the current text box: nothing
// when noPageBreak is set or it fits (cursorY + h <= pageH - marB); else the next column of a
// multi-column section at colTop; else the pending notes are drawn, a page is added and the
// layout returns to column 0.
void ensureRoom(renderer& r, double h);

// Adds a page of pageW x pageH, sets cursorY (and the columns' top and bottom) to marT, drops
// the float band and starts the page's content stream.
// Neither draws pending notes nor resets columns: callers do that. Throws
// Error("too many pages (more than N)") instead of adding a page past limits::kMaxPages.
void newPage(renderer& r);

// Starts the content stream of the page just added (a zero-width, zero-length line), so that
// page i is always the i-th content stream even when nothing else is ever drawn on it.
void primeContentStream(pdf::Writer& w);

// Draws the pending notes at the bottom of the current page and empties the list. Never throws:
// a failing note paragraph is logged ("footnote: ...") and skipped. The page frame (cursorY,
// noPageBreak) is put back afterwards.
void drawFootnotesAtBottom(renderer& r);

// Sets the column fields from the section (numColumns, colW, colGap, colBaseX, colIdx = 0,
// colSpecs, colDrawSep; colTop and colBottom at cursorY) and puts the text box into column 0;
// draws the separators when the section asks for them. marL is not changed.
void setupColumns(renderer& r, const model::Section& s);

// Puts the text box into column `idx` of the current layout: marL, contentW (and colW) from
// colSpecs when it has that entry, else colBaseX + idx x (colW + colGap) with width colW.
void moveToColumn(renderer& r, int idx);

// Draws the lines between the section's columns on the current page, from colTop to
// pageH - marB (only when the section has a separator and more than one column).
void drawColumnSeparators(renderer& r, const model::Section& s);

// The line height for a natural height `natural` (points) under the current line rule and the
// section's line grid.
double applyLineHeight(const renderer& r, double natural);

// ---- measuring and placement -----------------------------------------------------------------

// Estimated heights in points, drawing nothing. lineHeight and the pending-note list are the
// same afterwards as before.
double measureBlocks(renderer& r, const model::Blocks& blocks);
double measureParagraph(renderer& r, const model::Paragraph& p);
double measureTable(renderer& r, const model::Table& t);

// Draws the blocks with their top at y, left edge x and width `width`, with page turns
// suppressed. The page frame (cursorY, marL, contentW, noPageBreak) is restored on every way
// out; the first drawing error is rethrown unchanged and the remaining blocks are not drawn.
void drawAt(renderer& r, const model::Blocks& blocks, double x, double y, double width);

// ---- paragraph layout ----------------------------------------------------------------------

// Lays out and draws one paragraph from cursorY, turning pages as needed; afterwards cursorY is
// below it. Throws the error of frame drawing or line layout.
void drawParagraph(renderer& r, const model::Paragraph& p);

// Draws the paragraph as a horizontal rule (its bottom border, else a thin grey line) 6 points
// below the cursor after its spacing before; the rule takes 12 points plus the spacings.
void drawHorizontalRule(renderer& r, const model::Paragraph& p);

// The width left for the lines of `p` in a text box `width` points wide: less its left and
// right indents where they are positive. (A list item without a left indent of its own takes
// its marker's, which only paragraph layout knows.)
double paragraphLineWidth(const model::Paragraph& p, double width);

// Draws the paragraph's set border edges around the current text box between `top` and
// `bottom` (no spacing, no shading).
void drawParagraphFrameBorders(renderer& r, double top, double bottom, const model::Paragraph& p);

// Drops the float band once cursorY is at or below its bottomY.
void clearExpiredFloatBand(renderer& r);

// Extra space per character of a "linesAndChars" document grid: CharSpace / 100 points when
// positive, else 0.
double activeCharSpacePt(const renderer& r);

}  // namespace tessaro::render
