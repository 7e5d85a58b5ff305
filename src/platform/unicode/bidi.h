// Resolved embedding levels of the Unicode bidirectional algorithm (UAX #9), over ICU's ubidi.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tessaro::unicode {

// The resolved embedding level of every code point of `text`, treated as one paragraph whose
// level is 1 when `rtl` is set, else the level its first strong character gives (rules P2 and
// P3; 0 when it has none). Odd levels run right to left. One entry per code point, in text
// order. std::nullopt when the algorithm reports an error or the text is too long for it.
// Surrogates and values beyond U+10FFFF count as U+FFFD.
std::optional<std::vector<std::uint8_t>> bidiLevels(std::u32string_view text, bool rtl);

}  // namespace tessaro::unicode
