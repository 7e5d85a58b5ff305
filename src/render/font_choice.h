// Which registered font draws a piece of text, and at what size and character spacing.
//
// Fonts are registered with the PDF writer under short keys: six fixed ones (below) and, for
// the document's embedded fonts, one family of keys per font name ("emb-N", "emb-N-b",
// "emb-N-i", "emb-N-bi"). Registration records what succeeded in a `FontSet`; the choice
// functions here read it and never pick an unregistered key, except the regular key, which a
// render pass always has.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace tessaro::render {

// The fixed font keys and the option each one's file comes from.
inline constexpr std::string_view kFontRegular = "doc";     // FontRegular (required)
inline constexpr std::string_view kFontBold = "doc-b";      // FontBold
inline constexpr std::string_view kFontItalic = "doc-i";    // FontItalic
inline constexpr std::string_view kFontHeading = "doc-h";   // FontHeading
inline constexpr std::string_view kFontFallback = "doc-fb"; // FontFallback (East Asian)
inline constexpr std::string_view kFontSymbol = "doc-sym";  // FontSymbol
inline constexpr std::string_view kFontMath = "doc-math";   // FontMath (equations only)

// The four faces of an embedded font.
enum class EmbeddedStyle { Regular, Bold, Italic, BoldItalic };

// The key of one face of the embedded font whose name has position `index` among all embedded
// font names in ascending byte order: "emb-0", "emb-0-b", "emb-0-i", "emb-0-bi".
std::string embeddedFontKey(std::size_t index, EmbeddedStyle style);

// The registered keys of one embedded font's faces; an empty key means that face is missing.
struct EmbeddedFamily {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
};

// The fonts a render pass registered. Filled only while fonts are registered, read afterwards.
struct FontSet {
    std::set<std::string, std::less<>> keys;
    // Embedded families by name as written and by lower-cased name.
    std::map<std::string, EmbeddedFamily, std::less<>> embeddedFamilies;

    bool has(std::string_view key) const { return keys.find(key) != keys.end(); }
};

// Records an embedded family that registered at least one face (others are ignored) under
// `name` and under its lower-cased form. Names are added in ascending byte order, so of two
// names with the same lower-cased form the later one owns the lower-cased entry.
void addEmbeddedFamily(FontSet& fonts, const std::string& name, const EmbeddedFamily& family);

// The run properties that decide a run's font key (from RunProps: FontFamily, Bold, Italic,
// ThemeFontRole). The texts are views: the properties they come from must outlive the call.
struct FontStyle {
    std::string_view family = {};
    bool bold = false;
    bool italic = false;
    // "majorAscii", "minorAscii", "majorEastAsia", "minorEastAsia" or empty.
    std::string_view themeFontRole = {};
};

// The key of the run's embedded family face, looked up by family name as written, then
// lower-cased: bold italic takes boldItalic, bold, italic, regular (the first registered);
// bold takes bold, regular; italic takes italic, regular; plain takes regular. Empty when the
// family is not embedded or the chain ends at a missing regular face.
std::string resolveEmbedded(const FontSet& fonts, const FontStyle& style);

// The run's key, never empty: its embedded face; else the heading font for a major theme font
// role; else the bold font for bold (also bold italic) runs; else the italic font for italic
// runs; else the regular font. Fixed keys are taken only when registered.
std::string selectFont(const FontSet& fonts, const FontStyle& style);

// The key for one character of a run: symbol characters take the symbol font, else the
// fallback font; East Asian and private-use characters take the fallback font; everything
// else (and any character whose font is not registered) the run's key.
std::string chooseFamily(const FontSet& fonts, char32_t c, const FontStyle& style);

// Character classes of the font and direction choices (inclusive code point ranges).
bool isRTL(char32_t c);          // Hebrew, Arabic (not its digits), Syriac, Thaana, NKo, ...
bool isCJK(char32_t c);          // CJK symbols, kana, ideographs, Hangul, full-width forms
bool isSymbolGlyph(char32_t c);  // arrows, maths operators, technical, box drawing to dingbats
bool isPrivateUse(char32_t c);   // the BMP private-use area and planes 15 and 16
bool isLatinLetter(char32_t c);  // A-Z, a-z and the letters of Latin-1 and Latin Extended-A/B

// How a stretch of UTF-8 text (a run, a word) reads by its letters: Latin when it holds a
// Latin letter and no right-to-left character, right-to-left when it holds a right-to-left
// character, neutral otherwise (digits, punctuation, other scripts).
enum class writingDirection { Neutral, Latin, RightToLeft };
writingDirection writingOf(std::string_view text);

// A run's font size in points: its own size (0 = `defaultSize`), times 0.6 for superscript and
// subscript, times `fitTextScale` when that is positive and not 1.
double runFontSize(double fontSize, double defaultSize, std::string_view vertAlign,
                   double fitTextScale);

// A run's character spacing in points at font size `size`: its letter spacing, plus
// (scale - 1) x size / 2 when the horizontal character scale is set (positive) and not 1.
double runCharSpacing(double letterSpacingPt, double characterScale, double size);

}  // namespace tessaro::render
