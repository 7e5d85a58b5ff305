// The general format switch ("\*") and the STYLEREF text switches.
#include "render/fields/general_switch.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaro::render {
namespace {

TEST(GeneralSwitch, Formats) {
    struct Case {
        const char* value;
        const char* instr;
        const char* want;
    };
    // Some rows worked out: 255 is 15 * 16 + 15, so "FF", with a minus sign put in front; 28 is 26
    // + 2, so "ab"; 112 ends in 12 and takes "th", while 22 takes "nd". FirstCap skips the digits
    // to reach the first letter and lowers the rest, and Caps leaves "(brown)" alone because the
    // word starts with a bracket. The case of the names roman and alphabetic picks the case of the
    // result.
    const Case cases[] = {
        {"hello wörld", "REF x \\* Upper", "HELLO WÖRLD"},
        {"Hello World", "REF x \\* Lower", "hello world"},
        {"the QUICK (brown) fox", "REF x \\* Caps", "The Quick (brown) Fox"},
        {"12 apples AND PEARS", "REF x \\* FirstCap", "12 Apples and pears"},
        {"255", "SEQ x \\* Hex", "FF"},
        {"-255", "SEQ x \\* Hex", "-FF"},
        {"14", "SEQ x \\* roman", "xiv"},
        {"14", "SEQ x \\* Upper \\* Roman", "XIV"},  // each name applies in turn
        {"0", "SEQ x \\* roman", "0"},
        {"no number", "SEQ x \\* Roman", "no number"},
        {"007", "SEQ x \\* Arabic", "7"},
        {"7", "SEQ x \\* ArabicDash", "- 7 -"},
        {"28", "SEQ x \\* alphabetic", "ab"},
        {"28", "SEQ x \\* ALPHABETIC", "AB"},
        {"0", "SEQ x \\* CardText", "Zero"},
        {"123", "SEQ x \\* CardText", "One Hundred Twenty-Three"},
        {"1005", "SEQ x \\* CardText", "One Thousand Five"},
        {"1000000", "SEQ x \\* CardText", "1000000"},
        {"-15", "SEQ x \\* CardText", "Negative Fifteen"},
        {"12", "SEQ x \\* DollarText", "Twelve and 00/100"},
        {"21", "SEQ x \\* OrdText", "Twenty-First"},
        {"101", "SEQ x \\* OrdText", "One Hundred Oneth"},
        {"2000", "SEQ x \\* OrdText", "Two Thousandth"},
        {"112", "SEQ x \\* Ordinal", "112th"},
        {"22", "SEQ x \\* Ordinal", "22nd"},
        {"No. 42", "SEQ x \\* dbchar", "No. ４２"},
        {"3 pages", "SEQ x \\* CardText", "Three"},  // the leading number only
        {"abc", "SEQ x \\* upper", "abc"},           // names are exact: no such format
        {"abc", "SEQ x \\* MERGEFORMAT \\* CHARFORMAT", "abc"},
        {"abc", "SEQ x \\* \"Upper\"", "ABC"},
        {"abc", "SEQ x", "abc"},
        {"", "SEQ x \\* Upper", ""},
        // A number beyond 64 bits is no number: it stays as written, never wrapped.
        {"100000000000000000000", "SEQ x \\* CardText", "100000000000000000000"},
        {"100000000000000000000", "SEQ x \\* Roman", "100000000000000000000"},
    };
    for (const auto& c : cases) {
        // Several rows share an instruction, so the trace names the value as well. The std::string
        // is needed because two character pointers cannot be added.
        SCOPED_TRACE(std::string(c.value) + " " + c.instr);
        EXPECT_EQ(applyGeneralFormatSwitch(c.value, c.instr), c.want);
    }
}

TEST(GeneralSwitch, ParseIntFlexible) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> want;
    };
    // Spaces around the number and a plus sign are accepted, and a letter ends the number: "+7x"
    // gives 7. A digit of another script does not end it but voids it, so "12" followed by one
    // gives no value rather than 12. The smallest value has a magnitude one above the largest, so
    // it cannot be read as a positive 64-bit number and negated afterwards.
    const Case cases[] = {
        {" 42 ", 42},
        {"+7x", 7},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt},
        {"12\u0663", std::nullopt},  // an Arabic-Indic digit in the run
        {"\uFF11\uFF12", std::nullopt},
        {"x12", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // An empty optional equals only another empty one, so a failed parse cannot pass for the
        // number 0.
        EXPECT_EQ(parseIntFlexible(c.text), c.want);
    }
}

TEST(GeneralSwitch, StyleRefSwitches) {
    struct Case {
        const char* text;
        const char* instr;
        const char* want;
    };
    // With "\t" the leading number goes together with its closing point and the white space around
    // it: "  3.\tResults " becomes "Results". With "\n" the word holding the number is what
    // remains, including its colon, and without a switch the text is unchanged.
    const Case cases[] = {
        {"2.1 Scope", "STYLEREF Heading2 \\t", "Scope"},
        {"  3.\tResults ", "STYLEREF Heading2 \\t", "Results"},
        {"42", "STYLEREF Heading2 \\t", "42"},  // only a number: kept
        {".5 Odd", "STYLEREF Heading2 \\t", ".5 Odd"},  // a point only after a digit
        {"Chapter 2.1: Scope", "STYLEREF Heading2 \\n", "2.1:"},
        {"2.1 Scope", "STYLEREF Heading2", "2.1 Scope"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(applyStyleRefSwitches(c.text, c.instr), c.want);
    }
}

}  // namespace
}  // namespace tessaro::render
