// Which header and footer a page shows, where they stand, and the room they take from the
// body: a header drawn from w:header below the top edge that reaches past the top margin moves
// the page's body down, a footer ending w:footer above the bottom edge that reaches past the
// bottom margin moves the body's bottom up, so the body never runs into either.
//
// The section loop measures a section's stories when the section starts (enterSectionStories)
// and every page turn fits the new page's body between its own header and footer
// (fitBodyBetweenStories); the decoration pass draws them where that room was made.
#pragma once

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// The header and footer one page shows; either list may be empty: the page shows none.
struct pageStories {
    const model::Blocks* header = nullptr;
    const model::Blocks* footer = nullptr;
};

// The stories of physical page `page` (1-based) of section `s`: on the section's first page
// (`firstOfSection`) of a section with a title page (w:titlePg) its first-page ones; else on an
// even page, when the document's settings ask for different odd and even pages
// (w:evenAndOddHeaders), its even-page ones; else its default ones. A kind the section lacks is
// not replaced by the default one: the reader has given each section the previous section's
// story of every kind it does not reference, so the kind is empty only when no section so far
// had one, and the page then shows none.
pageStories storiesOfPage(const model::Document& doc, const model::Section& s, int page,
                          bool firstOfSection);

// The distances of the section's header top from the page's top edge and of its footer bottom
// from the bottom edge (w:pgMar w:header, w:footer), in points: never negative, and never more
// than half of a page `pageH` points tall.
double headerDistance(const model::Section& s, double pageH);
double footerDistance(const model::Section& s, double pageH);

// The height of `story` laid out `width` points wide, as the decoration pass draws it (its
// framed paragraphs, which stand where their frames put them, take no room): measured once per
// story and width, then kept in r.stories. An empty story is 0 tall; so is one whose measure is
// not a finite, non-negative number.
double storyHeight(renderer& r, const model::Blocks& story, double width);

// Starts the room of section `s`, whose geometry (r.page: page size, margins with the page
// border room, the full text width) is set: records the section, its own top and bottom margins
// and its text width, and measures its stories across that width. `firstPage` is the page the section
// opens (0 when it goes on on a page an earlier section opened). When it goes on, its body
// keeps within the limits the page was fitted to: the page's header and footer are the earlier
// section's.
void enterSectionStories(renderer& r, const model::Section& s, int firstPage);

// Sets the current page's body limits (r.page.marT and r.page.marB) from the section's own
// margins: the top moves down to the bottom of the page's header when that reaches past it,
// the bottom up to the top of its footer likewise, except where the section's margin is
// negative (w:top or w:bottom below 0: a margin kept whatever the story's height). Where the
// two would leave the body less than a quarter of the page (or less than the margins leave it),
// both moves shrink in proportion until it has that. Nothing before a section has started.
void fitBodyBetweenStories(renderer& r);

}  // namespace tessaro::render
