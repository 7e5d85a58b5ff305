// Numbers written in the number formats of ECMA-376 (ST_NumberFormat): list labels, note
// labels, page numbers and field results.
#pragma once

#include <string>

namespace tessaro::render {

// One number in the format `format` (names matched exactly, case included). A value of 0 or
// less is taken as 1. Known here: "lowerRoman" and "upperRoman" (roman), "lowerLetter" and
// "upperLetter" (letters a to z in bijective base 26: 1 a, 26 z, 27 aa), "chicago"
// (chicagoLabel); every other name gives decimal digits.
std::string formatNumber(int value, const std::string& format);

// A Roman numeral, greedy over m cm d cd c xc l xl x ix v iv i, in upper case when asked;
// empty for 0 or less (4000 is "mmmm"). A value of limits::kMaxLabelRepeats thousands or more
// is written in decimal digits instead.
std::string roman(int value, bool upper);

// The note marks "*", "†", "‡", "§", "‖", "¶" in turn: mark (n - 1) mod 6 repeated
// (n - 1) div 6 + 1 times (a value below 1 counts as 1). A value needing more than
// limits::kMaxLabelRepeats marks is written in decimal digits instead.
std::string chicagoLabel(int value);

}  // namespace tessaro::render
