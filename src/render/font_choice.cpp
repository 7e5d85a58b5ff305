/*
 * Picks the font key for each character of a run and works out the size and spacing the run is
 * drawn with. chooseFamily is the widest entry: it sends symbols, CJK and private-use characters
 * to dedicated fonts and leaves the rest to selectFont, which tries the document's embedded
 * families through resolveEmbedded before the built-in faces. Embedded families must have been
 * registered with addEmbeddedFamily, since an unknown one silently falls through to the built-in
 * faces. The character classes are plain code point ranges, and writingOf builds on them to give a
 * text its direction.
 */
#include "render/font_choice.h"

#include <fmt/format.h>

#include "platform/base/utf8.h"
#include "platform/unicode/case_mapping.h"

namespace tessaro::render {
namespace {

// Tries the name as written, then in lower case, which matches any casing because
// addEmbeddedFamily stores both forms. The exact form comes first, so families differing only in
// case can stay apart. The pointer refers into fonts; null means not found.
const EmbeddedFamily* findFamily(const FontSet& fonts, std::string_view family) {
    if (fonts.embeddedFamilies.empty() || family.empty()) return nullptr;
    if (auto it = fonts.embeddedFamilies.find(family); it != fonts.embeddedFamilies.end()) {
        return &it->second;
    }
    if (auto it = fonts.embeddedFamilies.find(unicode::toLowerSimple(family));
        it != fonts.embeddedFamilies.end()) {
        return &it->second;
    }
    return nullptr;
}

// Returns one of its arguments by reference, so neither may be a temporary that dies before the
// result is used.
const std::string& firstSet(const std::string& a, const std::string& b) {
    return a.empty() ? b : a;
}

}  // namespace

// Index and style together make the key unique: index 3 gives "emb-3", "emb-3-b", "emb-3-i" and
// "emb-3-bi".
std::string embeddedFontKey(std::size_t index, EmbeddedStyle style) {
    switch (style) {
        case EmbeddedStyle::Regular: return fmt::format("emb-{}", index);
        case EmbeddedStyle::Bold: return fmt::format("emb-{}-b", index);
        case EmbeddedStyle::Italic: return fmt::format("emb-{}-i", index);
        case EmbeddedStyle::BoldItalic: return fmt::format("emb-{}-bi", index);
    }
    return fmt::format("emb-{}", index);
}

// A family without a single face is not stored, so looking it up later fails at once. Adding a
// name again replaces the earlier entry.
void addEmbeddedFamily(FontSet& fonts, const std::string& name, const EmbeddedFamily& family) {
    if (family.regular.empty() && family.bold.empty() && family.italic.empty() &&
        family.boldItalic.empty()) {
        return;
    }
    fonts.embeddedFamilies[name] = family;
    fonts.embeddedFamilies[unicode::toLowerSimple(name)] = family;
}

// An empty result means that no suitable face is embedded. Bold italic falls back to bold, then
// italic, then regular; a regular request never takes a bold or italic face.
std::string resolveEmbedded(const FontSet& fonts, const FontStyle& style) {
    const EmbeddedFamily* f = findFamily(fonts, style.family);
    if (f == nullptr) return {};
    if (style.bold && style.italic) {
        return firstSet(f->boldItalic, firstSet(f->bold, firstSet(f->italic, f->regular)));
    }
    if (style.bold) return firstSet(f->bold, f->regular);
    if (style.italic) return firstSet(f->italic, f->regular);
    return f->regular;
}

std::string selectFont(const FontSet& fonts, const FontStyle& style) {
    if (std::string key = resolveEmbedded(fonts, style); !key.empty()) return key;
    if ((style.themeFontRole == "majorAscii" || style.themeFontRole == "majorEastAsia") &&
        fonts.has(kFontHeading)) {
        return std::string(kFontHeading);
    }
    // Bold is tested first, so bold italic text takes the bold face when there is one. The regular
    // key is the last resort and is returned without asking whether the set has it.
    if (style.bold && fonts.has(kFontBold)) return std::string(kFontBold);
    if (style.italic && fonts.has(kFontItalic)) return std::string(kFontItalic);
    return std::string(kFontRegular);
}

// The character's class outranks the run's family: a CJK character goes to the fallback font even
// in a run that names an embedded family. Where the dedicated fonts are absent, selectFont
// decides.
std::string chooseFamily(const FontSet& fonts, char32_t c, const FontStyle& style) {
    if (isSymbolGlyph(c)) {
        if (fonts.has(kFontSymbol)) return std::string(kFontSymbol);
        if (fonts.has(kFontFallback)) return std::string(kFontFallback);
    } else if ((isCJK(c) || isPrivateUse(c)) && fonts.has(kFontFallback)) {
        return std::string(kFontFallback);
    }
    return selectFont(fonts, style);
}

bool isRTL(char32_t c) {
    if (c >= 0x0590 && c <= 0x05FF) return true;  // Hebrew
    if (c >= 0x0600 && c <= 0x06FF) {             // Arabic, except its two sets of digits
        // These digits run left to right even inside Arabic text, so a number alone does not make
        // a text right-to-left.
        return !(c >= 0x0660 && c <= 0x0669) && !(c >= 0x06F0 && c <= 0x06F9);
    }
    if (c >= 0x0700 && c <= 0x074F) return true;  // Syriac
    if (c >= 0x0780 && c <= 0x085F) return true;  // Thaana, NKo, Samaritan, Mandaic
    return (c >= 0xFB1D && c <= 0xFDFF) ||        // Hebrew and Arabic presentation forms A
           (c >= 0xFE70 && c <= 0xFEFF);          // Arabic presentation forms B
}

bool isLatinLetter(char32_t c) {
    // The two exclusions are the multiplication and division signs, which sit among the accented
    // letters.
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

writingDirection writingOf(std::string_view text) {
    bool latin = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, n] = text::decodeUtf8At(text, i);
        i += n;
        // One right-to-left character settles the whole text, whatever Latin came before it; Latin
        // is known only at the end. "2024" and an empty text are Neutral.
        if (isRTL(c)) return writingDirection::RightToLeft;
        latin = latin || isLatinLetter(c);
    }
    return latin ? writingDirection::Latin : writingDirection::Neutral;
}

bool isCJK(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) ||  // CJK symbols and punctuation, hiragana, katakana
           (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF);    // half-width and full-width forms
}

bool isSymbolGlyph(char32_t c) {
    return (c >= 0x2190 && c <= 0x23FF) ||  // arrows, mathematical operators, technical
           (c >= 0x2500 && c <= 0x27BF);    // box drawing to dingbats
}

bool isPrivateUse(char32_t c) {
    return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
           (c >= 0x100000 && c <= 0x10FFFD);
}

// The factors multiply: a 12 pt superscript is 7.2 pt, and 3.6 pt with a fit scale of 0.5. A scale
// of zero or less is ignored.
double runFontSize(double fontSize, double defaultSize, std::string_view vertAlign,
                   double fitTextScale) {
    double size = fontSize == 0 ? defaultSize : fontSize;
    if (vertAlign == "superscript" || vertAlign == "subscript") size *= 0.6;
    if (fitTextScale > 0 && fitTextScale != 1) size *= fitTextScale;
    return size;
}

double runCharSpacing(double letterSpacingPt, double characterScale, double size) {
    if (characterScale > 0 && characterScale != 1) {
        // Scaling is expressed as extra spacing, as if each glyph were half its size wide: at 12
        // pt, a scale of 1.5 adds 3 pt and 0.8 takes away 1.2 pt.
        return letterSpacingPt + (characterScale - 1) * size * 0.5;
    }
    return letterSpacingPt;
}

}  // namespace tessaro::render
