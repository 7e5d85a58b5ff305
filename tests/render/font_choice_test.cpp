/*
 * Checks how a piece of text gets its font key, its size and its character spacing, on plain
 * values with no document behind them. Each test walks a table of inputs and wanted answers. The
 * font tests start from a FontSet built by hand: selectFont picks a key for a style, trying
 * embedded families before the fixed "doc" keys, and chooseFamily adds the character to that
 * decision. Embedded families are added in ascending name order, because names that differ only in
 * case compete for one lower-cased entry.
 */
#include "render/font_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessaro::render {
namespace {

// Registers bare key names and no embedded families, so a test can leave one key out and see which
// other key answers in its place.
FontSet withKeys(std::initializer_list<std::string_view> keys) {
    FontSet fonts;
    for (auto k : keys) fonts.keys.insert(std::string(k));
    return fonts;
}

// Bold is tried before italic, and a missing key falls through to the next: bold and italic over
// {"doc", "doc-i"} gives "doc-i", while bold alone there gives "doc". A major theme font takes
// "doc-h" ahead of the bold key, and without "doc-h" the style decides as usual. An empty set
// still answers "doc", so the key returned need not be a registered one.
TEST(FontChoice, SelectFontAmongFixedKeys) {
    // "doc-fb" and "doc-sym" are present to show that a style does not lead to them; they are
    // chosen by character in chooseFamily.
    const FontSet all = withKeys({"doc", "doc-b", "doc-i", "doc-h", "doc-fb", "doc-sym"});
    struct Case {
        const char* name;
        FontSet fonts;
        FontStyle style;
        const char* want;
    } cases[] = {
        {"plain", all, {}, "doc"},
        {"bold", all, {.bold = true}, "doc-b"},
        {"italic", all, {.italic = true}, "doc-i"},
        {"bold italic prefers bold", all, {.bold = true, .italic = true}, "doc-b"},
        {"bold italic without bold font", withKeys({"doc", "doc-i"}),
         {.bold = true, .italic = true}, "doc-i"},
        {"bold without bold font is not synthesised", withKeys({"doc", "doc-i"}),
         {.bold = true}, "doc"},
        {"major theme font", all, {.bold = true, .themeFontRole = "majorAscii"}, "doc-h"},
        {"major East Asian theme font", all, {.themeFontRole = "majorEastAsia"}, "doc-h"},
        {"minor theme font", all, {.themeFontRole = "minorAscii"}, "doc"},
        {"major theme font without heading font", withKeys({"doc", "doc-b"}),
         {.bold = true, .themeFontRole = "majorAscii"}, "doc-b"},
        {"nothing registered still answers doc", FontSet{}, {.bold = true}, "doc"},
        {"family that is not embedded", all, {.family = "Calibri", .italic = true}, "doc-i"},
    };
    for (const auto& c : cases) EXPECT_EQ(selectFont(c.fonts, c.style), c.want) << c.name;
}

// The exact name is looked up before the lower-cased one, which is how "ARIAL" reaches "emb-0" and
// "aRiAl" reaches "emb-1". Inside a family, bold italic can settle for bold or for italic, and
// bold for regular, but a regular request does not take a bold face. When no face suits, the fixed
// keys decide by the same style: "BoldOnly" in italic gives "doc-i".
TEST(FontChoice, EmbeddedFamilies) {
    FontSet fonts = withKeys({"doc", "doc-b", "doc-i"});
    // Names in ascending byte order, as registration visits them; a name whose faces all
    // failed still uses up its index.
    const std::vector<std::pair<std::string, EmbeddedFamily>> families = {
        {"ARIAL", {embeddedFontKey(0, EmbeddedStyle::Regular), "", "", ""}},
        {"Arial", {embeddedFontKey(1, EmbeddedStyle::Regular),
                   embeddedFontKey(1, EmbeddedStyle::Bold), "", ""}},
        {"BoldOnly", {"", embeddedFontKey(2, EmbeddedStyle::Bold), "", ""}},
        {"Broken", {}},
        {"Calibri", {embeddedFontKey(4, EmbeddedStyle::Regular),
                     embeddedFontKey(4, EmbeddedStyle::Bold),
                     embeddedFontKey(4, EmbeddedStyle::Italic),
                     embeddedFontKey(4, EmbeddedStyle::BoldItalic)}},
        {"Italic\xC3\x84", {"", "", embeddedFontKey(5, EmbeddedStyle::Italic), ""}},
    };
    // The order of this loop matters: "ARIAL" and "Arial" both lower-case to "arial", and the one
    // added second replaces the first there.
    for (const auto& [name, family] : families) addEmbeddedFamily(fonts, name, family);
    // A family with four empty faces must leave no entry under either spelling.
    EXPECT_EQ(fonts.embeddedFamilies.count("Broken"), 0u);
    EXPECT_EQ(fonts.embeddedFamilies.count("broken"), 0u);

    struct Case {
        FontStyle style;
        const char* want;
    } cases[] = {
        {{.family = "ARIAL"}, "emb-0"},
        {{.family = "Arial"}, "emb-1"},
        {{.family = "arial"}, "emb-1"},  // the later name owns the lower-cased entry
        {{.family = "aRiAl", .bold = true}, "emb-1-b"},
        {{.family = "ARIAL", .bold = true}, "emb-0"},  // bold falls back to regular
        {{.family = "calibri", .bold = true, .italic = true}, "emb-4-bi"},
        {{.family = "Calibri", .italic = true}, "emb-4-i"},
        {{.family = "BoldOnly", .bold = true}, "emb-2-b"},
        {{.family = "BoldOnly", .bold = true, .italic = true}, "emb-2-b"},
        {{.family = "BoldOnly"}, "doc"},                   // no regular face: fixed keys
        {{.family = "BoldOnly", .italic = true}, "doc-i"},
        {{.family = "Broken", .bold = true}, "doc-b"},
        {{.family = "ITALIC\xC3\x84", .italic = true}, "emb-5-i"},  // lower-cased beyond ASCII
        {{.family = "italic\xC3\xA4", .bold = true, .italic = true}, "emb-5-i"},
        {{.family = "", .bold = true}, "doc-b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(selectFont(fonts, c.style), c.want)
            << c.style.family << " b=" << c.style.bold << " i=" << c.style.italic;
    }
    // An empty string means that no face suits. It comes from a known family lacking the style as
    // well as from a set without families.
    EXPECT_EQ(resolveEmbedded(fonts, {.family = "BoldOnly"}), "");
    EXPECT_EQ(resolveEmbedded(FontSet{}, {.family = "Arial"}), "");
}

// A symbol such as U+2605 tries "doc-sym", then "doc-fb", then the key for the style. A Chinese
// character or a private-use one tries "doc-fb" and skips "doc-sym". U+10FFFD is the last
// private-use code point, so U+10FFFE falls back to the style, which is "doc" here because the set
// has no "doc-b".
TEST(FontChoice, ChooseFamilyPerCharacter) {
    const FontStyle bold{.bold = true};
    struct Case {
        char32_t c;
        FontSet fonts;
        const char* want;
    } cases[] = {
        {U'A', withKeys({"doc", "doc-b", "doc-fb", "doc-sym"}), "doc-b"},
        {U'\u2605', withKeys({"doc", "doc-b", "doc-fb", "doc-sym"}), "doc-sym"},
        {U'\u2605', withKeys({"doc", "doc-b", "doc-fb"}), "doc-fb"},
        {U'\u2605', withKeys({"doc", "doc-b"}), "doc-b"},
        {U'\u2460', withKeys({"doc", "doc-b", "doc-fb", "doc-sym"}), "doc-b"},
        {U'\u4E2D', withKeys({"doc", "doc-b", "doc-fb", "doc-sym"}), "doc-fb"},
        {U'\u4E2D', withKeys({"doc", "doc-b", "doc-sym"}), "doc-b"},
        {U'\uF020', withKeys({"doc", "doc-fb"}), "doc-fb"},
        {U'\uF020', withKeys({"doc", "doc-b", "doc-sym"}), "doc-b"},
        {U'\U0010FFFD', withKeys({"doc", "doc-fb"}), "doc-fb"},
        {U'\U000F0000', withKeys({"doc", "doc-fb"}), "doc-fb"},
        {U'\U0010FFFE', withKeys({"doc", "doc-fb"}), "doc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chooseFamily(c.fonts, c.c, bold), c.want) << std::hex << uint32_t(c.c);
    }
}

// Many rows sit on both sides of a range's edge, such as 0x085F and 0x0860 or 0x27BF and 0x27C0,
// so a bound moved by one fails here. Arabic digits lie inside the Arabic block but do not count
// as right-to-left.
TEST(FontChoice, CharacterClasses) {
    struct Case {
        char32_t c;
        bool rtl, cjk, symbol;
    } cases[] = {
        {U'A', false, false, false},
        {0x05D0, true, false, false},   // Hebrew alef
        {0x0627, true, false, false},   // Arabic alef
        {0x0661, false, false, false},  // Arabic-Indic digit one
        {0x06F5, false, false, false},  // extended Arabic-Indic digit
        {0x06FA, true, false, false},
        {0x0750, false, false, false},  // Arabic supplement is left out
        {0x07C0, true, false, false},
        {0x085F, true, false, false},
        {0x0860, false, false, false},
        {0xFB1C, false, false, false},
        {0xFB1D, true, false, false},
        {0xFEFF, true, false, false},
        {0x3000, false, true, false},
        {0x30FF, false, true, false},
        {0x3100, false, false, false},
        {0x4E2D, false, true, false},
        {0xAC00, false, true, false},
        {0xFF01, false, true, false},
        {0xFFF0, false, false, false},
        {0x2190, false, false, true},
        {0x23FF, false, false, true},
        {0x2460, false, false, false},  // enclosed alphanumerics are not symbols here
        {0x2500, false, false, true},
        {0x27BF, false, false, true},
        {0x27C0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << uint32_t(c.c));
        EXPECT_EQ(isRTL(c.c), c.rtl);
        EXPECT_EQ(isCJK(c.c), c.cjk);
        EXPECT_EQ(isSymbolGlyph(c.c), c.symbol);
    }
}

TEST(FontChoice, SizeAndCharacterSpacing) {
    struct SizeCase {
        double fontSize, defaultSize;
        model::VertAlign vertAlign;
        // A fit of zero or less means no scaling; otherwise it multiplies the size after the
        // superscript reduction: 10 * 0.6 * 0.5 = 3.
        double fit, want;
    } sizes[] = {
        {12, 11, model::VertAlign::Unset, 0, 12},
        {0, 11, model::VertAlign::Unset, 0, 11},
        {12, 11, model::VertAlign::Superscript, 0, 7.2},
        {0, 10, model::VertAlign::Subscript, 0, 6},
        {12, 11, model::VertAlign::Baseline, 1, 12},
        {10, 11, model::VertAlign::Unset, 0.8, 8},
        {10, 11, model::VertAlign::Superscript, 0.5, 3},
        {10, 11, model::VertAlign::Unset, -2, 10},
    };
    for (const auto& c : sizes) {
        EXPECT_DOUBLE_EQ(runFontSize(c.fontSize, c.defaultSize, c.vertAlign, c.fit), c.want)
            << c.fontSize << " " << model::xmlName(c.vertAlign) << " " << c.fit;
    }
    struct SpacingCase {
        double letter, scale, size, want;
    } spacings[] = {
        {0, 0.5, 10, -2.5}, {0, 1, 10, 0}, {1.5, 0, 10, 1.5}, {1.5, 1, 10, 1.5},
        {-1, 2, 12, 5},     {0, -1, 10, 0},
    };
    // Each step of scale away from 1 adds half the font size to the letter spacing: -1 + (2 - 1) *
    // 12 / 2 = 5. A scale of zero or below counts as not given and leaves the letter spacing
    // alone.
    for (const auto& c : spacings) {
        EXPECT_DOUBLE_EQ(runCharSpacing(c.letter, c.scale, c.size), c.want)
            << c.letter << " " << c.scale << " " << c.size;
    }
}

}  // namespace
}  // namespace tessaro::render
