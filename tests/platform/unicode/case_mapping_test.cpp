/*
 * Checks three case mappings on UTF-8 text. toUpper and toLower apply the full mappings, where the
 * length may change and the language or the place in a word can matter, and they turn undecodable
 * bytes into U+FFFD. toLowerSimple goes code point by code point, takes no language and keeps such
 * bytes as they are.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/unicode/case_mapping.h"

namespace tessaro::unicode {
namespace {

TEST(ToUpper, FullMappingWithTheLanguagesRules) {
    struct Case {
        const char* name;
        std::string text;
        std::string lang;
        std::string want;
    };
    // Literals such as "a\xff" "b" are split because a hex escape swallows every hex digit after
    // it, and b is one.
    const Case cases[] = {
        {"ascii", "Hello, world 1", "", "HELLO, WORLD 1"},
        {"accented", "\u00e9t\u00e9", "", "\u00c9T\u00c9"},
        {"sharp s grows to two letters", "stra\u00dfe", "", "STRASSE"},
        {"ligature", "\ufb01n", "", "FIN"},
        {"greek final sigma", "\u03bb\u03cc\u03b3\u03bf\u03c2", "", "\u039b\u038c\u0393\u039f\u03a3"},
        {"i without a language", "i", "", "I"},
        {"turkish dotted capital i", "i", "tr-TR", "\u0130"},
        {"azeri too", "i", "az", "\u0130"},
        {"english keeps the plain capital", "i", "en-US", "I"},
        {"malformed tag is language-neutral", "i", "-!-", "I"},
        {"a byte that does not decode", "a\xff" "b", "", "A\ufffd" "B"},
        {"empty", "", "tr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUpper(c.text, c.lang), c.want);
    }
}

TEST(ToLowerSimple, OneCodePointToOneAndUndecodableBytesKept) {
    struct Case {
        const char* name;
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"ascii", "Times New Roman", "times new roman"},
        {"accented", "\u00c9COLE", "\u00e9cole"},
        {"cyrillic", "\u0410\u0440\u0438\u0430\u043b", "\u0430\u0440\u0438\u0430\u043b"},
        // The full mapping of U+0130 is two code points; the simple one is "i".
        {"dotted capital i", "\u0130", "i"},
        {"four-byte letter", "\U00010400", "\U00010428"},
        {"stray byte", "A\xff" "B", "a\xff" "b"},
        {"truncated sequence", "A\xe2\x82", "a\xe2\x82"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toLowerSimple(c.text), c.want);
    }
}

// Sigma depends on position: the first two in the Greek word become U+03C3 and the last U+03C2, so
// a word must not be lowered in pieces.
TEST(ToLower, FullMapping) {
    struct Case {
        const char* in;
        const char* want;
    };
    const Case cases[] = {
        {"Abc-Def 12", "abc-def 12"},
        {"\u00c9COLE stra\u00dfe", "\u00e9cole stra\u00dfe"},
        {"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3", "\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2"},  // final sigma
        {"", ""},
        {"a\xff" "B", "a\ufffd" "b"},  // malformed: U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(toLower(c.in), c.want);
    }
    EXPECT_EQ(toLower("I", "tr"), "\u0131");  // Turkish dotless i
}

}  // namespace
}  // namespace tessaro::unicode
