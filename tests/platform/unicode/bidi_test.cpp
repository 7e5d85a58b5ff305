/*
 * Checks bidi level resolution and the per-character queries against small tables. bidiLevels
 * yields one level per code point, even for left to right and odd for right to left. The other
 * functions take one code point and also accept values beyond U+10FFFF, answering false or
 * returning the value unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/unicode/bidi.h"
#include "platform/unicode/letters.h"

namespace tessaro::unicode {
namespace {

// With rtl false the first strong character sets the paragraph direction: in the Hebrew-first row
// the space gets the paragraph's level 1 and the Latin letters 2. With rtl true the paragraph is
// level 1 whatever the text, so "ab" becomes 2. Digits after Arabic still run left to right and
// also get 2.
TEST(BidiLevels, ResolvedPerCodePoint) {
    struct Case {
        const char* name;
        std::u32string text;
        bool rtl;
        // Indexed by code point, so an astral letter has one entry although UTF-16 needs two units
        // for it.
        std::vector<std::uint8_t> want;
    };
    const Case cases[] = {
        {"empty", U"", false, {}},
        {"latin", U"abc", false, {0, 0, 0}},
        {"hebrew in a left-to-right paragraph", U"\u05E9\u05DC\u05DD", false, {1, 1, 1}},
        {"latin in a right-to-left paragraph", U"ab", true, {2, 2}},
        {"arabic then digits", U"\u0643\u062A123", true, {1, 1, 2, 2, 2}},
        {"first strong is latin", U"ab \u05D0\u05D1", false, {0, 0, 0, 1, 1}},
        {"first strong is hebrew", U"\u05D0\u05D1 ab", false, {1, 1, 1, 2, 2}},
        {"no strong character", U"12", false, {0, 0}},
        {"astral letters count once", U"\U0001D400\u05D0", false, {0, 1}},
        {"a lone surrogate value counts as U+FFFD", std::u32string{0xD800, U'a'}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto levels = bidiLevels(c.text, c.rtl);
        // The result can be empty, and dereferencing it then would be undefined, so the test stops
        // here.
        ASSERT_TRUE(levels);
        EXPECT_EQ(*levels, c.want);
    }
}

// Having no case does not stop a character from being a letter: U+05D0 and U+4E00 count and lower
// to themselves. Since the UTF-8 length can change, byte offsets into a text do not carry over to
// its lowered form.
TEST(Letters, ClassesAndSimpleLowerCase) {
    struct Case {
        char32_t c;
        bool letter;
        char32_t lower;
    };
    const Case cases[] = {
        {U'A', true, U'a'},          {U'z', true, U'z'},
        {U'\u00C9', true, U'\u00E9'}, {U'\u0130', true, U'i'},  // I with dot: one character
        {U'\u212A', true, U'k'},      // the Kelvin sign, three bytes, lowers to one
        {U'\u05D0', true, U'\u05D0'}, {U'\u4E00', true, U'\u4E00'},
        {U'1', false, U'1'},          {U'-', false, U'-'},
        {U'\u00AD', false, U'\u00AD'}, {U'\'', false, U'\''},
        {U'\u0301', false, U'\u0301'},  // a combining mark is no letter
        {0x110000, false, 0x110000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(isLetter(c.c), c.letter);
        EXPECT_EQ(simpleLower(c.c), c.lower);
    }
}

// A character may be in neither class: Unicode counts + and $ as symbols, not punctuation.
TEST(Letters, DigitsAndPunctuation) {
    struct Case {
        char32_t c;
        bool digit;
        bool punct;
    };
    const Case cases[] = {
        {U'7', true, false},       {U'\u0663', true, false},  // Arabic-Indic three
        {U'\uFF13', true, false},  // full-width three
        {U'\u00B2', false, false},  // superscript two is no decimal digit
        {U'.', false, true},       {U'-', false, true},       {U'(', false, true},
        {U'\u00AB', false, true},  {U'\u3002', false, true},  // guillemet, ideographic stop
        {U'+', false, false},      {U'$', false, false},      {U'a', false, false},
        {0x110000, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(isDecimalDigit(c.c), c.digit);
        EXPECT_EQ(isPunctuation(c.c), c.punct);
    }
}

// A character without a mirror comes back unchanged, so a caller can apply mirrorOf without
// testing first.
TEST(Letters, MirroredCharacters) {
    const std::pair<char32_t, char32_t> cases[] = {
        {U'(', U')'}, {U']', U'['}, {U'{', U'}'}, {U'<', U'>'},
        {U'\u00AB', U'\u00BB'},                 // guillemets
        {U'\u2264', U'\u2265'},                 // less-than or equal
        {U'a', U'a'}, {U'-', U'-'}, {U'"', U'"'},  // no mirror
        {0x110000, 0x110000},
    };
    for (const auto& [c, mirror] : cases) {
        SCOPED_TRACE(static_cast<std::uint32_t>(c));
        EXPECT_EQ(mirrorOf(c), mirror);
    }
}

}  // namespace
}  // namespace tessaro::unicode
