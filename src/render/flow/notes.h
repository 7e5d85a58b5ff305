// The footnote area at the bottom of a page.
//
// Placing a body line queues the footnotes it references and reserves their measured height at
// the bottom of its page (noteState::reservedPt): the body ends above the area, so a line whose
// notes do not fit below it moves to the next column or page with them. A long note needs only
// its beginning there (its label and two lines, when two more follow): the rest goes on in the
// next page's area. The area is drawn when the page is left (drawFootnotesAtBottom, layout.h):
// a separator, then each note's label and blocks at 9 pt in the column's text box. A note that
// does not fit above the bottom margin (a long note, or one whose reference the layout could
// not move, such as one in a table row) is cut between two lines and continues in the next
// page's area, under the continuation separator; the next page reserves its room before any
// body line is placed. A label is never left alone at the foot of a page: a note whose first
// line does not fit below its label waits whole for the next page. A note is measured once,
// and a paragraph a page cuts is laid out once: the next pages draw the rest of its lines, so
// a note costs its length however many pages it fills.
#pragma once

#include <span>
#include <vector>

#include "render/renderer.h"
#include "render/text/atoms.h"
#include "render/text/called_above.h"

namespace tessaro::render {

// Draws the notes still pending on new pages until none is left: the end of the document.
void drawRemainingFootnotes(renderer& r);

}  // namespace tessaro::render
