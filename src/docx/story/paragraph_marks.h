// The bookkeeping and the small runs that the inline decoders share: bookmarks and the text
// they gather, comment marks and equation runs. Every decoder that meets these elements
// (paragraphs, revision wrappers, simple fields, runs) goes through here, so they behave alike.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <pugixml.hpp>

#include "docx/drawing/text_box_story.h"
#include "docx/parse_state.h"

namespace tessaro::docx {

// w:bookmarkStart: registers id -> name in the story's context and opens the name. Returns
// the name, or "" when the element has no name (then nothing is registered). A bookmark is
// open until its w:bookmarkEnd, across the paragraphs and cells of its story.
std::string_view openBookmark(pugi::xml_node bookmarkStart, parseDocContext& ctx);

// w:bookmarkEnd: closes the bookmark registered under its id, appending the text gathered
// while it was open to its entry of Document::Bookmarks; an unknown id does nothing. Empty
// text makes no entry; an entry keeps at most limits::kMaxBookmarkTextBytes (cut at a
// character boundary), and all entries of a parse together at most
// limits::kMaxBookmarkTextTotalBytes. Returns the name of the bookmark it closed, or "".
std::string closeBookmark(pugi::xml_node bookmarkEnd, parseDocContext& ctx);

// Gathers the concatenated Text of `runs` for the open bookmarks (nothing when none is open).
void gatherBookmarkText(std::span<const model::Run> runs, parseDocContext& ctx);

// The mark of a w:commentReference with this id: "[id]" in superscript, colour C00000, at
// the base's font size and with no other formatting.
model::Run commentMarkRun(std::string_view id, const model::RunProps& base);

// The run of an inline equation (m:oMath, m:oMathPara): its linear text and tree, the base
// properties in italic. Nothing when the element yields neither text nor tree. Corrections
// go to `notes`.
std::optional<model::Run> equationRun(pugi::xml_node math, const model::RunProps& base,
                               correctionNotes* notes);

// The alignment of a display equation: the tree's own justification (m:oMathParaPr/m:jc),
// else the document's m:defJc: "left" and "right" as written, every other value centred.
model::Alignment displayEquationAlignment(const model::MathNode* tree, const model::MathProps& props);

// A w:p that holds nothing but one m:oMathPara (bookmarks and empty runs aside) shows a
// display equation: the paragraph takes the equation's alignment, which Word lets override
// the paragraph's own. Any other paragraph is left as it is.
void alignDisplayEquationParagraph(model::Paragraph& para, const model::MathProps& props);

}  // namespace tessaro::docx
