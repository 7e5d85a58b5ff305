// Numeric pictures ("\#"), number reading and the value formatters.
#include "render/fields/numeric_switch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/base/limits.h"
#include "support/time_budget.h"

namespace tessaro::render {
namespace {

std::string picture(const std::string& pic, double x, const char* dec = ".",
                    const char* group = ",") {
    return formatNumericSwitchSep("PAGE \\# \"" + pic + "\"", dec, group, x);
}

TEST(NumericSwitch, Pictures) {
    struct Case {
        const char* picture;
        double x;
        const char* want;
    };
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1,234.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"0.##", 2.5, "2.5"},
        {"0.##", 2, "2"},
        {"000", 7, "007"},
        {"#,##0;(#,##0)", -1234, "(1,234)"},
        {"#,##0;-#,##0", -1234, " 1,234"},  // the negative section's "-" is a sign place
        {"#,##0", -1234, "-1,234"},
        {"+0", 0, "+0"},
        {"+0", -3, "-3"},
        {"+ 0", 3, " +3"},  // what lies between the "+" and the core stays
        {"-0", 5, " 5"},
        {"- 0", 5, "- 5"},  // a "-" apart from the core is text
        {"0%", 0.256, "26%"},
        {"#.", 2.7, "2"},   // a point without decimals: no rounding, no point
        {"#", 2.5, "3"},    // no point: rounded half up
        {"0.00", 0.125, "0.13"},
        {"$#,##0.00 'USD'", 42, "$42.00 USD"},
        {"0;0;'zero'", 0, "zero"},
        {"0;0;", 0, ""},  // an empty zero section prints nothing
        {"0' items; total'", 3, "3 items; total"},  // a quoted ";" does not split
        {"x##", 12345, "12300"},
        {"0.0x", 1.2567, "1.3"},  // decimals end at the "x"
        {"Page", 4, "Page"},      // no numeric core: the section as it is
        {"0", 1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(picture(c.picture, c.x), c.want);
    }
    // The document's separators: decimal symbol "," and list separator ";".
    EXPECT_EQ(picture("#,##0.00", 1234.5, ",", ";"), "1;234,50");
    fieldVars fv;
    fv.decimalSymbol = ",";
    fv.listSeparator = ";";
    EXPECT_EQ(numericSwitchLocale("NUMPAGES \\# #,##0.00", 1234.5, fv), "1;234,50");
    EXPECT_EQ(numericSwitchLocale("NUMPAGES", 1234.5, fv), "");  // no picture
}

// Pictures come from the document: their work and output stay bounded, and no number that
// does not fit an integer is ever converted to one.
TEST(NumericSwitch, HostilePicturesAndNumbers) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(picture(std::string(100000, '#'), 42), "42");
    const std::string longFraction = picture("0." + std::string(100000, '#'), 0.5);
    EXPECT_EQ(longFraction, "0.5");
    const std::string padded = picture(std::string(100000, '0'), 7);
    EXPECT_EQ(padded.size(), limits::kMaxNumberLabelBytes);
    EXPECT_EQ(padded.back(), '7');
    const std::string zeros = picture("0." + std::string(100000, '0'), 0.1);
    EXPECT_EQ(zeros.substr(0, 4), "0.10");
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(2));

    EXPECT_EQ(picture("#,##0", 1e300).size(), 301u + 100u);  // every digit, grouped
    EXPECT_EQ(picture("0%", 1e307), "");  // out of range once scaled: nothing
    EXPECT_EQ(picture("x" + std::string(400, '#'), 5), "0");
    EXPECT_EQ(formatNumericSwitchSep("PAGE \\# 0", ".", ",", std::nan("")), "");
    EXPECT_EQ(formatNumericValue("NUMWORDS", 1e20), "100000000000000000000");
    EXPECT_EQ(formatNumericValue("NUMWORDS", 2.5), "2.5");
    EXPECT_EQ(formatNumericValue("NUMWORDS", -7), "-7");
}

TEST(NumericSwitch, ExtractNumber) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"1,234,567", 1234567},
        {"1,5", 1.5},
        {"1.234,56", 1234.56},
        {"1,234.56", 1234.56},
        {"1.234.567", 1234.567},  // only the last separator can be the mark
        {"(42)", -42},
        {"USD 12 apples", 12},
        {"-3.5", -3.5},
        {"1 234", 1234},
        {"1\u00A0234", 1234},
        {"12abc34", 12},
        {"no digits", std::nullopt},
        {"", std::nullopt},
        {"1e5", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(extractNumber(c.text), c.want);
    }
    EXPECT_EQ(extractNumber(std::string(400, '9')), std::nullopt);  // does not read
}

TEST(NumericSwitch, ValueFormatters) {
    fieldVars fv;
    struct Case {
        const char* value;
        const char* instr;
        const char* want;
    };
    const Case cases[] = {
        {"1234.5", "DOCPROPERTY x \\# #,##0.00", "1,234.50"},
        {"2024-03-05", "DOCPROPERTY x \\@ \"d MMMM yyyy\"", "5 March 2024"},
        {"not a date", "DOCPROPERTY x \\@ \"d MMMM yyyy\"", "not a date"},
        {"words", "DOCPROPERTY x \\# 0", "words"},
        {"0", "DOCPROPERTY x \\# 0;0;", "0"},  // the picture prints nothing: the value stays
        {"7", "DOCPROPERTY x", "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(applyValueFormatters(c.value, c.instr, fv), c.want);
    }
}

}  // namespace
}  // namespace tessaro::render
