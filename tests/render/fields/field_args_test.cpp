// Reading field instructions: code and argument, token splitting, switch arguments, and the
// HYPERLINK and SET instructions.
#include "render/fields/field_args.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaro::render {
namespace {

TEST(FieldArgs, CodeAndFirstArgument) {
    struct Case {
        const char* instr;
        const char* code;
        const char* arg;
    };
    // The code comes back upper-cased, so " page " gives PAGE. The argument is the first later
    // word that does not begin with a backslash, its quotes removed; "EQ \f(1,2)" has no such word
    // and gives an empty string.
    const Case cases[] = {
        {" page \\* MERGEFORMAT ", "PAGE", "MERGEFORMAT"},  // a switch's value is a word too
        {"SEQ Figure \\* ARABIC", "SEQ", "Figure"},
        {"REF  \"\" \"_Ref1\" \\h", "REF", "_Ref1"},           // empty quoted words are passed over
        {"MERGEFIELD \"First Name\"", "MERGEFIELD", "First"},  // one word only
        {"EQ \\f(1,2)", "EQ", ""},
        {"\u3000PAGEREF\u00a0bm", "PAGEREF", "bm"},  // Unicode white space
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        const auto got = fieldCodeAndArgs(c.instr);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.arg, c.arg);
    }
}

TEST(FieldArgs, Tokenizers) {
    using V = std::vector<std::string>;
    // Quotes stay on the token here, and tabs and line breaks separate as spaces do.
    EXPECT_EQ(splitFieldArgs("a \"b c\"\td\r\ne"), (V{"a", "\"b c\"", "d", "e"}));
    // This splitter strips the quotes, drops the empty pair and leaves a line break inside a
    // token, so the two are not interchangeable.
    EXPECT_EQ(tokenizeFieldArgs("a \"b c\"  \"\" d\ne"), (V{"a", "b c", "d\ne"}));
    // The switch must match a whole word: \hx does not count as \h.
    EXPECT_TRUE(hasSwitchWord("REF x \\h", "\\h"));
    EXPECT_FALSE(hasSwitchWord("REF x \\hx", "\\h"));
}

TEST(FieldArgs, SwitchArguments) {
    struct Case {
        const char* instr;
        const char* sw;
        // Where an unquoted argument stops: spaceOrBackslash cuts "Dear\f" to "Dear", while
        // spaceBackslash keeps single spaces, so "dd MMMM yyyy" survives up to " \*".
        switchArgEnd end;
        const char* want;
    };
    // A quoted argument keeps its trailing space, an unclosed one runs to the end, and an absent
    // switch gives an empty string.
    const Case cases[] = {
        {"MERGEFIELD x \\b \"Dear \" \\f \"!\"", "\\b", switchArgEnd::spaceOrBackslash, "Dear "},
        {"MERGEFIELD x \\b Dear\\f !", "\\b", switchArgEnd::spaceOrBackslash, "Dear"},
        {"MERGEFIELD x \\f \"open", "\\f", switchArgEnd::spaceOrBackslash, "open"},
        {"DATE \\@ dd MMMM yyyy \\* MERGEFORMAT", "\\@", switchArgEnd::spaceBackslash,
         "dd MMMM yyyy"},
        {"DATE", "\\@", switchArgEnd::spaceBackslash, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(readSwitchArgument(c.instr, c.sw, c.end), c.want);
    }
}

TEST(FieldArgs, HyperlinkInstruction) {
    auto h = hyperlinkFieldInstr(R"( HYPERLINK \l "_Toc12" \o "Go there" )");
    EXPECT_EQ(h.target, "_Toc12");
    EXPECT_TRUE(h.isAnchor);
    EXPECT_EQ(h.tooltip, "Go there");
    // The value of \t must not be taken for the target, nor may the empty pair; of the remaining
    // quoted texts the first wins.
    h = hyperlinkFieldInstr(R"(HYPERLINK "" \t "_blank" "https://example.com" "second")");
    EXPECT_EQ(h.target, "https://example.com");
    EXPECT_FALSE(h.isAnchor);
}

TEST(FieldArgs, SetInstruction) {
    struct Case {
        const char* instr;
        const char* name;
        const char* value;
    };
    // The code matches in any letter case. An unclosed quote stays in the value, unlike in
    // readSwitchArgument, and another code leaves both name and value empty.
    const Case cases[] = {
        {"SET total 42", "total", "42"},
        {" set Greeting \"Hello there\" ", "Greeting", "Hello there"},
        {"SET x \"unclosed", "x", "\"unclosed"},
        {"SET x", "x", ""},
        {"REF x 1", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.instr);
        const auto got = setFieldInstr(c.instr);
        EXPECT_EQ(got.name, c.name);
        EXPECT_EQ(got.value, c.value);
    }
}

}  // namespace
}  // namespace tessaro::render
