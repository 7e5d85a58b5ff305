// Number labels: every format's own examples, the generators' ranges and the label cap.
#include "render/text/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/base/limits.h"

namespace tessaro::render {
namespace {

// The expected labels pin both the signs of a format and its range: past the range the digits are
// printed, as for circled 21, ganada 15 or japaneseCounting 10000. A format name that is not known
// counts as decimal.
TEST(NumberFormat, FormatsGiveTheirLabels) {
    struct Case {
        std::int64_t value;
        const char* format;
        const char* want;
    };
    // Letters count without a zero digit: for 52, 51 % 26 = 25 gives z and 51 / 26 = 1 gives a,
    // hence "az", and 53 rolls over to "ba". Chicago marks repeat a cycle of six instead: 9 is the
    // third mark in the second round, so it is doubled. Hebrew writes 15 and 16 as 9 + 6 and 9 +
    // 7, also inside 515.
    const Case cases[] = {
        {1, "decimal", "1"},
        {7, "someCustomName", "7"},
        {0, "decimal", "1"},  // 0 or less counts as 1
        {-4, "upperRoman", "I"},
        {1, "lowerLetter", "a"},
        {26, "lowerLetter", "z"},
        {27, "upperLetter", "AA"},
        {52, "lowerLetter", "az"},
        {53, "lowerLetter", "ba"},
        {703, "upperLetter", "AAA"},
        {14, "upperRoman", "XIV"},
        {1994, "lowerRoman", "mcmxciv"},
        {4000, "lowerRoman", "mmmm"},
        {7, "decimalZero", "07"},
        {12, "decimalZero", "12"},
        {255, "hex", "FF"},
        {3, "none", ""},
        {3, "bullet", "•"},
        {3, "decimalEnclosedParen", "(3)"},
        {3, "decimalEnclosedFullstop", "3."},
        {3, "numberInDash", "- 3 -"},
        {3, "decimalEnclosedCircle", "③"},
        {21, "decimalEnclosedCircle", "21"},
        {42, "decimalFullWidth", "４２"},
        {1, "ordinal", "1st"},
        {2, "ordinal", "2nd"},
        {3, "ordinal", "3rd"},
        {11, "ordinal", "11th"},
        {112, "ordinal", "112th"},
        {23, "ordinal", "23rd"},
        {3, "ordinalText", "third"},
        {20, "ordinalText", "twentieth"},
        {21, "ordinalText", "21st"},
        {5, "cardinalText", "five"},
        {21, "cardinalText", "21"},
        {12, "dollarText", "Twelve and 00/100"},
        {1, "chicago", "*"},
        {7, "chicago", "**"},
        {9, "chicago", "‡‡"},
        {10, "chicago", "§§"},
        {15, "hebrew1", "טו"},
        {16, "hebrew1", "טז"},
        {515, "hebrew1", "תקטו"},
        {1000, "hebrew1", "1000"},
        {2, "hebrew2", "ב"},
        {11, "hebrew2", "יא׳"},
        {1000, "hebrew2", "1000"},  // digits take no geresh
        {1, "chineseCounting", "一"},
        {10, "chineseCounting", "十"},
        {15, "chineseCounting", "十五"},
        {42, "chineseCounting", "四十二"},
        {105, "chineseCounting", "一百零五"},
        {110, "chineseCounting", "一百十"},
        {1010, "chineseCounting", "一千零十"},
        {10000, "japaneseCounting", "10000"},
        {21, "chineseLegalSimplified", "贰拾壹"},
        {3, "ideographTraditional", "參"},
        {3, "ideographLegalTraditional", "叄"},
        {12, "taiwaneseCounting", "十二"},
        {25, "koreanCounting", "이십오"},
        {3, "koreanLegal", "삼"},
        {13, "ideographZodiacTraditional", "鼠ʹ"},
        {13, "ideographZodiac", "鼠"},
        {2, "ganada", "나"},
        {15, "ganada", "15"},
        {1, "chosung", "ㄱ"},
        {2, "arabicAbjad", "ب"},
        {3, "arabicAbjad", "ج"},
        {3, "arabicAlpha", "ت"},
        {1, "hindiVowels", "अ"},
        {33, "hindiConsonants", "ह"},
        {12, "hindiNumbers", "१२"},
        {12, "thaiNumbers", "๑๒"},
        {12, "bengaliCounting", "১২"},
        {45, "thaiLetters", "กก"},
        {29, "russianLower", "аа"},
        {3, "russianUpper", "В"},
        {11, "vietnameseCounting", "Mười Một"},
        {2, "aiueo", "ｲ"},
        {2, "aiueoFullWidth", "イ"},
        {2, "irohaFullWidth", "ロ"},
        {21, "bahtText", "ยี่สิบเอ็ดบาทถ้วน"},
        {1, "bahtText", "หนึ่งบาทถ้วน"},
        {2000000, "bahtText", "สองล้านบาทถ้วน"},
        {1000001, "bahtText", "หนึ่งล้านหนึ่งบาทถ้วน"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, c.format), c.want);
    }
}

TEST(NumberFormat, EnglishNumberWords) {
    EXPECT_EQ(cardText(0), "Zero");
    EXPECT_EQ(cardText(123), "One Hundred Twenty-Three");
    EXPECT_EQ(cardText(1005), "One Thousand Five");
    EXPECT_EQ(cardText(20000), "Twenty Thousand");
    // One million is past the range of the words and comes out as digits.
    EXPECT_EQ(cardText(1000000), "1000000");
    EXPECT_EQ(cardText(-15), "Negative Fifteen");
    // The magnitude of INT64_MIN, 2^63, does not fit in an int64_t, so simply negating the value
    // would overflow.
    EXPECT_EQ(cardText(INT64_MIN), "Negative 9223372036854775808");
    EXPECT_EQ(ordText(21), "Twenty-First");
    EXPECT_EQ(ordText(40), "Fortieth");
    EXPECT_EQ(ordText(101), "One Hundred Oneth");
    EXPECT_EQ(ordText(2000), "Two Thousandth");
    EXPECT_EQ(ordText(0), "0");
    EXPECT_EQ(ordinalSuffix(-1), "-1th");
}

TEST(NumberFormat, PageNumbersInSectionFormats) {
    EXPECT_EQ(formatPageNumber(28, "upperLetter"), "AB");
    EXPECT_EQ(formatPageNumber(4, "lowerRoman"), "iv");
    EXPECT_EQ(formatPageNumber(0, "decimal"), "1");
    // Page numbers take fewer formats than list labels: formatNumber spells hebrew1 in letters,
    // while the same name gives digits here.
    EXPECT_EQ(formatPageNumber(5, "hebrew1"), "5");
}

// Labels that grow with the value fall back to digits past the cap instead of asking for
// gigabytes: the value can be a list start or a sequence reset taken from the document.
TEST(NumberFormat, HugeValuesPrintDigits) {
    // Still inside int64_t, whose limit is about 9.22e18.
    constexpr std::int64_t kHuge = 9'000'000'000'000'000'000;
    const std::string digits = "9000000000000000000";
    // Two kinds of format meet here: those that repeat a sign, where roman would need 9e15 letters
    // m, and those with a fixed range, such as hebrew1 and the circled numbers, which this value
    // is simply past.
    for (const char* format :
         {"lowerRoman", "upperRoman", "chicago", "thaiLetters", "russianLower",
          "ideographZodiacTraditional", "hebrew1", "cardinalText", "decimalEnclosedCircle"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(formatNumber(kHuge, format), digits);
    }
    // Letter labels need no fallback, since their length grows with the logarithm of the value.
    // Thirteen letters reach about 2.6e18 and fourteen go well past INT64_MAX, hence the bound of
    // 14 below.
    EXPECT_EQ(formatNumber(kHuge, "upperLetter"), alphabeticLabel(kHuge, true));
    EXPECT_LE(alphabeticLabel(INT64_MAX, false).size(), 14u);
    EXPECT_LE(bahtText(INT64_MAX).size(), limits::kMaxNumberLabelBytes);
    EXPECT_EQ(formatNumber(INT64_MAX, "hex"), "7FFFFFFFFFFFFFFF");
    // Just inside and outside the cap.
    EXPECT_EQ(roman(4'000'000, false).size(), 4000u);
    // With one m for each thousand this would take 5000 bytes, where the 4000 above still fit.
    EXPECT_EQ(roman(5'000'000, false), "5000000");
    // The mark is repeated (value - 1) / 6 + 1 times: 24571 gives 4096 stars, the longest label,
    // and 24577 would give 4097.
    EXPECT_EQ(chicagoLabel(6 * 4095 + 1), std::string(4096, '*'));
    EXPECT_EQ(chicagoLabel(6 * 4096 + 1), "24577");
}

}  // namespace
}  // namespace tessaro::render
