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
        {"no converter: western", "\x80", 99999, "\u20AC"},
        {"zero and negative pages: western", "\xE9", 0, "\u00E9"},
        {"empty", "", 1252, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeCodePage(c.bytes, c.page), c.want) << c.name;
}

}  // namespace
}  // namespace tessaro::unicode
