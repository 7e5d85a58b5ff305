// cairo's printf as formatCairo makes it, against the text that cairo 1.16 itself makes with
// snprintf: numbers as its _cairo_dtostr prints them, integers as its snprintf of the same
// directive.
#include "pdf/cairo_format.h"

#include <cfloat>
#include <cstdarg>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tessaro::pdf {
namespace {

// cairo's _cairo_dtostr in the C locale: "%f" (six decimals) from 0.1 up; below, the number
// printed with 18 decimals tells how many zeros follow the point, and it is printed again with
// six more decimals than that unless that reaches 18; "%.3f" for limited precision. Then
// trailing zeros and point go.
std::string referenceNumber(double d, bool limitedPrecision) {
    char buffer[512];
    if (d == 0.0) d = 0.0;
    if (limitedPrecision) {
        std::snprintf(buffer, sizeof buffer, "%.*f", 3, d);
    } else if (std::fabs(d) >= 0.1) {
        std::snprintf(buffer, sizeof buffer, "%f", d);
    } else {
        std::snprintf(buffer, sizeof buffer, "%.18f", d);
        const char* p = buffer;
        if (*p == '+' || *p == '-') ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') ++p;
        int zeros = 0;
        while (*p++ == '0') ++zeros;
        const int decimals = zeros + 6;
        if (decimals < 18) std::snprintf(buffer, sizeof buffer, "%.*f", decimals, d);
    }
    std::string s = buffer;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

std::string number(double d, bool limitedPrecision) {
    char out[kCairoNumberMax];
    return std::string(out, formatCairoNumber(out, d, limitedPrecision));
}

// What one formatCairo call hands on, and in how many pieces.
struct Formatted {
    std::string text;
    int pieces = 0;
};

void collect(void* context, const char* data, std::size_t size) {
    auto* f = static_cast<Formatted*>(context);
    f->text.append(data, size);
    ++f->pieces;
}

Formatted formatted(const char* fmt, ...) {
    Formatted f;
    std::va_list ap;
    va_start(ap, fmt);
    formatCairo(collect, &f, fmt, ap);
    va_end(ap);
    return f;
}

std::string cairoText(const char* fmt, auto... args) { return formatted(fmt, args...).text; }

// snprintf into cairo's 512-byte buffer.
std::string libcText(const char* fmt, auto... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

TEST(CairoNumber, WritesWhatCairosSnprintfWritesForChosenValues) {
    const std::vector<double> values = {
        0.0, -0.0, 1.0, -1.0, 0.1, -0.1, std::nextafter(0.1, 0.0), std::nextafter(0.1, 1.0),
        0.09999999, 0.099999999999, 0.0999999999999999, 0.01, 0.001, 0.0123456789, 1e-5,
        1e-7, -1e-7, 1.5e-7, 1e-12, 1.234567891e-12, 1e-13, 9.9999999e-13, 1e-17, 1e-18,
        1e-20, -1e-20, 5e-324, -5e-324, 0.5, 1.5, 2.5, 0.125, 0.375, 0.0005, 0.0015, 0.0025,
        1e-4, -1e-4, 0.0004999, 0.00049999999, 65535.5, -65535.5, 65535.4999999, 0.1234565,
        0.1234575, 1.0000005, 1.0000015, 2.0000025, 123456.789, 595.276, 841.89, 612.0,
        792.0, -12.34, 1e6, 1e15, 1e16, 1.7976931348623157e308, -1.7976931348623157e308,
        2147483648.5, 4294967296.0, 9007199254740993.0, 0.3, 0.7, 1.0 / 3.0, 2.0 / 3.0,
        12.0 / 72.0, 0.05, 0.055, 0.0555555, 0.00000099999999, 0.0000009999995,
    };
    for (const double d : values) {
        for (const bool limited : {false, true}) {
            EXPECT_EQ(number(d, limited), referenceNumber(d, limited))
                << "value " << d << (limited ? " (%g)" : " (%f)");
        }
    }
}

TEST(CairoNumber, KnownTexts) {
    struct Case {
        double value;
        bool limited;
        const char* text;
    };
    const Case cases[] = {
        {0.0, false, "0"},          {-0.0, false, "0"},          {-0.0, true, "0"},
        {12.5, false, "12.5"},      {1.0, false, "1"},           {0.1, false, "0.1"},
        {1e-7, false, "0.0000001"}, {1e-20, false, "0"},         {-1e-20, false, "-0"},
        {-0.0001, true, "-0"},      {65535.5, true, "65535.5"},  {0.0005, true, "0.001"},
        {0.0625, true, "0.062"}, {0.1875, true, "0.188"},        {1.0 / 3.0, false, "0.333333"},
        {0.0123456789, false, "0.0123457"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(number(c.value, c.limited), c.text) << c.value;
    }
}

TEST(CairoNumber, NonFiniteValuesAsLibcWritesThem) {
    for (const double d : {HUGE_VAL, -HUGE_VAL, std::nan(""), -std::nan("")}) {
        for (const bool limited : {false, true}) {
            EXPECT_EQ(number(d, limited), referenceNumber(d, limited));
        }
    }
}

TEST(CairoNumber, MatchesCairoOverASweepOfMagnitudes) {
    std::mt19937_64 random(20260517);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-21, 17);
    std::uniform_int_distribution<long> ticks(-4000000, 4000000);
    for (int i = 0; i < 200000; ++i) {
        double d;
        switch (i % 4) {
            case 0:
            case 1: d = mantissa(random) * std::pow(10.0, exponent(random)); break;
            // Halves of the last decimal of "%g" and of "%f": the ties of their rounding.
            case 2: d = static_cast<double>(ticks(random)) / 2000.0; break;
            default: d = static_cast<double>(ticks(random)) / 2e6; break;
        }
        if (i % 3 == 0) d = -d;
        for (const bool limited : {false, true}) {
            ASSERT_EQ(number(d, limited), referenceNumber(d, limited))
                << "value " << d << (limited ? " (%g)" : " (%f)");
        }
    }
}

TEST(CairoFormat, IntegersAsSnprintfWritesThem) {
    const int ints[] = {0, 1, -1, 7, 42, -42, 255, 256, 4095, 65535, -65536, INT_MAX, INT_MIN};
    for (const char* fmt : {"%d", "%u", "%o", "%x", "%X", "%02x", "%04X", "%04x", "%03o", "%02d", "%5d", "%05d"}) {
        for (const int v : ints) {
            EXPECT_EQ(cairoText(fmt, v), libcText(fmt, v)) << fmt << " " << v;
        }
    }
    const long longs[] = {0, 5, -5, 1234567890L, -1234567890L, 9876543210L, LONG_MAX, LONG_MIN};
    for (const char* fmt : {"%ld", "%lu", "%lx", "%lX", "%lo", "%010ld", "%010lu", "%3ld"}) {
        for (const long v : longs) {
            EXPECT_EQ(cairoText(fmt, v), libcText(fmt, v)) << fmt << " " << v;
        }
    }
}

TEST(CairoFormat, WidthFromTheArgumentList) {
    // cairo writes glyph codes with "%0*x", the width being twice the code's size in bytes; a
    // negative width pads on the right and one past cairo's buffer is cut where snprintf cuts it.
    for (const int width : {0, 1, 2, 4, 8, -3, -12, 600, -600}) {
        for (const int v : {0, 0x41, 0xabc, 0x1234, -1}) {
            EXPECT_EQ(cairoText("%0*x", width, v), libcText("%0*x", width, v)) << width << " " << v;
            EXPECT_EQ(cairoText("<%*d>", width, v), "<" + libcText("%*d", width, v) + ">") << width << " " << v;
            EXPECT_EQ(cairoText("%0*lx", width, long{v}), libcText("%0*lx", width, long{v}));
        }
    }
    EXPECT_EQ(cairoText("%0*x", 900, 0x41).size(), 511u);
}

TEST(CairoFormat, StringsCharactersAndPercents) {
    struct Case {
        Formatted got;
        const char* text;
    };
    const Case cases[] = {
        {formatted("/F%d %f Tf", 3, 11.5), "/F3 11.5 Tf"},
        {formatted("%s %c%c%% %f %g\n", "Tj", 'a', '(', 1.5, 2.25), "Tj a(% 1.5 2.25\n"},
        {formatted("%c", 'q'), "q"},
        // A NUL character writes nothing.
        {formatted("%c", 0), ""},
        {formatted("(%c)", 0), "()"},
        {formatted("\\%c", 'b'), "\\b"},
        // Flags and widths change nothing but integers.
        {formatted("%5s|%08f|%3c|%5%|%03g", "ab", 1.25, 'x', 0.5), "ab|1.25|x|%|0.5"},
        {formatted("%s", ""), ""},
        {formatted(""), ""},
        {formatted("%%%c%c%c%c\n", 181, 237, 174, 251), "%\xb5\xed\xae\xfb\n"},
        // Directives cairo has no case for are written as they stand and take no argument.
        {formatted("%q %lf %ls %l% %d", 7), "%q %lf %ls %l% 7"},
        {formatted("%-3d|%.2f|%d", 9), "%-3d|%.2f|9"},
        {formatted("abc %0"), "abc %0"},
        {formatted("abc %"), "abc %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.text, c.text);
    }
}

TEST(CairoFormat, OnePieceForACallThatFitsTheBuffer) {
    const Formatted glyphs = formatted("<%04x> Tj %f %f Td [%s] %d %g", 0x1f, 12.5, -0.25, "glyph", 3, 1.0);
    EXPECT_EQ(glyphs.text, "<001f> Tj 12.5 -0.25 Td [glyph] 3 1");
    EXPECT_EQ(glyphs.pieces, 1);
    EXPECT_EQ(formatted("").pieces, 0);

    // Longer text still comes out whole and in order: strings past the buffer, and many
    // numbers near the largest.
    const std::string longString(5000, 'x');
    const Formatted text = formatted("[%s|%s|%d]", longString.c_str(), "short", 42);
    EXPECT_EQ(text.text, "[" + longString + "|short|42]");
    const Formatted numbers = formatted("%f %f %f %f", DBL_MAX, -DBL_MAX, 1e300, 0.5);
    EXPECT_EQ(numbers.text, referenceNumber(DBL_MAX, false) + " " + referenceNumber(-DBL_MAX, false) + " " +
                                referenceNumber(1e300, false) + " 0.5");
    EXPECT_GT(numbers.pieces, 1);
}

}  // namespace
}  // namespace tessaro::pdf
