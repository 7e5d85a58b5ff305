// Right-to-left text prepared for a writer that draws characters left to right in the order
// given: display order and Arabic contextual forms. Both work on one word (a stretch of text
// without spaces in one font), never on a whole line; both are pure.
#pragma once

#include <string>

namespace tessaro::render {

// The UTF-8 text in display order: the text goes as one paragraph (level 1 when `rtl`, else
// the level of its first strong character) through the Unicode bidirectional algorithm and is
// reordered by its levels (from the highest down to the lowest odd one, every stretch at that
// level or above is reversed), so digits and Latin letters inside a right-to-left word keep
// their own order; characters at odd (right-to-left) levels show their mirror, "(" as ")".
// Returned unchanged when empty, when it holds no right-to-left character and `rtl` is off,
// and when the algorithm fails. Malformed bytes travel as they are.
std::string reorderBidi(const std::string& text, bool rtl);

// A word (or a list label) of a paragraph as it is drawn: in display order with its Arabic
// forms, read as right-to-left text in a right-to-left paragraph (`paragraphRTL`). A Latin word
// there keeps its characters, brackets included: the line puts its stretch of Latin words back
// in reading order.
std::string displayWord(const std::string& word, bool paragraphRTL);

// Arabic letters of text already in display order replaced by their presentation forms
// (isolated, initial, medial, final) and lam-alef pairs by their ligatures. Arabic marks are
// transparent to the joining; everything else stays unchanged. Text without a character in
// U+0600..U+06FF is returned unchanged.
std::string shapeArabic(const std::string& text);

}  // namespace tessaro::render
