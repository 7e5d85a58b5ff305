// Numbers printed as labels: the ECMA-376 number formats (w:numFmt) of list levels, note
// numbering and page numbers, the label generators behind them, and the English number words.
// Shared by list numbering, note labels, page-number fields and the field switches.
//
// Every function is pure and thread-safe. Generators take a value of at least 1 (formatNumber
// guarantees it); a value outside a generator's range is printed in plain decimal digits, and so
// is any label that would be longer than limits::kMaxNumberLabelBytes (roman numerals, chicago
// marks and repeated letters grow with the value, and values come from the document).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaro::render {

// `value` in the number format named `format` (exact name, letter case included). Values of 0
// or less are raised to 1 first. Names not known, "decimal", "decimalHalfWidth" and custom
// formats give plain decimal digits; "none" gives the empty text and "bullet" "•".
std::string formatNumber(std::int64_t value, std::string_view format);

// A page number in a section's page-number format (w:pgNumType fmt): "lowerRoman",
// "upperRoman", "lowerLetter", "upperLetter", else decimal. 0 or less counts as 1.
std::string formatPageNumber(std::int64_t n, std::string_view format);

// Roman numerals, greedy over m cm d cd c xc l xl x ix v iv i; 0 or less gives the empty text.
// No upper bound below the label cap (4000 is "mmmm").
std::string roman(std::int64_t n, bool upper);

// Letters in bijective base 26: 1 "a", 26 "z", 27 "aa", 52 "az", 53 "ba". 0 or less gives the
// empty text.
std::string alphabeticLabel(std::int64_t n, bool upper);

// Digit substitutions of the decimal text (every value).
std::string fullWidthDigits(std::int64_t n);  // U+FF10..U+FF19
std::string thaiDigits(std::int64_t n);       // U+0E50..U+0E59
std::string hindiDigits(std::int64_t n);      // U+0966..U+096F
std::string bengaliDigits(std::int64_t n);    // U+09E6..U+09EF

// Cycling symbols, repeated once more per completed cycle (every value).
std::string chicagoLabel(std::int64_t n);                    // * † ‡ § ‖ ¶
std::string thaiLettersLabel(std::int64_t n);                // 44 Thai consonants
std::string russianLetterLabel(std::int64_t n, bool upper);  // 28 letters а..я
// The twelve zodiac signs; with `cycleMarks`, "ʹ" once per completed cycle.
std::string zodiacLabel(std::int64_t n, bool cycleMarks);

// Fixed sequences (the range each holds; decimal beyond).
std::string decimalEnclosedCircle(std::int64_t n);       // 1-20: ① .. ⑳
std::string ganadaLabel(std::int64_t n);                 // 1-14
std::string chosungLabel(std::int64_t n);                // 1-14
std::string arabicAlphaLabel(std::int64_t n);            // 1-28
std::string arabicAbjadLabel(std::int64_t n);            // 1-28
std::string hindiVowelsLabel(std::int64_t n);            // 1-11
std::string hindiConsonantsLabel(std::int64_t n);        // 1-33
std::string aiueoLabel(std::int64_t n, bool fullWidth);  // 1-10, half- or full-width katakana
std::string irohaLabel(std::int64_t n);                  // 1-10, full-width katakana
std::string vietnameseCounting(std::int64_t n);          // 1-20
std::string cardinalText(std::int64_t n);                // 1-20: "one" .. "twenty"
std::string ordinalText(std::int64_t n);   // 1-20: "first" .. "twentieth"; ordinalLabel beyond
std::string ordinalLabel(std::int64_t n);  // "1st", "2nd", "11th", "23rd", ...

// East Asian counting forms.
std::string chineseCounting(std::int64_t n);         // 1-9999: 一 .. 九千九百九十九
std::string chineseLegalSimplified(std::int64_t n);  // 1-99 壹..玖拾玖; chineseCounting beyond
std::string ideographTraditional(std::int64_t n);    // 1-9 壹 貳 參 ..; chineseCounting beyond
std::string ideographLegalTraditional(std::int64_t n);  // 1-9 壹 貳 叄 ..; chineseCounting beyond
std::string koreanCounting(std::int64_t n);             // 1-99: 일 .. 구십구
std::string koreanLegal(std::int64_t n);  // 1-9 the digit alone; koreanCounting beyond

// Additive Hebrew letters, 1-999, without geresh or gershayim.
std::string hebrew1Label(std::int64_t n);

// The Thai amount in words, ending with "บาทถ้วน" (every value).
std::string bahtText(std::int64_t n);

// English number words, capitalised ("One Hundred Twenty-Three").
// n in decimal with "st", "nd", "rd" or "th"; negative numbers take "th".
std::string ordinalSuffix(std::int64_t n);
// "Zero", "Negative ..." for negatives, the decimal digits above 999,999, else the words.
std::string cardText(std::int64_t n);
// The words of 1-999 ("" for 0); no "and".
std::string cardTextUnder1000(std::int64_t n);
// "First", "Twenty-First", "One Hundredth", "Two Thousandth"; 0 or less gives the digits.
std::string ordText(std::int64_t n);

}  // namespace tessaro::render
