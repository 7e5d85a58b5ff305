// The footnote area at the bottom of a page.
//
// Placing a body line queues the footnotes it references and reserves their measured height at
// the bottom of its page (noteState::reservedPt): the body ends above the area, so a line whose
// notes do not fit below it moves to the next column or page with them. A long note needs only
// its beginning there (its label and two lines, when two more follow): the rest goes on in the
// next page's area. The area is drawn when
// the page is left (drawFootnotesAtBottom, layout.h): a separator, then each note's label and
// blocks at 9 pt in the column's text box. A note that does not fit above the bottom margin (a
// long note, or one whose reference the layout could not move, such as one in a table row) is
// cut between two lines and continues in the next page's area, under the continuation
// separator; the next page reserves its room before any body line is placed.
#pragma once

#include <span>
#include <vector>

#include "render/renderer.h"
#include "render/text/atoms.h"

namespace tessaro::render {

// The footnotes the atoms reference, in order, each measured; empty while the note area
// itself is drawn.
std::vector<pendingNote> notesReferencedBy(renderer& r, std::span<const atom> atoms);

// The height the notes would add to the current page's note area: their heights, and the gap
// and separator above the area when the page has no notes yet. With `least`, the last note
// counts only with the least of it that must stand on its reference's page.
double noteRoom(const renderer& r, const std::vector<pendingNote>& notes, bool least = false);

// Queues the notes for the current page's area and reserves their room.
void queueNotes(renderer& r, std::vector<pendingNote> notes);

// The note area's window for the line breaker being made: the window when the area has armed
// it for the paragraph about to be laid out (and disarms it), else null.
noteLineWindow* takeNoteLineWindow(renderer& r);

// What the note area does with a line of height h starting at cursorY: draws it, passes over
// it (an earlier page drew it; the cursor stays) or carries it to the next page (the cursor
// moves over it, nothing is drawn).
enum class noteLineFate { Draw, Skip, Carry };
noteLineFate placeNoteLine(const renderer& r, noteLineWindow& w, double h);

// Draws the notes still pending on new pages until none is left: the end of the document.
void drawRemainingFootnotes(renderer& r);

}  // namespace tessaro::render
