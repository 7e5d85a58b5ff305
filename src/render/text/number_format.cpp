/*
 * Turns a positive number into label text in a format chosen by name. formatNumber raises the
 * value to at least 1, then tries the table of one-argument generators, then the decimal forms
 * with marks around them, then the formats that need a second flag, and ends in plain digits. The
 * generators rest on a few helpers: fixed sequences go through fromTable, growing symbols through
 * cycled, native digits through substituteDigits, and tens-and-units systems through
 * countUnder100. Labels that grow with the value test their byte length before they are built and
 * fall back to digits. The English word functions build on one another, from cardTextUnder1000 up
 * to cardText and ordText.
 */
#include "render/text/number_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/limits.h"
#include "platform/base/utf8.h"

namespace tessaro::render {
namespace {

using Words = std::span<const std::string_view>;

// The common fallback of the generators; it keeps a minus sign.
std::string decimal(std::int64_t n) { return std::to_string(n); }

// The magnitude of n, also for the smallest int64.
std::uint64_t magnitude(std::int64_t n) {
    // Negating n itself would overflow for the smallest int64, so the subtraction is done in
    // unsigned arithmetic, which wraps: -5 converts to 2^64 - 5, and 0 minus that is 5.
    return n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

// Whether `count` copies of a `bytes`-long piece stay within the label cap.
bool repeatFits(std::uint64_t count, std::size_t bytes) {
    // Dividing the cap instead of multiplying count by bytes keeps a huge count from overflowing
    // the test. The zero check comes first because it guards the division.
    return bytes == 0 || count <= limits::kMaxNumberLabelBytes / bytes;
}

// Neither the product nor the loop is bounded here, so callers test the count with repeatFits
// first.
std::string repeated(std::string_view piece, std::uint64_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::uint64_t i = 0; i < count; ++i) out += piece;
    return out;
}

// Entry n (1-based) of a fixed sequence; decimal outside it.
std::string fromTable(std::int64_t n, Words table) {
    // The lower bound is tested first, so the cast to unsigned only sees positive values and n - 1
    // is a valid index.
    if (n < 1 || static_cast<std::uint64_t>(n) > table.size()) return decimal(n);
    return std::string(table[static_cast<std::size_t>(n - 1)]);
}

// Symbol (n - 1) mod k of the table, repeated (n - 1) div k + 1 times.
std::string cycled(std::int64_t n, Words table) {
    if (n < 1) return decimal(n);
    // Counting from 0 makes the last symbol of a cycle stay in it. For n = 8 and six symbols, i is
    // 7: symbol 7 % 6 = 1 is "†" and the count is 7 / 6 + 1 = 2, giving "††". The table must not
    // be empty, since its size is the divisor.
    const auto i = static_cast<std::uint64_t>(n - 1);
    const std::string_view symbol = table[i % table.size()];
    const std::uint64_t count = i / table.size() + 1;
    // The size is in UTF-8 bytes, not characters, so "†" with three bytes reaches the cap at a
    // lower count than "*" does.
    if (!repeatFits(count, symbol.size())) return decimal(n);
    return repeated(symbol, count);
}

// Every ASCII digit of the decimal text replaced by the code point zero + digit.
std::string substituteDigits(std::int64_t n, char32_t zero) {
    std::string out;
    for (const char c : decimal(n)) {
        if (c >= '0' && c <= '9') {
            // Relies on the ten digits of the script being consecutive code points: with zero at
            // U+0E50, the text "12" becomes U+0E51 U+0E52. Other characters, such as a minus sign,
            // pass through unchanged.
            text::appendUtf8(out, zero + static_cast<char32_t>(c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

// 1-99 in a counting system with nine digits and a word for ten: 1-9 the digit, 10 the ten
// word, 11-19 ten and the unit, 20-99 the tens digit, ten and the unit when not 0.
std::string countUnder100(std::int64_t n, Words digits, std::string_view ten) {
    // Expects n from 0 to 99 and a table whose first entry is the digit one, hence the - 1 in both
    // lookups.
    const auto tens = static_cast<std::size_t>(n / 10);
    const auto units = static_cast<std::size_t>(n % 10);
    std::string out;
    // A single ten has no digit before it: 10 is the ten word alone and 13 is 十三, while 23 has
    // tens = 2 and becomes 二十三.
    if (tens > 1) out += digits[tens - 1];
    if (tens > 0) out += ten;
    if (units > 0) out += digits[units - 1];
    return out;
}

// The order of the entries is the order of the labels, and the array's size is the length of a
// cycle in cycled.
constexpr std::array<std::string_view, 6> kChicago = {"*", "†", "‡", "§", "‖", "¶"};

constexpr std::array<std::string_view, 44> kThaiLetters = {
    "ก", "ข", "ฃ", "ค", "ฅ", "ฆ", "ง", "จ", "ฉ", "ช", "ซ", "ฌ", "ญ", "ฎ", "ฏ",
    "ฐ", "ฑ", "ฒ", "ณ", "ด", "ต", "ถ", "ท", "ธ", "น", "บ", "ป", "ผ", "ฝ", "พ",
    "ฟ", "ภ", "ม", "ย", "ร", "ล", "ว", "ศ", "ษ", "ส", "ห", "ฬ", "อ", "ฮ"};

// Kept as code points rather than text so that russianLetterLabel can compute the capital from the
// small letter. The letters ё, й, ъ, ы and ь take no part in the sequence.
constexpr std::array<char32_t, 28> kRussian = {
    U'а', U'б', U'в', U'г', U'д', U'е', U'ж', U'з', U'и', U'к', U'л', U'м', U'н', U'о',
    U'п', U'р', U'с', U'т', U'у', U'ф', U'х', U'ц', U'ч', U'ш', U'щ', U'э', U'ю', U'я'};

constexpr std::array<std::string_view, 12> kZodiac = {"鼠", "牛", "虎", "兔", "龍", "蛇",
                                                      "馬", "羊", "猴", "雞", "狗", "豬"};

constexpr std::array<std::string_view, 14> kGanada = {"가", "나", "다", "라", "마", "바", "사",
                                                      "아", "자", "차", "카", "타", "파", "하"};

constexpr std::array<std::string_view, 14> kChosung = {"ㄱ", "ㄴ", "ㄷ", "ㄹ", "ㅁ", "ㅂ", "ㅅ",
                                                       "ㅇ", "ㅈ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

// The same 28 letters as in kArabicAbjad but in another order, so the two labels part at 3: ت
// here, ج there.
constexpr std::array<std::string_view, 28> kArabicAlpha = {
    "ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
    "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};

constexpr std::array<std::string_view, 28> kArabicAbjad = {
    "ا", "ب", "ج", "د", "ه", "و", "ز", "ح", "ط", "ي", "ك", "ل", "م", "ن",
    "س", "ع", "ف", "ص", "ق", "ر", "ش", "ت", "ث", "خ", "ذ", "ض", "ظ", "غ"};

constexpr std::array<std::string_view, 11> kHindiVowels = {"अ", "आ", "इ", "ई", "उ", "ऊ",
                                                           "ऋ", "ए", "ऐ", "ओ", "औ"};

constexpr std::array<std::string_view, 33> kHindiConsonants = {
    "क", "ख", "ग", "घ", "ङ", "च", "छ", "ज", "झ", "ञ", "ट", "ठ", "ड", "ढ", "ण", "त", "थ",
    "द", "ध", "न", "प", "फ", "ब", "भ", "म", "य", "र", "ल", "व", "श", "ष", "स", "ह"};

// Must keep the order and length of kAiueoFull, because aiueoLabel picks one of the two by its
// flag and uses the same index.
constexpr std::array<std::string_view, 10> kAiueoHalf = {"ｱ", "ｲ", "ｳ", "ｴ", "ｵ",
                                                         "ｶ", "ｷ", "ｸ", "ｹ", "ｺ"};
constexpr std::array<std::string_view, 10> kAiueoFull = {"ア", "イ", "ウ", "エ", "オ",
                                                         "カ", "キ", "ク", "ケ", "コ"};
constexpr std::array<std::string_view, 10> kIroha = {"イ", "ロ", "ハ", "ニ", "ホ",
                                                     "ヘ", "ト", "チ", "リ", "ヌ"};

// Spelled out whole rather than joined from ten and unit, because the unit can change its form: 5
// is "Năm" but 15 is "Mười Lăm".
constexpr std::array<std::string_view, 20> kVietnamese = {
    "Một",      "Hai",      "Ba",       "Bốn",      "Năm",       "Sáu",     "Bảy",
    "Tám",      "Chín",     "Mười",     "Mười Một", "Mười Hai",  "Mười Ba", "Mười Bốn",
    "Mười Lăm", "Mười Sáu", "Mười Bảy", "Mười Tám", "Mười Chín", "Hai Mươi"};

// Lower-case words for the list formats; the capitalised words used by cardText are in kUnitWords.
constexpr std::array<std::string_view, 20> kCardinal = {
    "one",     "two",     "three",     "four",     "five",     "six",      "seven",
    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen", "fourteen",
    "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};

constexpr std::array<std::string_view, 20> kOrdinal = {
    "first",     "second",    "third",       "fourth",     "fifth",      "sixth",      "seventh",
    "eighth",    "ninth",     "tenth",       "eleventh",   "twelfth",    "thirteenth", "fourteenth",
    "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth", "twentieth"};

// Has a zero at index 0, so a digit is its own index here. The nine-entry digit tables below start
// at one and are read with digit - 1.
constexpr std::array<std::string_view, 10> kChineseDigits = {"零", "一", "二", "三", "四",
                                                             "五", "六", "七", "八", "九"};
constexpr std::array<std::string_view, 9> kChineseLegalSimplified = {"壹", "贰", "叁", "肆", "伍",
                                                                     "陆", "柒", "捌", "玖"};
constexpr std::array<std::string_view, 9> kIdeographTraditional = {"壹", "貳", "參", "肆", "伍",
                                                                   "陸", "柒", "捌", "玖"};
// Differs from kIdeographTraditional only in the third entry, 叄 instead of 參.
constexpr std::array<std::string_view, 9> kIdeographLegalTraditional = {
    "壹", "貳", "叄", "肆", "伍", "陸", "柒", "捌", "玖"};
constexpr std::array<std::string_view, 9> kKoreanDigits = {"일", "이", "삼", "사", "오",
                                                           "육", "칠", "팔", "구"};

// Holds 100 to 400 only; hebrew1Label adds letters together for the higher hundreds.
constexpr std::array<std::string_view, 4> kHebrewHundreds = {"ק", "ר", "ש", "ת"};
constexpr std::array<std::string_view, 9> kHebrewTens = {"י", "כ", "ל", "מ", "נ",
                                                         "ס", "ע", "פ", "צ"};
constexpr std::array<std::string_view, 9> kHebrewUnits = {"א", "ב", "ג", "ד", "ה",
                                                          "ו", "ז", "ח", "ט"};

constexpr std::array<std::string_view, 9> kThaiDigitWords = {"หนึ่ง", "สอง", "สาม", "สี่",  "ห้า",
                                                             "หก",  "เจ็ด", "แปด", "เก้า"};
// Place words for places 2 to 6 (tens to hundred-thousands).
constexpr std::array<std::string_view, 5> kThaiPlaces = {"สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};
constexpr std::string_view kBahtSuffix = "บาทถ้วน";

constexpr std::array<std::string_view, 19> kUnitWords = {
    "One",     "Two",     "Three",     "Four",     "Five",    "Six",      "Seven",
    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen", "Fourteen",
    "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Starts at twenty, so the index is the tens digit minus 2.
constexpr std::array<std::string_view, 8> kTensWords = {"Twenty", "Thirty",  "Forty",  "Fifty",
                                                        "Sixty",  "Seventy", "Eighty", "Ninety"};
constexpr std::array<std::string_view, 20> kOrdinalWords = {
    "First",     "Second",    "Third",       "Fourth",     "Fifth",      "Sixth",      "Seventh",
    "Eighth",    "Ninth",     "Tenth",       "Eleventh",   "Twelfth",    "Thirteenth", "Fourteenth",
    "Fifteenth", "Sixteenth", "Seventeenth", "Eighteenth", "Nineteenth", "Twentieth"};
// Starts at thirty, because "Twentieth" is already the last entry of kOrdinalWords; the index is
// the tens digit minus 3.
constexpr std::array<std::string_view, 7> kOrdinalTens = {
    "Thirtieth", "Fortieth", "Fiftieth", "Sixtieth", "Seventieth", "Eightieth", "Ninetieth"};

// The Thai words of n below a million, without the currency suffix.
std::string bahtBelowMillion(std::int64_t n) {
    // Works digit by digit over the decimal text, so n must not be negative: a minus sign would be
    // read as a digit. For 0 the result is empty.
    const std::string digits = decimal(n);
    const std::size_t len = digits.size();
    std::string out;
    for (std::size_t i = 0; i < len; ++i) {
        const int d = digits[i] - '0';
        const std::size_t place = len - i;  // 1 units, 2 tens, ...
        // A zero prints neither digit nor place word, so 105 is the words for one, hundred and
        // five.
        if (d == 0) continue;
        // A final 1 after other digits has its own word, while a lone 1 keeps the ordinary one.
        // Together with the special tens below, 21 becomes "ยี่สิบ" followed by "เอ็ด".
        if (place == 1 && d == 1 && len > 1) {
            out += "เอ็ด";
        } else if (place == 2 && d == 2) {
            out += "ยี่สิบ";
        } else if (place == 2 && d == 1) {
            out += "สิบ";
        } else {
            out += kThaiDigitWords[static_cast<std::size_t>(d - 1)];
            // The units place has no place word, and the table starts at place 2, hence place - 2.
            if (place >= 2 && place <= 6) out += kThaiPlaces[place - 2];
        }
    }
    return out;
}

// Splits off the last six digits and spells the part above them by recursion, adding one million
// word per level. For 2,000,000,000,000 the inner call gives "สองล้าน" and the outer one appends a
// second "ล้าน". An int64 needs at most four nested calls.
std::string bahtWords(std::int64_t n) {
    constexpr std::int64_t kMillion = 1'000'000;
    if (n < kMillion) return bahtBelowMillion(n);
    std::string out = bahtWords(n / kMillion) + "ล้าน";
    if (n % kMillion != 0) out += bahtBelowMillion(n % kMillion);
    return out;
}

}  // namespace

std::string roman(std::int64_t n, bool upper) {
    // Gives empty text here, unlike the table-based generators, which print digits for such
    // values.
    if (n <= 0) return {};
    // The thousands print one "m" each; the rest takes at most 15 characters (mmmdccclxxxviii).
    if (!repeatFits(static_cast<std::uint64_t>(n / 1000) + 15, 1)) return decimal(n);
    struct Pair {
        std::int64_t value;
        std::string_view lower, upperText;
    };
    // Must stay in descending order for the greedy loop. The subtractive pairs are entries of
    // their own, so no look-ahead is needed: 1994 takes m, cm, xc and iv, leaving 994, 94, 4 and
    // 0.
    static constexpr Pair kPairs[] = {
        {1000, "m", "M"}, {900, "cm", "CM"}, {500, "d", "D"},  {400, "cd", "CD"}, {100, "c", "C"},
        {90, "xc", "XC"}, {50, "l", "L"},    {40, "xl", "XL"}, {10, "x", "X"},    {9, "ix", "IX"},
        {5, "v", "V"},    {4, "iv", "IV"},   {1, "i", "I"}};
    std::string out;
    for (const auto& p : kPairs) {
        while (n >= p.value) {
            out += upper ? p.upperText : p.lower;
            n -= p.value;
        }
    }
    return out;
}

std::string alphabeticLabel(std::int64_t n, bool upper) {
    if (n <= 0) return {};
    // At most 14 letters for any int64: no cap needed.
    std::string out;
    auto v = static_cast<std::uint64_t>(n);
    while (v > 0) {
        // The decrement makes the digits run from 1 to 26 without a zero. For 28, v becomes 27,
        // giving 27 % 26 = 1, "b", and 27 / 26 = 1; the next round decrements to 0, giving "a", so
        // the label is "ab".
        --v;
        // The lowest letter comes out first, so each further one goes in front.
        out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + v % 26));
        v /= 26;
    }
    return out;
}

// For this and the next three functions the second argument is the code point of the script's
// zero.
std::string fullWidthDigits(std::int64_t n) { return substituteDigits(n, 0xFF10); }
std::string thaiDigits(std::int64_t n) { return substituteDigits(n, 0x0E50); }
std::string hindiDigits(std::int64_t n) { return substituteDigits(n, 0x0966); }
std::string bengaliDigits(std::int64_t n) { return substituteDigits(n, 0x09E6); }

std::string chicagoLabel(std::int64_t n) { return cycled(n, kChicago); }
std::string thaiLettersLabel(std::int64_t n) { return cycled(n, kThaiLetters); }

// Follows the scheme of cycled, but encodes its letter at run time. For n = 30, i is 29, so the
// letter is number 29 % 28 = 1, "б", and the count is 2: "бб".
std::string russianLetterLabel(std::int64_t n, bool upper) {
    if (n < 1) return decimal(n);
    const auto i = static_cast<std::uint64_t>(n - 1);
    std::string letter;
    // In this part of the Cyrillic block each capital lies 32 below its small letter: а is U+0430
    // and А is U+0410.
    text::appendUtf8(letter, kRussian[i % kRussian.size()] - (upper ? 32 : 0));
    const std::uint64_t count = i / kRussian.size() + 1;
    if (!repeatFits(count, letter.size())) return decimal(n);
    return repeated(letter, count);
}

// The sign itself is never repeated. For n = 14, i is 13: sign 13 % 12 = 1 is 牛 with 13 / 12 = 1
// completed cycle, so the label is "牛ʹ" with marks and plain 牛, the same as for 2, without.
std::string zodiacLabel(std::int64_t n, bool cycleMarks) {
    if (n < 1) return decimal(n);
    const auto i = static_cast<std::uint64_t>(n - 1);
    std::string out(kZodiac[i % kZodiac.size()]);
    if (cycleMarks) {
        constexpr std::string_view kMark = "ʹ";
        const std::uint64_t cycles = i / kZodiac.size();
        if (!repeatFits(cycles + 1, kMark.size())) return decimal(n);
        out += repeated(kMark, cycles);
    }
    return out;
}

std::string decimalEnclosedCircle(std::int64_t n) {
    // The circled numbers 1 to 20 are consecutive from U+2460; the code points after them are
    // other symbols, so the range must be held here.
    if (n < 1 || n > 20) return decimal(n);
    std::string out;
    text::appendUtf8(out, 0x2460 + static_cast<char32_t>(n - 1));
    return out;
}

std::string ganadaLabel(std::int64_t n) { return fromTable(n, kGanada); }
std::string chosungLabel(std::int64_t n) { return fromTable(n, kChosung); }
std::string arabicAlphaLabel(std::int64_t n) { return fromTable(n, kArabicAlpha); }
std::string arabicAbjadLabel(std::int64_t n) { return fromTable(n, kArabicAbjad); }
std::string hindiVowelsLabel(std::int64_t n) { return fromTable(n, kHindiVowels); }
std::string hindiConsonantsLabel(std::int64_t n) { return fromTable(n, kHindiConsonants); }
std::string aiueoLabel(std::int64_t n, bool fullWidth) {
    return fromTable(n, fullWidth ? Words(kAiueoFull) : Words(kAiueoHalf));
}
std::string irohaLabel(std::int64_t n) { return fromTable(n, kIroha); }
std::string vietnameseCounting(std::int64_t n) { return fromTable(n, kVietnamese); }
std::string cardinalText(std::int64_t n) { return fromTable(n, kCardinal); }

std::string ordinalText(std::int64_t n) {
    // Past the words the label changes to digits with a suffix: 20 is "twentieth", 21 is "21st".
    return n >= 1 && n <= 20 ? fromTable(n, kOrdinal) : ordinalLabel(n);
}

std::string ordinalLabel(std::int64_t n) { return ordinalSuffix(n); }

// Writes the leading digit with its place word and hands the remainder to itself, so each level
// deals with one place only.
std::string chineseCounting(std::int64_t n) {
    if (n < 1 || n > 9999) return decimal(n);
    // Skips the zero entry, as countUnder100 expects the digit one first.
    if (n < 100) return countUnder100(n, Words(kChineseDigits).subspan(1), "十");
    const std::string_view lead =
        kChineseDigits[static_cast<std::size_t>(n < 1000 ? n / 100 : n / 1000)];
    if (n < 1000) {
        const std::int64_t rest = n % 100;
        std::string out = std::string(lead) + "百";
        // A remainder below 10 means the tens place is empty, which is marked with 零: 305 becomes
        // 三百零五, while 350 needs no mark and becomes 三百五十.
        if (rest >= 10) {
            out += chineseCounting(rest);
        } else if (rest > 0) {
            out += "零";
            out += kChineseDigits[static_cast<std::size_t>(rest)];
        }
        return out;
    }
    const std::int64_t rest = n % 1000;
    std::string out = std::string(lead) + "千";
    if (rest >= 100) {
        out += chineseCounting(rest);
    } else if (rest > 0) {
        // A single 零 stands for the gap however many places are empty: 1050 is 一千零五十 and 1005 is
        // 一千零五. The inner call gets less than 100 and so adds no second one.
        out += "零" + chineseCounting(rest);
    }
    return out;
}

std::string chineseLegalSimplified(std::int64_t n) {
    if (n >= 1 && n <= 99) return countUnder100(n, kChineseLegalSimplified, "拾");
    // From 100 on the ordinary digits are used throughout, not the legal ones: 150 is 一百五十.
    return n >= 100 ? chineseCounting(n) : decimal(n);
}

std::string ideographTraditional(std::int64_t n) {
    // Only a lone digit takes the formal character; 10 already comes from chineseCounting as 十.
    return n >= 1 && n <= 9 ? fromTable(n, kIdeographTraditional) : chineseCounting(n);
}

std::string ideographLegalTraditional(std::int64_t n) {
    return n >= 1 && n <= 9 ? fromTable(n, kIdeographLegalTraditional) : chineseCounting(n);
}

std::string koreanCounting(std::int64_t n) {
    if (n < 1 || n > 99) return decimal(n);
    return countUnder100(n, kKoreanDigits, "십");
}

std::string koreanLegal(std::int64_t n) {
    return n >= 1 && n <= 9 ? fromTable(n, kKoreanDigits) : koreanCounting(n);
}

std::string hebrew1Label(std::int64_t n) {
    if (n < 1 || n > 999) return decimal(n);
    std::string out;
    std::int64_t hundreds = n / 100;
    // No letter stands for 500 or more, so ת (400) is added until 1 to 4 hundreds remain, which
    // also keeps the index below in range. For 900 the count goes 9, 5, 1, giving תתק.
    while (hundreds >= 5) {
        out += "ת";
        hundreds -= 4;
    }
    if (hundreds > 0) out += kHebrewHundreds[static_cast<std::size_t>(hundreds - 1)];
    const std::int64_t rest = n % 100;
    // 15 and 16 are by convention written 9 + 6 and 9 + 7 instead of 10 + 5 and 10 + 6. These
    // returns must come before the general tens and units; hundreds already written stay in front,
    // so 115 is קטו.
    if (rest == 15) return out + "טו";
    if (rest == 16) return out + "טז";
    if (rest / 10 > 0) out += kHebrewTens[static_cast<std::size_t>(rest / 10 - 1)];
    if (rest % 10 > 0) out += kHebrewUnits[static_cast<std::size_t>(rest % 10 - 1)];
    return out;
}

std::string bahtText(std::int64_t n) {
    if (n < 1) return decimal(n);
    return bahtWords(n) + std::string(kBahtSuffix);
}

std::string ordinalSuffix(std::int64_t n) {
    const std::int64_t hundred = n % 100;
    std::string_view suffix = "th";
    // The last two digits decide first: 11, 12, 13 and also 111 take "th", while 21 takes "st".
    // Remainders of a negative n are zero or negative, so they match no case and keep "th".
    if (!(hundred >= 11 && hundred <= 13)) {
        switch (n % 10) {
            case 1:
                suffix = "st";
                break;
            case 2:
                suffix = "nd";
                break;
            case 3:
                suffix = "rd";
                break;
            default:
                break;
        }
    }
    return decimal(n) + std::string(suffix);
}

std::string cardTextUnder1000(std::int64_t n) {
    // The empty result for 0 is relied on by cardText, which reads it as a part that is not there.
    if (n <= 0 || n > 999) return {};
    std::string out;
    const std::int64_t hundreds = n / 100;
    const std::int64_t rest = n % 100;
    if (hundreds > 0) {
        out += kUnitWords[static_cast<std::size_t>(hundreds - 1)];
        out += " Hundred";
        if (rest > 0) out += ' ';
    }
    // Up to 19 each number has its own word; from 20 on it is the tens word and, after a hyphen,
    // the unit. For 342 the rest is 42, so index 4 - 2 = 2 gives "Forty" and the result is "Three
    // Hundred Forty-Two".
    if (rest >= 1 && rest <= 19) {
        out += kUnitWords[static_cast<std::size_t>(rest - 1)];
    } else if (rest >= 20) {
        out += kTensWords[static_cast<std::size_t>(rest / 10 - 2)];
        if (rest % 10 != 0) {
            out += '-';
            out += kUnitWords[static_cast<std::size_t>(rest % 10 - 1)];
        }
    }
    return out;
}

std::string cardText(std::int64_t n) {
    if (n == 0) return "Zero";
    // Taken before the sign is examined, so that the smallest int64 can be printed too. The
    // recursion below happens at most once, with a positive value of at most 999,999; a larger
    // magnitude is printed in digits after "Negative".
    const std::uint64_t m = magnitude(n);
    if (n < 0) {
        return "Negative " +
               (m > 999'999 ? std::to_string(m) : cardText(static_cast<std::int64_t>(m)));
    }
    if (n > 999'999) return decimal(n);
    // Both halves are at most 999 here. 12,345 gives "Twelve" and "Three Hundred Forty-Five",
    // joined by " Thousand "; an empty half leaves no stray space or word, so 45 and 12,000 come
    // out right.
    const std::string thousands = cardTextUnder1000(n / 1000);
    const std::string rest = cardTextUnder1000(n % 1000);
    if (thousands.empty()) return rest;
    return rest.empty() ? thousands + " Thousand" : thousands + " Thousand " + rest;
}

std::string ordText(std::int64_t n) {
    if (n <= 0) return decimal(n);
    if (n <= 20) return std::string(kOrdinalWords[static_cast<std::size_t>(n - 1)]);
    // Only 30, 40 and so on up to 90 get here, as 20 has returned above, so n / 10 - 3 runs from 0
    // to 6.
    if (n < 100 && n % 10 == 0)
        return std::string(kOrdinalTens[static_cast<std::size_t>(n / 10 - 3)]);
    if (n == 100) return "One Hundredth";
    if (n == 1000) return "One Thousandth";
    if (n >= 100) return cardText(n) + "th";
    // Only 21 to 99 without the multiples of ten remain, so n % 10 is at least 1. For 42, 42 / 10
    // * 10 = 40 gives "Forty" and the unit gives "Second".
    return cardText(n / 10 * 10) + "-" +
           std::string(kOrdinalWords[static_cast<std::size_t>(n % 10 - 1)]);
}

std::string formatPageNumber(std::int64_t n, std::string_view format) {
    // Raised first because roman and alphabeticLabel would return empty text for 0 or less.
    // Formats known only to formatNumber, such as "hex", print as decimal here.
    if (n <= 0) n = 1;
    if (format == "lowerRoman" || format == "upperRoman") return roman(n, format == "upperRoman");
    if (format == "lowerLetter" || format == "upperLetter") {
        return alphabeticLabel(n, format == "upperLetter");
    }
    return decimal(n);
}

namespace {

// Upper-case hexadecimal digits.
std::string hexLabel(std::int64_t n) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Takes the lowest digit first and puts each next one in front: 26 gives "A", then "1", so
    // "1A". A value of 0 would give empty text, but formatNumber passes at least 1.
    for (auto v = static_cast<std::uint64_t>(n); v > 0; v /= 16)
        out.insert(out.begin(), kHex[v % 16]);
    return out;
}

// The geresh marks a numeral of two or more Hebrew letters; a value beyond the letters' range
// is printed in digits and takes none.
std::string hebrew2Label(std::int64_t n) {
    std::string label = hebrew1Label(n);
    // The size counts bytes, and a Hebrew letter takes two in UTF-8, so 4 means two letters: 5
    // stays bare and 15 gets the mark. Without the range test the digits "1000", also four bytes,
    // would get it too.
    if (n <= 999 && label.size() >= 4) label += "׳";
    return label;
}

// The pointer takes the number alone, so a generator with a second parameter cannot be listed and
// gets its own branch in formatNumber. Several names may share one generator.
struct numberGenerator {
    std::string_view name;
    std::string (*gen)(std::int64_t);
};

// Formats served by a one-argument generator.
constexpr numberGenerator kGenerators[] = {
    {"decimalEnclosedCircle", decimalEnclosedCircle},
    {"decimalEnclosedCircleChinese", decimalEnclosedCircle},
    {"decimalFullWidth", fullWidthDigits},
    {"decimalFullWidth2", fullWidthDigits},
    {"ordinal", ordinalLabel},
    {"ordinalText", ordinalText},
    {"cardinalText", cardinalText},
    {"chicago", chicagoLabel},
    {"bahtText", bahtText},
    {"hebrew1", hebrew1Label},
    {"arabicAlpha", arabicAlphaLabel},
    {"arabicAbjad", arabicAbjadLabel},
    {"hindiVowels", hindiVowelsLabel},
    {"hindiConsonants", hindiConsonantsLabel},
    {"hindiNumbers", hindiDigits},
    {"hindiCounting", hindiDigits},
    {"thaiLetters", thaiLettersLabel},
    {"thaiNumbers", thaiDigits},
    {"thaiCounting", thaiDigits},
    {"thaiCountingThousand", thaiDigits},
    {"bengaliNumbers", bengaliDigits},
    {"bengaliCounting", bengaliDigits},
    {"vietnameseCounting", vietnameseCounting},
    {"iroha", irohaLabel},
    {"irohaFullWidth", irohaLabel},
    {"ganada", ganadaLabel},
    {"chosung", chosungLabel},
    {"koreanDigital", koreanCounting},
    {"koreanCounting", koreanCounting},
    {"koreanDigital2", koreanCounting},
    {"koreanLegal", koreanLegal},
    {"chineseCounting", chineseCounting},
    {"chineseCountingThousand", chineseCounting},
    {"ideographDigital", chineseCounting},
    {"japaneseCounting", chineseCounting},
    {"japaneseDigitalTenThousand", chineseCounting},
    {"chineseLegalSimplified", chineseLegalSimplified},
    {"japaneseLegal", chineseLegalSimplified},
    {"ideographTraditional", ideographTraditional},
    {"taiwaneseCounting", ideographTraditional},
    {"taiwaneseCountingThousand", ideographTraditional},
    {"taiwaneseDigital", ideographTraditional},
    {"ideographLegalTraditional", ideographLegalTraditional},
    {"hex", hexLabel},
    {"hebrew2", hebrew2Label},
};

// The formats that are a decimal number with marks around it, or none at all.
std::optional<std::string> decoratedDecimal(std::int64_t n, std::string_view format) {
    // An engaged but empty string: the format is known and shows nothing. An unknown format gives
    // nullopt instead, which tells formatNumber to go on looking.
    if (format == "none") return std::string();
    if (format == "bullet") return "•";
    // Pads to two digits only: 9 is "09", 10 stays "10".
    if (format == "decimalZero") return n <= 9 ? "0" + decimal(n) : decimal(n);
    if (format == "decimalEnclosedParen") return "(" + decimal(n) + ")";
    if (format == "decimalEnclosedFullstop") return decimal(n) + ".";
    if (format == "numberInDash") return "- " + decimal(n) + " -";
    if (format == "dollarText") return cardText(n) + " and 00/100";
    return std::nullopt;
}

}  // namespace

std::string formatNumber(std::int64_t value, std::string_view format) {
    // The one place where the generators' lower bound of 1 is set for list and note labels;
    // hexLabel and roman would otherwise return empty text.
    const std::int64_t n = value <= 0 ? 1 : value;
    for (const auto& e : kGenerators) {
        if (e.name == format) return e.gen(n);
    }
    // Tests whether there is a label, not whether it has text, so the empty label of "none" is
    // returned and does not fall through to decimal.
    if (std::optional<std::string> label = decoratedDecimal(n, format)) return *std::move(label);
    // Either name selects the branch, and the second comparison becomes the upper-case flag; the
    // pairs of names below work the same way.
    if (format == "lowerRoman" || format == "upperRoman") return roman(n, format == "upperRoman");
    if (format == "lowerLetter" || format == "upperLetter") {
        return alphabeticLabel(n, format == "upperLetter");
    }
    if (format == "russianLower" || format == "russianUpper") {
        return russianLetterLabel(n, format == "russianUpper");
    }
    if (format == "aiueo" || format == "aiueoFullWidth") {
        return aiueoLabel(n, format == "aiueoFullWidth");
    }
    if (format == "ideographZodiac" || format == "ideographZodiacTraditional") {
        return zodiacLabel(n, format == "ideographZodiacTraditional");
    }
    return decimal(n);
}

}  // namespace tessaro::render
