// The text leaves of equations: run styles, mathematical alphabets, measuring, and the
// choice of font for each character.
#include <span>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/utf8.h"
#include "render/math/math_layout.h"
#include "render/text/fonts.h"

namespace tessaro::render {
namespace {

// The characters equations take from the math font when one is registered: combining marks
// (accents drawn on their own), letterlike symbols, arrows, mathematical operators,
// technical symbols (brackets, braces over and under), the mathematical brackets and
// operator blocks, and the mathematical alphanumeric symbols.
bool isMathGlyph(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0x2100 && c <= 0x214F) || (c >= 0x2190 && c <= 0x21FF) ||
           (c >= 0x2200 && c <= 0x23FF) || (c >= 0x27C0 && c <= 0x27FF) ||
           (c >= 0x2980 && c <= 0x2AFF) || (c >= 0x1D400 && c <= 0x1D7FF);
}

// The font key of one character of equation text; "" for the face of the text's style (the
// regular, bold or italic document face).
std::string segmentKey(const FontSet& fonts, char32_t c) {
    if (fonts.has(kFontMath) && isMathGlyph(c)) return std::string(kFontMath);
    std::string key = chooseFamily(fonts, c, FontStyle{});
    if (key == kFontRegular) return {};
    return key;
}

// A run of characters drawn in one font, measured at the box's size.
struct TextSegment {
    std::string key;  // "" = the face of the text's style
    std::string text;
    double width = 0;
};

double measure(renderer& r, std::string_view key, std::string_view text, double size) {
    try {
        r.pdf.setFont(std::string(key), size);
        return r.pdf.textWidth(text);
    } catch (const Error&) {
        return 0;  // an unusable size or font: the text takes no room
    }
}

// Splits `text` into segments by font and measures each: the style's face is measured in the
// regular face, the others in their own font.
std::vector<TextSegment> segments(renderer& r, std::string_view text, double size) {
    std::vector<TextSegment> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, len] = text::decodeUtf8At(text, i);
        std::string key = segmentKey(r.res.fonts, c);
        if (out.empty() || out.back().key != key) out.push_back({std::move(key), {}, 0});
        out.back().text.append(text.substr(i, len));
        i += len;
    }
    for (TextSegment& p : out)
        p.width = measure(r, p.key.empty() ? kFontRegular : std::string_view(p.key), p.text, size);
    return out;
}

using Letterlike = std::pair<char, char32_t>;

// The letters the mathematical alphabets leave to the Letterlike Symbols block.
constexpr Letterlike kScriptLetterlike[] = {
    {'B', 0x212C}, {'E', 0x2130}, {'F', 0x2131}, {'H', 0x210B}, {'I', 0x2110}, {'L', 0x2112},
    {'M', 0x2133}, {'R', 0x211B}, {'e', 0x212F}, {'g', 0x210A}, {'o', 0x2134}};
constexpr Letterlike kFrakturLetterlike[] = {
    {'C', 0x212D}, {'H', 0x210C}, {'I', 0x2111}, {'R', 0x211C}, {'Z', 0x2128}};
constexpr Letterlike kDoubleStruckLetterlike[] = {
    {'C', 0x2102}, {'H', 0x210D}, {'N', 0x2115}, {'P', 0x2119}, {'Q', 0x211A}, {'R', 0x211D},
    {'Z', 0x2124}};

// The first letters (capital A, small a) and digit zero (0 when the alphabet has no digits)
// of a mathematical alphabet.
struct Alphabet {
    std::string_view name;
    char32_t capitalA;
    char32_t smallA;
    char32_t zero;
    std::span<const Letterlike> letterlike;
};

constexpr Alphabet kAlphabets[] = {
    {"script", 0x1D49C, 0x1D4B6, 0, kScriptLetterlike},
    {"fraktur", 0x1D504, 0x1D51E, 0, kFrakturLetterlike},
    {"double-struck", 0x1D538, 0x1D552, 0x1D7D8, kDoubleStruckLetterlike},
    {"sans-serif", 0x1D5A0, 0x1D5BA, 0x1D7E2, {}},
    {"monospace", 0x1D670, 0x1D68A, 0x1D7F6, {}},
};

}  // namespace

model::RunProps mathRunStyle(const model::MathNode& n) {
    model::RunProps p;
    p.Italic = true;
    if (n.Nor || n.StyleP) p.Italic = false;
    if (n.StyleB) {
        p.Bold = true;
        p.Italic = false;
    }
    if (n.StyleI) p.Italic = true;
    if (n.StyleBI) {
        p.Bold = true;
        p.Italic = true;
    }
    return p;
}

const model::RunProps& defaultMathStyle() {
    static const model::RunProps style = [] {
        model::RunProps p;
        p.Italic = true;
        return p;
    }();
    return style;
}

std::string applyMathScript(std::string_view text, std::string_view alphabet) {
    const Alphabet* a = nullptr;
    for (const Alphabet& candidate : kAlphabets)
        if (candidate.name == alphabet) a = &candidate;
    if (!a) return std::string(text);
    std::string out;
    out.reserve(text.size() * 4);
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, len] = text::decodeUtf8At(text, i);
        char32_t mapped = c;
        if (c >= U'A' && c <= U'Z') mapped = a->capitalA + (c - U'A');
        if (c >= U'a' && c <= U'z') mapped = a->smallA + (c - U'a');
        if (c >= U'0' && c <= U'9' && a->zero != 0) mapped = a->zero + (c - U'0');
        for (const auto& [letter, code] : a->letterlike)
            if (c == static_cast<char32_t>(letter)) mapped = code;
        if (mapped == c) {
            out.append(text.substr(i, len));  // unchanged bytes, malformed ones included
        } else {
            text::appendUtf8(out, mapped);
        }
        i += len;
    }
    return out;
}

double mustMeasureMath(renderer& r, std::string_view text, double size) {
    double w = 0;
    for (const TextSegment& p : segments(r, text, size)) w += p.width;
    return w;
}

mathBox mathStyledTextBox(renderer& r, std::string_view text, double size,
                          const model::RunProps& style) {
    if (text.empty()) return {};
    std::vector<TextSegment> parts = segments(r, text, size);
    mathBox b;
    for (const TextSegment& p : parts) b.w += p.width;
    b.ascent = 0.75 * size;
    b.descent = 0.25 * size;
    b.draw = [parts = std::move(parts), face = selectFont(r, style), size](renderer& rr, double x,
                                                                          double y) {
        for (const TextSegment& p : parts) {
            try {
                rr.pdf.setFont(p.key.empty() ? face : p.key, size);
            } catch (const Error&) {
                // The font in use stays; the text is still written where it belongs.
            }
            // A text cell hangs from its top; its baseline lies 0.8 x the size below.
            rr.pdf.setX(x);
            rr.pdf.setY(y - 0.8 * size);
            rr.pdf.textCell(p.text);
            x += p.width;
        }
    };
    return b;
}

}  // namespace tessaro::render
