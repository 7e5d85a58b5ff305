// Display order through the platform's bidirectional algorithm, and Arabic shaping from the
// presentation-form table of Unicode's Arabic Presentation Forms-B block.
#include "render/text/bidi.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/base/utf8.h"
#include "platform/unicode/bidi.h"
#include "platform/unicode/letters.h"
#include "render/font_choice.h"

namespace tessaro::render {

namespace {

// One character of a text: its code point and where its bytes lie.
struct Piece {
    char32_t c;
    std::size_t offset;
    std::size_t length;
};

std::vector<Piece> split(const std::string& text) {
    std::vector<Piece> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto [c, len] = text::decodeUtf8At(text, i);
        out.push_back({c, i, len});
        i += len;
    }
    return out;
}

// Presentation forms of one Arabic letter; 0 where the letter has no such form.
struct arabicForms {
    char32_t Isolated, Initial, Medial, Final;
};

struct FormRow {
    char32_t letter;
    arabicForms forms;
};

// The letters U+0621..U+064A that have presentation forms, ascending.
constexpr std::array<FormRow, 37> kForms = {{
    {0x0621, {0xFE80, 0, 0, 0}},
    {0x0622, {0xFE81, 0, 0, 0xFE82}},
    {0x0623, {0xFE83, 0, 0, 0xFE84}},
    {0x0624, {0xFE85, 0, 0, 0xFE86}},
    {0x0625, {0xFE87, 0, 0, 0xFE88}},
    {0x0626, {0xFE89, 0xFE8B, 0xFE8C, 0xFE8A}},
    {0x0627, {0xFE8D, 0, 0, 0xFE8E}},
    {0x0628, {0xFE8F, 0xFE91, 0xFE92, 0xFE90}},
    {0x0629, {0xFE93, 0, 0, 0xFE94}},
    {0x062A, {0xFE95, 0xFE97, 0xFE98, 0xFE96}},
    {0x062B, {0xFE99, 0xFE9B, 0xFE9C, 0xFE9A}},
    {0x062C, {0xFE9D, 0xFE9F, 0xFEA0, 0xFE9E}},
    {0x062D, {0xFEA1, 0xFEA3, 0xFEA4, 0xFEA2}},
    {0x062E, {0xFEA5, 0xFEA7, 0xFEA8, 0xFEA6}},
    {0x062F, {0xFEA9, 0, 0, 0xFEAA}},
    {0x0630, {0xFEAB, 0, 0, 0xFEAC}},
    {0x0631, {0xFEAD, 0, 0, 0xFEAE}},
    {0x0632, {0xFEAF, 0, 0, 0xFEB0}},
    {0x0633, {0xFEB1, 0xFEB3, 0xFEB4, 0xFEB2}},
    {0x0634, {0xFEB5, 0xFEB7, 0xFEB8, 0xFEB6}},
    {0x0635, {0xFEB9, 0xFEBB, 0xFEBC, 0xFEBA}},
    {0x0636, {0xFEBD, 0xFEBF, 0xFEC0, 0xFEBE}},
    {0x0637, {0xFEC1, 0xFEC3, 0xFEC4, 0xFEC2}},
    {0x0638, {0xFEC5, 0xFEC7, 0xFEC8, 0xFEC6}},
    {0x0639, {0xFEC9, 0xFECB, 0xFECC, 0xFECA}},
    {0x063A, {0xFECD, 0xFECF, 0xFED0, 0xFECE}},
    {0x0640, {0x0640, 0x0640, 0x0640, 0x0640}},  // tatweel joins on both sides as itself
    {0x0641, {0xFED1, 0xFED3, 0xFED4, 0xFED2}},
    {0x0642, {0xFED5, 0xFED7, 0xFED8, 0xFED6}},
    {0x0643, {0xFED9, 0xFEDB, 0xFEDC, 0xFEDA}},
    {0x0644, {0xFEDD, 0xFEDF, 0xFEE0, 0xFEDE}},
    {0x0645, {0xFEE1, 0xFEE3, 0xFEE4, 0xFEE2}},
    {0x0646, {0xFEE5, 0xFEE7, 0xFEE8, 0xFEE6}},
    {0x0647, {0xFEE9, 0xFEEB, 0xFEEC, 0xFEEA}},
    {0x0648, {0xFEED, 0, 0, 0xFEEE}},
    {0x0649, {0xFEEF, 0, 0, 0xFEF0}},
    {0x064A, {0xFEF1, 0xFEF3, 0xFEF4, 0xFEF2}},
}};

const arabicForms* formsOf(char32_t c) {
    const auto it = std::lower_bound(kForms.begin(), kForms.end(), c,
                                     [](const FormRow& row, char32_t v) { return row.letter < v; });
    return it != kForms.end() && it->letter == c ? &it->forms : nullptr;
}

constexpr char32_t kLam = 0x0644;

enum class Joining { None, Transparent, Right, Dual };

Joining joiningOf(char32_t c) {
    if ((c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670) {
        return Joining::Transparent;  // the Arabic marks
    }
    if (c >= 0xFEF5 && c <= 0xFEFC) return Joining::Right;  // lam-alef ligatures
    const arabicForms* f = formsOf(c);
    if (f == nullptr) return Joining::None;
    if (f->Initial != 0 || f->Medial != 0) return Joining::Dual;
    return f->Final != 0 ? Joining::Right : Joining::None;
}

// The isolated lam-alef ligature for an alef; the final form is the next code point.
char32_t lamAlefIsolated(char32_t alef) {
    switch (alef) {
        case 0x0622: return 0xFEF5;
        case 0x0623: return 0xFEF7;
        case 0x0625: return 0xFEF9;
        case 0x0627: return 0xFEFB;
        default: return 0;
    }
}

// Index of the nearest character at or after `from` (step +1) or at or before it (step -1)
// that is not transparent; -1 when there is none.
long nearestSolid(const std::vector<char32_t>& s, long from, long step) {
    for (long i = from; i >= 0 && i < static_cast<long>(s.size()); i += step) {
        if (joiningOf(s[static_cast<std::size_t>(i)]) != Joining::Transparent) return i;
    }
    return -1;
}

bool isDualAt(const std::vector<char32_t>& s, long i) {
    return i >= 0 && joiningOf(s[static_cast<std::size_t>(i)]) == Joining::Dual;
}

}  // namespace

std::string reorderBidi(const std::string& text, bool rtl) {
    if (text.empty()) return text;
    const std::vector<Piece> pieces = split(text);
    if (!rtl && std::none_of(pieces.begin(), pieces.end(),
                             [](const Piece& p) { return isRTL(p.c); })) {
        return text;
    }
    std::u32string codes;
    codes.reserve(pieces.size());
    for (const Piece& p : pieces) codes.push_back(p.c);
    const auto levels = unicode::bidiLevels(codes, rtl);
    if (!levels || levels->size() != pieces.size()) return text;

    // Reordering: from the highest level down to the lowest odd one at or above the lowest level
    // found, every maximal stretch at that level or above is reversed.
    std::vector<std::size_t> order(pieces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto [lowest, highest] = std::minmax_element(levels->begin(), levels->end());
    const int lowestOdd = *lowest | 1;
    for (int level = *highest; level >= lowestOdd; --level) {
        for (std::size_t start = 0; start < order.size();) {
            if ((*levels)[order[start]] < level) {
                ++start;
                continue;
            }
            std::size_t end = start + 1;
            while (end < order.size() && (*levels)[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(start),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            start = end;
        }
    }

    std::string out;
    out.reserve(text.size());
    for (const std::size_t k : order) {
        const Piece& p = pieces[k];
        // A character read right to left shows its mirror: "(" opens to the right there.
        const char32_t mirror = ((*levels)[k] & 1) != 0 ? unicode::mirrorOf(p.c) : p.c;
        if (mirror != p.c) {
            text::appendUtf8(out, mirror);
        } else {
            out.append(text, p.offset, p.length);
        }
    }
    return out;
}

std::string displayWord(const std::string& word, bool paragraphRTL) {
    const bool rtl = paragraphRTL && writingOf(word) != writingDirection::Latin;
    return shapeArabic(reorderBidi(word, rtl));
}

std::string shapeArabic(const std::string& text) {
    const std::vector<Piece> pieces = split(text);
    if (std::none_of(pieces.begin(), pieces.end(),
                     [](const Piece& p) { return p.c >= 0x0600 && p.c <= 0x06FF; })) {
        return text;
    }
    std::vector<char32_t> in;
    in.reserve(pieces.size());
    for (const Piece& p : pieces) in.push_back(p.c);

    // Lam-alef ligatures. In display order the alef stands immediately left of its lam; the
    // letter read before the lam is the nearest solid one to the lam's right.
    std::vector<char32_t> s;
    std::vector<const Piece*> source;  // the character each entry was, null for a ligature
    s.reserve(in.size());
    source.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char32_t lig = lamAlefIsolated(in[i]);
        if (in.size() > 1 && lig != 0 && i + 1 < in.size() && in[i + 1] == kLam) {
            const long before = nearestSolid(in, static_cast<long>(i) + 2, +1);
            s.push_back(isDualAt(in, before) ? lig + 1 : lig);
            source.push_back(nullptr);
            ++i;  // the lam is part of the ligature
            continue;
        }
        s.push_back(in[i]);
        source.push_back(&pieces[i]);
    }

    // Contextual forms. Reading goes right to left: the character read before one is its
    // nearest solid neighbour to the right, the one read after it its neighbour to the left.
    std::string out;
    out.reserve(text.size() + s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        if (const arabicForms* f = formsOf(c)) {
            const long before = nearestSolid(s, static_cast<long>(i) + 1, +1);
            const long after = nearestSolid(s, static_cast<long>(i) - 1, -1);
            const bool joinsBefore = isDualAt(s, before);
            bool joinsAfter = false;
            if (joiningOf(c) == Joining::Dual && after >= 0) {
                const Joining j = joiningOf(s[static_cast<std::size_t>(after)]);
                joinsAfter = j == Joining::Dual || j == Joining::Right;
            }
            char32_t form = joinsBefore && joinsAfter ? f->Medial
                            : joinsBefore             ? f->Final
                            : joinsAfter              ? f->Initial
                                                      : f->Isolated;
            if (form == 0) form = f->Isolated;
            if (form != 0) c = form;
        }
        if (source[i] != nullptr && source[i]->c == c) {
            out.append(text, source[i]->offset, source[i]->length);  // unchanged, bytes kept
        } else {
            text::appendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace tessaro::render
