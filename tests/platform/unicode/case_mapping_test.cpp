#include "platform/unicode/case_mapping.h"

#include <gtest/gtest.h>

namespace tessaro::text {
namespace {

TEST(CaseMapping, LowerAndUpper) {
    struct Case {
        const char* in;
        const char* lower;
        const char* upper;
    };
    const Case cases[] = {
        {"Abc-Def 12", "abc-def 12", "ABC-DEF 12"},
        {"ÉCOLE straße", "école straße", "ÉCOLE STRASSE"},  // full mappings
        {"ΣΊΣΥΦΟΣ", "σίσυφος", "ΣΊΣΥΦΟΣ"},                  // final sigma
        {"", "", ""},
        {"a\xff"
         "b",
         "a\xEF\xBF\xBD"
         "b",
         "A\xEF\xBF\xBD"
         "B"},  // malformed: U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(lowerCase(c.in), c.lower);
        EXPECT_EQ(upperCase(c.in), c.upper);
    }
}

}  // namespace
}  // namespace tessaro::text
