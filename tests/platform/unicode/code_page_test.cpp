#include "platform/unicode/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::unicode {
namespace {

TEST(CodePage, DecodesWindowsPagesToUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        int page;
        std::string want;
    };
    const Case cases[] = {
        {"western", "caf\xE9 \x80", 1252, "caf\u00E9 \u20AC"},
        {"cyrillic", "\xE9", 1251, "\u0439"},
        {"greek", "\xE1", 1253, "\u03B1"},
        {"double-byte pairs", "\x82\xA0" "A", 932, "\u3042A"},
        {"a lead byte without its trail", "\x82", 932, "\uFFFD"},
        // One row per kind of table the program carries: the program's copy of ICU's data
        // holds only the converters of Windows pages, and a page left out would fall back
        // to the western page.
        {"thai", "\xA1", 874, "\u0E01"},
        {"simplified chinese", "\xC4\xE3", 936, "\u4F60"},
        {"korean", "\xB0\xA1", 949, "\uAC00"},
        {"traditional chinese", "\xA4\x40", 950, "\u4E00"},
        {"central europe", "\x8A", 1250, "\u0160"},
        {"turkish", "\xF0", 1254, "\u011F"},
        {"hebrew", "\xE0", 1255, "\u05D0"},
        {"arabic", "\xC7", 1256, "\u0627"},
        {"baltic", "\xE0", 1257, "\u0105"},
        {"vietnamese", "\xD2", 1258, "\u0309"},
        {"dos latin", "\x82", 437, "\u00E9"},
        {"dos cyrillic", "\x80", 866, "\u0410"},
        {"mac roman", "\x80", 10000, "\u00C4"},
        {"koi8-r", "\xC1", 20866, "\u0430"},
        {"iso latin 2", "\xA1", 28592, "\u0104"},
        {"gb18030 four bytes", "\x81\x30\xD3\x30", 54936, "\u0452"},
        {"no converter: western", "\x80", 99999, "\u20AC"},
        {"zero and negative pages: western", "\xE9", 0, "\u00E9"},
        {"empty", "", 1252, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeCodePage(c.bytes, c.page), c.want) << c.name;
}

}  // namespace
}  // namespace tessaro::unicode
