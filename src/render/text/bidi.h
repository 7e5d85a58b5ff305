// Right-to-left text prepared for a writer that draws characters left to right in the order
// given: display order and Arabic contextual forms. Both work on one word (a stretch of text
// without spaces in one font), never on a whole line; both are pure.
#pragma once

#include <string>

namespace tessaro::render {

// The UTF-8 text in display order: the text goes as one paragraph (level 1 when `rtl`, else
// the level of its first strong character) through the Unicode bidirectional algorithm, is
// cut into maximal runs of equal level parity, and the characters of every odd-level
// (right-to-left) run are reversed; the runs themselves keep their order, and brackets are not
// mirrored. Returned unchanged when empty, when it holds no right-to-left character and `rtl`
// is off, and when the algorithm fails. Malformed bytes travel as they are.
std::string reorderBidi(const std::string& text, bool rtl);

// Arabic letters of text already in display order replaced by their presentation forms
// (isolated, initial, medial, final) and lam-alef pairs by their ligatures. Arabic marks are
// transparent to the joining; everything else stays unchanged. Text without a character in
// U+0600..U+06FF is returned unchanged.
std::string shapeArabic(const std::string& text);

}  // namespace tessaro::render
