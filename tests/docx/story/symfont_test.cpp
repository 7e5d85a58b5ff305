/*
 * Checks the mapping of symbol-font character codes to Unicode, first as a number and then as
 * text. mapSymbolGlyph picks a table by font name and looks up codes in the private-use range from
 * 0xF000. symRunText takes the code as a hex attribute, maps it the same way and returns UTF-8, or
 * nothing when the attribute is not a valid number.
 */
#include "docx/story/symfont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace tessaro::docx {
namespace {

TEST(SymbolFont, MapsCodesThroughTheFontTables) {
    struct Case {
        const char* font;
        std::uint32_t code;
        char32_t expected;
    };
    // A private-use code missing from its table falls back to its low byte when that is printable
    // ASCII: 0xF041 in Wingdings gives 0x41, "A", while 0xF07F passes through unchanged. An
    // unknown font goes straight to this fallback.
    const Case cases[] = {
        {"Symbol", 0xF061, U'\u03B1'},
        {"Symbol", 0xF0B7, U'\u00B7'},
        {"Symbol", 0xF0F8, U'\u2321'},         // last entry
        {"Symbol", 0xF0A5, 0xF0A5},             // unmapped above the ASCII range: unchanged
        {"Symbol", 0xF07E, U'~'},               // unmapped, last ASCII stand-in
        {"Symbol", 0xF07F, 0xF07F},
        {"SYMBOL-Bold", 0xF061, U'\u03B1'},     // the name before "-" selects the table
        {"Symbol MT", 0xF061, U'a'},            // a further word selects nothing
        {"Wingdings", 0xF0FC, U'\u2713'},
        {"Wingdings", 0xF0FA, U'\u2713'},
        {"Wingdings", 0xF076, U'\u25C6'},
        {"wingdings", 0xF024, U'\U0001F453'},
        {"Wingdings", 0xF020, U' '},
        {"Wingdings", 0xF041, U'A'},
        {"Wingdings 2", 0xF050, U'\u2713'},
        {"WINGDINGS2", 0xF050, U'\u2713'},
        {"Wingdings 2", 0xF0FC, 0xF0FC},        // Wingdings' own entries do not leak
        {"Wingdings 3", 0xF07C, U'\u2190'},
        {"wingdings3", 0xF075, U'\u2192'},
        {"Webdings", 0xF021, U'\U0001F577'},
        {"Webdings", 0xF055, U'\u273A'},
        {"Times New Roman", 0xF041, U'A'},
        {"", 0xF041, U'A'},
        {"Arial", 0x00E9, U'\u00E9'},
        {"Symbol", 0x0041, U'A'},               // an ordinary character stays itself
        {"Symbol", 0, 0},
        {"Wingdings", 0, 0},
        {"Symbol", 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // Both sides are compared as plain numbers, since values such as 0xFFFFFFFF are not
        // characters.
        EXPECT_EQ(static_cast<std::uint32_t>(mapSymbolGlyph(c.font, c.code)),
                  static_cast<std::uint32_t>(c.expected))
            << c.font << " " << std::hex << c.code;
    }
}

TEST(SymbolFont, SymRunTextReadsTheHexCodeAndEncodesUtf8) {
    struct Case {
        const char* font;
        const char* charAttr;
        std::optional<std::string> expected;
    };
    // A bad number and a bad character differ: "FFFFFFFF" fits 32 bits and becomes U+FFFD, while
    // "100000000" does not fit and gives nullopt. The whole attribute must be hex digits, without
    // prefix, sign or space. The NUL case needs a counted string, because a literal would end at
    // its first byte.
    const Case cases[] = {
        {"Wingdings", "F0FC", "\xE2\x9C\x93"},
        {"Wingdings", "f0fc", "\xE2\x9C\x93"},
        {"Wingdings", "F024", "\xF0\x9F\x91\x93"},
        {"Symbol", "F041", "\xCE\x91"},
        {"Symbol", "41", "A"},
        {"Symbol", "0", std::string(1, '\0')},
        {"Symbol", "D800", "\xEF\xBF\xBD"},      // a surrogate is no character
        {"Symbol", "110000", "\xEF\xBF\xBD"},
        {"Symbol", "FFFFFFFF", "\xEF\xBF\xBD"},
        {"Symbol", "100000000", std::nullopt},   // more than 32 bits
        {"Symbol", "", std::nullopt},
        {"Symbol", "0xF041", std::nullopt},
        {"Symbol", "-1", std::nullopt},
        {"Symbol", " F041", std::nullopt},
        {"Symbol", "F04G", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(symRunText(c.font, c.charAttr), c.expected) << c.font << " " << c.charAttr;
    }
}

}  // namespace
}  // namespace tessaro::docx
