/*
 * Translates the glyph codes of symbol fonts into Unicode characters. symRunText parses the
 * hexadecimal attribute, mapSymbolGlyph translates the code and the result is encoded as UTF-8.
 * mapSymbolGlyph asks tableFor for the font's table, searches it by halving, and falls back to
 * ASCII or to the code itself. The tables are compile-time constants, and their order is a
 * precondition of the search.
 */
#include "docx/story/symfont.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::docx {

namespace {

// Code includes the F000 offset, so a bare code such as 0x6C matches no table and comes back
// unchanged.
struct Glyph {
    std::uint32_t Code;
    char32_t Char;
};

// Each table is sorted by code, which the lookup relies on (checked at compile time below).
// Neighbouring codes may share a character (Wingdings F06C, F071 and F076 are all U+25C6).
constexpr Glyph kSymbol[] = {
    {0xF022, U'\u2200'}, {0xF024, U'\u2203'}, {0xF026, U'\u0026'}, {0xF027, U'\u220D'},
    {0xF028, U'\u0028'}, {0xF029, U'\u0029'}, {0xF02A, U'\u2217'}, {0xF02B, U'\u002B'},
    {0xF02D, U'\u2212'}, {0xF03C, U'\u003C'}, {0xF03D, U'\u003D'}, {0xF03E, U'\u003E'},
    {0xF040, U'\u2245'}, {0xF041, U'\u0391'}, {0xF042, U'\u0392'}, {0xF044, U'\u0394'},
    {0xF045, U'\u2208'}, {0xF050, U'\u03A0'}, {0xF053, U'\u03A3'}, {0xF057, U'\u03A9'},
    {0xF061, U'\u03B1'}, {0xF062, U'\u03B2'}, {0xF064, U'\u03B4'}, {0xF065, U'\u03B5'},
    {0xF06D, U'\u03BC'}, {0xF070, U'\u03C0'}, {0xF072, U'\u03C1'}, {0xF073, U'\u03C3'},
    {0xF0A4, U'\u221E'}, {0xF0B1, U'\u00B1'}, {0xF0B3, U'\u2265'}, {0xF0B6, U'\u2202'},
    {0xF0B7, U'\u00B7'}, {0xF0B9, U'\u2260'}, {0xF0BB, U'\u2248'}, {0xF0BD, U'\u2261'},
    {0xF0CE, U'\u2282'}, {0xF0CF, U'\u2286'}, {0xF0D0, U'\u2209'}, {0xF0D7, U'\u00D7'},
    {0xF0F8, U'\u2321'},
};

// Codes left out here are not errors: F041 has no row, so mapSymbolGlyph returns "A" for it.
constexpr Glyph kWingdings[] = {
    {0xF020, U'\u0020'},     {0xF021, U'\u270F'},     {0xF022, U'\u2702'},
    {0xF023, U'\u2701'},     {0xF024, U'\U0001F453'}, {0xF025, U'\U0001F514'},
    {0xF026, U'\U0001F4D6'}, {0xF027, U'\U0001F56F'}, {0xF028, U'\U0001F4DE'},
    {0xF029, U'\u2706'},     {0xF02A, U'\u2709'},     {0xF02B, U'\U0001F4E9'},
    {0xF037, U'\u261E'},     {0xF038, U'\u261C'},     {0xF039, U'\u261D'},
    {0xF03A, U'\u261F'},     {0xF04A, U'\u263A'},     {0xF04C, U'\u2639'},
    {0xF051, U'\u2744'},     {0xF055, U'\u2605'},     {0xF058, U'\u2718'},
    {0xF06C, U'\u25C6'},     {0xF06E, U'\u25A0'},     {0xF06F, U'\u25A1'},
    {0xF071, U'\u25C6'},     {0xF076, U'\u25C6'},     {0xF0A8, U'\u2726'},
    {0xF0E0, U'\u2192'},     {0xF0E1, U'\u2190'},     {0xF0E2, U'\u2191'},
    {0xF0E3, U'\u2193'},     {0xF0F0, U'\u21D0'},     {0xF0F1, U'\u21D2'},
    {0xF0FA, U'\u2713'},     {0xF0FB, U'\u2717'},     {0xF0FC, U'\u2713'},
    {0xF0FD, U'\u2611'},     {0xF0FE, U'\u2610'},
};

constexpr Glyph kWingdings2[] = {
    {0xF050, U'\u2713'},
    {0xF052, U'\u2717'},
    {0xF053, U'\u2718'},
};

constexpr Glyph kWingdings3[] = {
    {0xF075, U'\u2192'}, {0xF076, U'\u2197'}, {0xF077, U'\u2198'}, {0xF078, U'\u2199'},
    {0xF079, U'\u2196'}, {0xF07A, U'\u2191'}, {0xF07B, U'\u2193'}, {0xF07C, U'\u2190'},
};

constexpr Glyph kWebdings[] = {
    {0xF021, U'\U0001F577'},
    {0xF030, U'\u263C'},
    {0xF048, U'\u2610'},
    {0xF055, U'\u273A'},
};

// Only the order is checked. Two rows with the same code would pass, and the search would reach
// just the first of them.
constexpr bool sortedByCode(std::span<const Glyph> table) {
    return std::is_sorted(table.begin(), table.end(),
                          [](const Glyph& a, const Glyph& b) { return a.Code < b.Code; });
}
// A new table has to be added here as well; out of order it would still compile, and lookups would
// miss rows that exist.
static_assert(sortedByCode(kSymbol) && sortedByCode(kWingdings) && sortedByCode(kWingdings2) &&
              sortedByCode(kWingdings3) && sortedByCode(kWebdings));
// Pins the row counts of the two largest tables, so adding or losing a row stops the build until
// the number is changed too.
static_assert(std::size(kSymbol) == 41 && std::size(kWingdings) == 38);

// Key must be lower case because tableFor lowers only the letters of the requested name. Glyphs is
// a view of one of the static arrays above.
struct FontTable {
    std::string_view Key;  // lower case
    std::span<const Glyph> Glyphs;
};

// Spaces are not removed before comparing, so the spelling with a space and the one without each
// need a row.
constexpr FontTable kFonts[] = {
    {"symbol", kSymbol},           {"wingdings", kWingdings},    {"wingdings2", kWingdings2},
    {"wingdings 2", kWingdings2},  {"wingdings3", kWingdings3},  {"wingdings 3", kWingdings3},
    {"webdings", kWebdings},
};

// The table selected by a font name: the name before its first "-", compared in any letter
// case. A name with a further word ("Symbol MT") selects nothing.
std::span<const Glyph> tableFor(std::string_view fontName) {
    // Without a hyphen find gives npos and substr keeps the whole name; "Wingdings-Regular" is cut
    // to "Wingdings".
    const std::string_view key = fontName.substr(0, fontName.find('-'));
    for (const FontTable& font : kFonts) {
        auto sameLetter = [](char a, char lower) { return text::asciiLower(a) == lower; };
        // Passing both end iterators makes a difference in length a mismatch, so a longer name
        // that merely begins with a key is not accepted.
        if (std::equal(key.begin(), key.end(), font.Key.begin(), font.Key.end(), sameLetter)) {
            return font.Glyphs;
        }
    }
    // An empty span makes the search in mapSymbolGlyph end at once, which leaves unknown fonts to
    // its fallbacks.
    return {};
}

}  // namespace

char32_t mapSymbolGlyph(std::string_view fontName, std::uint32_t code) {
    if (code == 0) return 0;
    const std::span<const Glyph> table = tableFor(fontName);
    // Finds the first row whose code is not below the wanted one, which may be a different code or
    // the end, hence the equality test after it. The table comes before the ASCII fallback: F041
    // is U+0391 in Symbol but "A" in a font without a table.
    const auto it = std::lower_bound(table.begin(), table.end(), code,
                                     [](const Glyph& g, std::uint32_t c) { return g.Code < c; });
    if (it != table.end() && it->Code == code) return it->Char;
    // The printable part of the private range stands for plain ASCII.
    if (code >= 0xF020 && code <= 0xF07E) return static_cast<char32_t>(code - 0xF000);
    // Codes from F07F up that no table holds end here, such as F0FF in Wingdings, as do ordinary
    // codes outside the private range.
    return static_cast<char32_t>(code);
}

std::optional<std::string> symRunText(std::string_view fontName, std::string_view charAttr) {
    const std::optional<std::uint32_t> code = text::parseHexNumber(charAttr);
    if (!code) return std::nullopt;
    std::string out;
    // The mapped value may be a surrogate or lie above 10FFFF, since unmapped codes pass through;
    // the replacement by U+FFFD happens in this encoding step.
    text::appendUtf8(out, mapSymbolGlyph(fontName, *code));
    return out;
}

}  // namespace tessaro::docx
