/*
 * Computes bidirectional levels by turning UTF-32 text into UTF-16, running ICU over it and
 * mapping the per-unit levels back to code points. Two loops walk the same text: one writes the
 * units, the other steps through their levels. Both must agree on how many units each code point
 * takes, or every later level would be read from the wrong place.
 */
#include "platform/unicode/bidi.h"

#include <unicode/ubidi.h>
#include <unicode/utf16.h>

#include <limits>
#include <memory>

#include "platform/base/handles.h"

namespace tessaro::unicode {

namespace {

using BidiHandle = std::unique_ptr<UBiDi, Free<ubidi_close>>;

bool isScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

std::optional<std::vector<std::uint8_t>> bidiLevels(std::u32string_view text, bool rtl) {
    std::vector<std::uint8_t> levels;
    if (text.empty()) return levels;
    // ubidi counts UTF-16 units in an int32_t.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
        // At the limit, 1073741823 code points make at most 2147483646 units, which still fits.
        return std::nullopt;
    }
    std::u16string units;
    units.reserve(text.size());
    for (char32_t c : text) {
        const char32_t cp = isScalar(c) ? c : U'\uFFFD';
        if (cp <= 0xFFFF) {
            units.push_back(static_cast<char16_t>(cp));
        } else {
            units.push_back(static_cast<char16_t>(U16_LEAD(cp)));
            units.push_back(static_cast<char16_t>(U16_TRAIL(cp)));
        }
    }
    const auto length = static_cast<std::int32_t>(units.size());
    UErrorCode status = U_ZERO_ERROR;
    BidiHandle bidi(ubidi_openSized(length, 0, &status));
    if (U_FAILURE(status) || !bidi) return std::nullopt;
    // ICU keeps a pointer to the units instead of copying them, so the buffer must stay alive and
    // unchanged while this object is used.
    ubidi_setPara(bidi.get(), units.data(), length, rtl ? UBIDI_RTL : UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    if (U_FAILURE(status)) return std::nullopt;
    const UBiDiLevel* unitLevels = ubidi_getLevels(bidi.get(), &status);
    if (U_FAILURE(status) || unitLevels == nullptr) return std::nullopt;

    levels.reserve(text.size());
    std::size_t u = 0;
    for (char32_t c : text) {
        levels.push_back(unitLevels[u]);
        // For "a", U+1F600, "b" the levels are read at units 0, 1 and 3. A replaced value such as
        // 0x110000 advances by one, as U+FFFD is a single unit.
        u += isScalar(c) && c > 0xFFFF ? 2 : 1;
    }
    return levels;
}

}  // namespace tessaro::unicode
