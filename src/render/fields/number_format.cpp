/*
 * Turns a number into label text: formatNumber picks a builder by format name, and the Roman and
 * mark builders fall back to decimal digits when their output would grow too long.
 */
#include "render/fields/number_format.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/base/limits.h"
#include "platform/base/strings.h"

namespace tessaro::render {

namespace {

// Letters in bijective base 26: 1 a, 26 z, 27 aa, 28 ab.
std::string letters(int value, bool upper) {
    std::string out;
    // Letters come out last first, hence the insert at the front: 28 gives b, then n = 27 / 26 = 1
    // gives a, so "ab".
    for (long n = value; n > 0; n = (n - 1) / 26) {
        out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
    }
    return out;
}

}  // namespace

std::string formatNumber(int value, const std::string& format) {
    // Without this, letters and roman would return an empty label for 0 or less.
    if (value < 1) value = 1;
    if (format == "lowerRoman" || format == "upperRoman") return roman(value, format[0] == 'u');
    if (format == "lowerLetter" || format == "upperLetter") {
        return letters(value, format[0] == 'u');
    }
    if (format == "chicago") return chicagoLabel(value);
    return std::to_string(value);
}

std::string roman(int value, bool upper) {
    static constexpr std::array<std::pair<int, std::string_view>, 13> kPairs = {{
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"},
    }};
    if (value / 1000 >= limits::kMaxLabelRepeats) return std::to_string(value);
    std::string out;
    // Amounts must stay in descending order so that 900 becomes cm before d can match; 1994 gives
    // m, cm, xc, iv.
    for (const auto& [amount, digits] : kPairs) {
        for (; value >= amount; value -= amount) out += digits;
    }
    return upper ? text::asciiUpper(out) : out;
}

std::string chicagoLabel(int value) {
    static constexpr std::array<std::string_view, 6> kMarks = {"*", "\u2020", "\u2021", "\u00A7",
                                                               "\u2016", "\u00B6"};
    // Keeps the index into kMarks from going negative.
    const int n = value < 1 ? 1 : value;
    // For 8, 7 / 6 + 1 = 2 repeats of mark 7 % 6 = 1, "††".
    const int repeats = (n - 1) / 6 + 1;
    if (repeats > limits::kMaxLabelRepeats) return std::to_string(n);
    std::string out;
    for (int k = 0; k < repeats; ++k) out += kMarks[static_cast<std::size_t>((n - 1) % 6)];
    return out;
}

}  // namespace tessaro::render
