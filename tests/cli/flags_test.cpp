// The flag syntax and the reading of flag values.
#include "cli/flags.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaro::cli {
namespace {

// Tables of argument lists and value texts are run through the flag parser and compared with the
// wanted results. One flag of each kind is bound to a field of this struct, so parsing writes
// straight into it and the tests read the outcome from the fields. The field values at the time of
// binding are the defaults, which is why a fresh struct is made for each argument list. The later
// tests leave the flag set out and call the converters for integers, floats and booleans directly.
struct Bound {
    std::string s = "dflt";
    bool b = false;
    std::int64_t i = 1;
    double f = 11;
};

// The returned set writes through the addresses taken here, so v must outlive it and stay in
// place. A test that wants other defaults changes v before calling.
FlagSet declare(Bound& v) {
    FlagSet flags;
    flags.addString("s", &v.s, "a string");
    flags.addBool("b", &v.b, "a boolean");
    flags.addInt("i", &v.i, "an integer");
    flags.addFloat("f", &v.f, "a float");
    return flags;
}

TEST(FlagSyntax, FormsOfAFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string s;
        bool b;
        std::int64_t i;
        std::vector<std::string> rest;
    };
    // Parsing ends at the first argument that is not a flag, and that argument and everything
    // after it go to rest: "x" before "-b" leaves b false. A lone "-" counts as such an argument
    // and is kept, while "--" ends the flags and is dropped. With "-s=a=b" the split is at the
    // first equals sign, so the value is "a=b".
    const Case cases[] = {
        {{"-s", "x"}, "x", false, 1, {}},
        {{"-s=x"}, "x", false, 1, {}},
        {{"--s=x"}, "x", false, 1, {}},
        {{"--s", "x"}, "x", false, 1, {}},
        {{"-s", "-"}, "-", false, 1, {}},         // a value may look like a flag
        {{"-s", "-b"}, "-b", false, 1, {}},
        {{"-s="}, "", false, 1, {}},
        {{"-s=a=b"}, "a=b", false, 1, {}},
        {{"-s", "x", "-s", "y"}, "y", false, 1, {}},  // the last one counts
        {{"-b"}, "dflt", true, 1, {}},
        {{"-b", "-b=false"}, "dflt", false, 1, {}},
        {{"-b", "false"}, "dflt", true, 1, {"false"}},  // a boolean takes no separate value
        {{"-b=T", "-i", "-7"}, "dflt", true, -7, {}},
        {{"x", "-b"}, "dflt", false, 1, {"x", "-b"}},
        {{"-", "-b"}, "dflt", false, 1, {"-", "-b"}},
        {{"--", "-b"}, "dflt", false, 1, {"-b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        Bound v;
        FlagSet flags = declare(v);
        FlagSet::Result r = flags.parse(c.args);
        ASSERT_EQ(r.outcome, FlagSet::Outcome::Ok) << r.message;
        EXPECT_EQ(v.s, c.s);
        EXPECT_EQ(v.b, c.b);
        EXPECT_EQ(v.i, c.i);
        EXPECT_EQ(r.rest, c.rest);
    }
}

TEST(FlagSyntax, DefaultsAreListedUnlessZero) {
    Bound v;
    // An empty string, false and 0 are zero values and get no "(default ...)" note. The listing is
    // sorted by flag name, not by the order of declaration, and a boolean shows no type word and
    // stays on one line.
    v.s = "";
    EXPECT_EQ(declare(v).defaults(),
              "  -b\ta boolean\n"
              "  -f float\n    \ta float (default 11)\n"
              "  -i int\n    \tan integer (default 1)\n"
              "  -s string\n    \ta string\n");
    // Now the opposite fields are zero, so between the two listings each kind appears with and
    // without its note. Only the string default is quoted.
    Bound w;
    w.b = true;
    w.i = 0;
    w.f = 0.25;
    EXPECT_EQ(declare(w).defaults(),
              "  -b\ta boolean (default true)\n"
              "  -f float\n    \ta float (default 0.25)\n"
              "  -i int\n    \tan integer\n"
              "  -s string\n    \ta string (default \"dflt\")\n");
}

TEST(FlagValues, Integers) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
        const char* reason;
    };
    // A leading 0 means octal, so "017" is 1*8+7 = 15 and "08" fails because 8 is no octal digit.
    // An underscore must stand between digits or right after a base prefix. The smallest value is
    // accepted although its magnitude is one above INT64_MAX, and a well-formed number beyond the
    // range has its own reason.
    const Case cases[] = {
        {"0", true, 0, ""},
        {"42", true, 42, ""},
        {"+42", true, 42, ""},
        {"-42", true, -42, ""},
        {"0x1F", true, 31, ""},
        {"0o17", true, 15, ""},
        {"017", true, 15, ""},
        {"0b101", true, 5, ""},
        {"1_000", true, 1000, ""},
        {"0x_ff", true, 255, ""},
        {"9223372036854775807", true, INT64_MAX, ""},
        {"-9223372036854775808", true, INT64_MIN, ""},
        {"9223372036854775808", false, 0, "value out of range"},
        {"", false, 0, "parse error"},
        {"-", false, 0, "parse error"},
        {"08", false, 0, "parse error"},
        {"0x", false, 0, "parse error"},
        {"1.5", false, 0, "parse error"},
        {" 1", false, 0, "parse error"},
        {"_1", false, 0, "parse error"},
        {"1__0", false, 0, "parse error"},
        {"1_", false, 0, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t v = 0;
        std::string reason;
        ASSERT_EQ(parseInt(c.text, v, reason), c.ok);
        // The value is compared only on success and the reason only on failure; the other column
        // of a row is filler.
        if (c.ok)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_EQ(reason, c.reason);
    }
}

TEST(FlagValues, FloatsAndBooleans) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        const char* reason;
    };
    // Hexadecimal needs a binary exponent: "0x1p-2" is 1 * 2^-2 = 0.25, while "0x1" is refused.
    // Too small a number quietly becomes 0, but too large a one is an error.
    const Case cases[] = {
        {"11", true, 11, ""},
        {"9.5", true, 9.5, ""},
        {".5", true, 0.5, ""},
        {"5.", true, 5, ""},
        {"-1e2", true, -100, ""},
        {"+2E-1", true, 0.2, ""},
        {"0x1p-2", true, 0.25, ""},
        {"1_0.5", true, 10.5, ""},
        {"1e-400", true, 0, ""},
        {"Inf", true, HUGE_VAL, ""},
        {"-infinity", true, -HUGE_VAL, ""},
        {"1e400", false, 0, "value out of range"},
        {"abc", false, 0, "parse error"},
        {"", false, 0, "parse error"},
        {".", false, 0, "parse error"},
        {"1e", false, 0, "parse error"},
        {" 1", false, 0, "parse error"},
        {"1,5", false, 0, "parse error"},
        {"0x1", false, 0, "parse error"},
        {"+nan", false, 0, "parse error"},
        {"nan(1)", false, 0, "parse error"},
        {"infin", false, 0, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = 0;
        std::string reason;
        ASSERT_EQ(parseFloat(c.text, v, reason), c.ok);
        if (c.ok)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_EQ(reason, c.reason);
    }
    // NaN is unequal even to itself, so it cannot be a row of the table above.
    double nan = 0;
    std::string reason;
    ASSERT_TRUE(parseFloat("NaN", nan, reason));
    EXPECT_TRUE(std::isnan(nan));

    // The variable starts at the opposite of the wanted value, so a parser that reports success
    // without storing anything would fail here.
    for (const char* t : {"1", "t", "T", "TRUE", "true", "True"}) {
        bool b = false;
        EXPECT_TRUE(parseBool(t, b) && b) << t;
    }
    for (const char* t : {"0", "f", "F", "FALSE", "false", "False"}) {
        bool b = true;
        EXPECT_TRUE(parseBool(t, b) && !b) << t;
    }
    // Only the listed spellings count, so mixed case such as "tRUE" is refused.
    for (const char* t : {"", "yes", "on", "tRUE", "2"}) {
        bool b = false;
        EXPECT_FALSE(parseBool(t, b)) << t;
    }
}

}  // namespace
}  // namespace tessaro::cli
