#include "platform/base/base64.h"

#include <gtest/gtest.h>

namespace tessaro::text {
namespace {

TEST(DecodeBase64, IsLenientAboutWhatItSkipsAndCountsEveryPaddingSign) {
    const std::string line = "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcmsu";  // "Many hands make light work."
    struct Case {
        std::string in, want;
    } cases[] = {
        {"QQ==", "A"},
        {"QUI=", "AB"},
        {"QQ", ""},
        {"", ""},
        {"QQ==\r\nQQ==", std::string("A\0", 2)},  // 41 00 00 41 00 00, four "=" remove four
        {line.substr(0, 12) + "\r\n" + line.substr(12, 12) + "\n " + line.substr(24),
         "Many hands make light work."},
        {"Q!Q@=#=", "A"},  // characters outside the alphabet are skipped
        {"\xC5\x91QQ=", "A\x04"},  // U+0151 counts as "Q" by its low byte, "=" trims one
    };
    for (const auto& c : cases) EXPECT_EQ(decodeBase64(c.in), c.want) << c.in;
}

}  // namespace
}  // namespace tessaro::text
