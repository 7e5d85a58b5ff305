// Page flow, measuring, placement and paragraph drawing: the operations the section loop and
// every nested story (headers, footers, notes, cells) call on the pass's renderer.
//
// Failures are thrown as tessaro::Error; "no result" operations never throw. Every operation
// that changes the text box, `noPageBreak` or the line rule for a while restores them on every
// way out (see renderer.h).
#pragma once

#include <vector>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// ---- page flow and columns -------------------------------------------------------------------

// The lowest y the body may reach on the current page: the bottom margin, above the room the
// page's pending footnotes take (noteState::reservedPt).
double bodyBottom(const renderer& r);

// Makes sure a block of height `h` points fits below cursorY in the current text box: nothing
// when noPageBreak is set or it fits (cursorY + h <= bodyBottom, the bottom margin above the
// room the page's footnotes take); else the next column of a multi-column section at colTop;
// else the pending notes are drawn, a page is added and the layout returns to column 0.
void ensureRoom(renderer& r, double h);

// Adds a page of pageW x pageH, fits its body between its header and footer (marT and marB,
// see flow/page_stories.h), sets cursorY (and the columns' top and bottom) to marT, drops the
// float band and starts the page's content stream.
// Neither draws pending notes nor resets columns: callers do that. Throws
// Error("too many pages (more than N)") instead of adding a page past limits::kMaxPages.
void newPage(renderer& r);

// Starts the content stream of the page just added (a zero-width, zero-length line), so that
// page i is always the i-th content stream even when nothing else is ever drawn on it.
void primeContentStream(pdf::Writer& w);

// Draws the pending footnotes at the bottom of the current page (see flow/notes.h). What does
// not fit above the bottom margin stays pending, with its room reserved, for the next page's
// area. Never throws: a failing note paragraph is logged ("footnote: ...") and skipped. The
// page frame (cursorY, noPageBreak) is put back afterwards.
void drawFootnotesAtBottom(renderer& r);

// Sets the column fields from the section (numColumns, colW, colGap, colBaseX, colIdx = 0,
// colSpecs, colDrawSep; colTop and colBottom at cursorY) and puts the text box into column 0;
// draws the separators when the section asks for them. marL is not changed.
void setupColumns(renderer& r, const model::Section& s);

// The box of column `idx` of the current multi-column layout: its colSpecs entry when it has
// one, else colBaseX + idx x (colW + colGap) with width colW.
columnRect columnBox(const renderer& r, int idx);

// Puts the text box into column `idx` of the current layout: marL, contentW (and colW) from
// columnBox.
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

// The height drawParagraph gives `p` from cursorY in a text box `width` wide, when no page or
// column turns inside it: its spacing and the lines the line filler fills, drawing nothing,
// counting nothing (list items, fields) and queuing no note; with `lines`, the height of each
// line is appended to it. The lines are filled beside the float bands in force and those of
// the paragraph's own floating objects, as drawing fills them; cursorY and the bands are left
// as they were. The spacing before is the paragraph's own (contextual spacing, which depends
// on the paragraph drawn before, is not foreseen).
double measureParagraphIn(renderer& r, const model::Paragraph& p, double width,
                          std::vector<double>* lines = nullptr);

// As measureParagraphIn, but, as drawing the paragraph does, leaves cursorY below it and the
// float bands of its objects in force (and drops those it starts below): for measuring the
// blocks of a story one below another. The caller keeps cursorY and the bands to put back.
double measureParagraphOn(renderer& r, const model::Paragraph& p, double width,
                          std::vector<double>* lines = nullptr);

// Draws the paragraph as a horizontal rule (its bottom border, else a thin grey line) 6 points
// below the cursor after its spacing before; the rule takes 12 points plus the spacings.
void drawHorizontalRule(renderer& r, const model::Paragraph& p);

// The width left for the lines of `p` in a text box `width` points wide: less its left and
// right indents where they are positive. (A list item without a left indent of its own takes
// its marker's, which only paragraph layout knows.)
double paragraphLineWidth(const model::Paragraph& p, double width);

// Draws the paragraph's set border edges around the current text box between `top` and
// `bottom` (no spacing, no shading). A part of a paragraph that goes on from the page or
// column before (`openTop`), or on to the next one (`openBottom`), leaves that edge open.
void drawParagraphFrameBorders(renderer& r, double top, double bottom, const model::Paragraph& p,
                               bool openTop = false, bool openBottom = false);

// Records that a line of the paragraph being drawn lies between `top` and `bottom` on the
// current page and column (see paragraphContext::parts); nothing outside paragraph layout.
void recordLinePart(renderer& r, double top, double bottom);

// Records a line drawn with its baseline at `baseline` on the current page, in the current
// column, for the line numbers, when the paragraph being drawn counts its lines (see
// lineNumbering).
void recordNumberedLine(renderer& r, double baseline);

// Drops the float bands whose bottomY cursorY has reached.
void clearExpiredFloatBand(renderer& r);

// Puts a band in force beside the ones already there (flow/frames.cpp). A band within one in
// force on the same side is not added, and those within the new band go. Past
// limits::kMaxFloatBands bands the one ending highest is dropped, and an outline that would
// take the outlines in force past limits::kMaxWrapPolygonVertices vertices is replaced by the
// object's box; both are noted as clamped.
void addFloatBand(renderer& r, floatWrapBand band);

// Extra space per character of a "linesAndChars" document grid: CharSpace / 100 points when
// positive, else 0.
double activeCharSpacePt(const renderer& r);

}  // namespace tessaro::render
