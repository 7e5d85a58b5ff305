// Headings and the PDF outline (bookmarks) built from them.
//
// A paragraph is a heading when its style id is one of the heading styles; its entry's level
// comes from that id alone (the paragraph's own outline level plays no part). Entries nest in
// r.outline: an entry is never more than one level deeper than the one before it.
#pragma once

#include <string>
#include <string_view>

#include "model/document.h"
#include "render/renderer.h"

namespace tessaro::render {

// True for the style ids "Title", "Heading" and "Heading1" to "Heading9", compared without
// spaces and in any letter case ("heading 3" counts, "Heading10" and "Subtitle" do not).
bool isHeadingStyle(std::string_view styleId);

// The outline title of a heading paragraph: the text of its runs joined, without hidden runs,
// bookmarks and field codes (a field's result counts), trimmed of white space. Empty for a
// paragraph whose style is no heading style.
std::string headingTitle(const model::Paragraph& p);

// The level of a heading style id, 1 to 9: "Title" and "Heading" alone give 1, "Heading" with
// a digit that digit, any other id 1.
int outlineLevelFromStyle(std::string_view styleId);

// Adds one entry (nothing for an empty title) pointing at the writer's current page, 20 pt
// above the renderer's cursor, measured on that page's own height. `level` is clamped to 1..9;
// the entry goes under the latest entry of a smaller depth.
void appendOutline(renderer& r, const std::string& title, int level);

}  // namespace tessaro::render
