/*
 * Pins down the text helpers with tables of input and expected output: decoding, encoding and
 * repairing UTF-8, converting UTF-16LE bytes, and parsing hex. The conversions share one policy:
 * what cannot be decoded or encoded becomes U+FFFD, the bytes EF BF BD. The hex parsers instead
 * report bad input in their return value, as nullopt or -1.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/base/strings.h"
#include "platform/base/utf8.h"

namespace tessaro::text {
namespace {

// Malformed input consumes a single byte, so a caller resumes at the very next one and loses no
// valid character behind it: in E2 'a' AC the 'a' is still decoded on its own.
TEST(DecodeUtf8At, WellFormedSequencesAndEveryMalformedByteAlone) {
    struct Case {
        const char* name;
        std::string bytes;
        char32_t c;
        // Tells a real U+FFFD, 3 bytes long, from a replacement for a bad byte, which has length
        // 1; the character is the same in both.
        std::size_t len;
    };
    const Case cases[] = {
        {"ascii", "a", U'a', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "\xE2\x82\xAC", U'\u20AC', 3},
        {"four bytes", "\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"U+FFFD itself", "\xEF\xBF\xBD", kReplacementChar, 3},
        {"stray continuation", "\x80", kReplacementChar, 1},
        {"overlong", "\xC0\xAF", kReplacementChar, 1},
        {"overlong three bytes", "\xE0\x80\xAF", kReplacementChar, 1},
        {"surrogate", "\xED\xA0\x80", kReplacementChar, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kReplacementChar, 1},
        {"lead byte F8", "\xF8\x88\x80\x80\x80", kReplacementChar, 1},
        {"truncated", "\xE2\x82", kReplacementChar, 1},
        {"continuation missing", "\xE2" "a" "\xAC", kReplacementChar, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ch, len] = decodeUtf8At(c.bytes, 0);
        EXPECT_EQ(static_cast<std::uint32_t>(ch), static_cast<std::uint32_t>(c.c));
        EXPECT_EQ(len, c.len);
    }
}

TEST(AppendUtf8, EncodesScalarValuesAndReplacesTheRest) {
    struct Case {
        char32_t c;
        std::string bytes;
    };
    // 0x7FF, 0xFFFF and 0x10FFFF are the last values of the two-, three- and four-byte forms.
    // 0xD800 is a surrogate and 0x110000 is one past the last code point, so neither is a scalar
    // value.
    const Case cases[] = {
        {U'a', "a"},
        {0x7FF, "\xDF\xBF"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        std::string out;
        appendUtf8(out, c.c);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<std::uint32_t>(c.c);
    }
}

// One U+FFFD is written per bad byte, not per bad sequence, in step with decodeUtf8At.
TEST(ToValidUtf8, ReplacesEachMalformedByteAndKeepsTheRest) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, want;
    } cases[] = {
        {"", ""},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // well-formed stays
        {"caf\xE9", "caf" + fffd},                                      // Latin-1 byte
        {"\xE2\x82", fffd + fffd},                                      // cut-off sequence
        {"a\xC0\xAF" "b", "a" + fffd + fffd + "b"},                     // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},                           // surrogate
        {fffd, fffd},                                                   // a real U+FFFD
    };
    for (const auto& c : cases) EXPECT_EQ(toValidUtf8(c.in), c.want) << c.in;
}

// Units are read low byte first: 3D D8 00 DE is D83D DE00, giving 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600. A high surrogate without its partner is replaced alone and the following unit is still
// read, so the A survives.
TEST(AppendUtf16Le, CombinesSurrogatePairsAndReplacesLoneOnes) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, want;
    } cases[] = {
        {std::string("H\0i\0", 4), "Hi"},
        {std::string("\xE9\0\xAC\x20", 4), "\xC3\xA9\xE2\x82\xAC"},           // é €
        {std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},              // U+1F600
        {std::string("\x3D\xD8" "A\0", 4), fffd + "A"},                        // high alone
        {std::string("\x00\xDE\x3D\xD8", 4), fffd + fffd},                     // low, then high
        {std::string("A\0B", 3), "A"},                                         // odd byte left
    };
    for (const auto& c : cases) {
        // Starts non-empty to prove that earlier content is kept.
        std::string out = ">";
        appendUtf16Le(out, c.in);
        EXPECT_EQ(out, ">" + c.want);
    }
}

// FFFFFFFF is the largest 32-bit value; 100000000 overflows and is refused rather than wrapped.
TEST(ParseHexNumber, WholeTextOnly) {
    struct Case {
        std::string_view text;
        std::optional<std::uint32_t> value;
    };
    const Case cases[] = {
        {"0", 0u},           {"fF", 0xFFu},          {"F0B7", 0xF0B7u},
        {"FFFFFFFF", 0xFFFFFFFFu},                   {"100000000", std::nullopt},
        {"", std::nullopt},  {"0x1", std::nullopt},  {" 1", std::nullopt},
        {"1g", std::nullopt}, {"-1", std::nullopt},  {"+1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseHexNumber(c.text), c.value) << c.text;
}

TEST(HexDigit, DigitsInEitherCase) {
    EXPECT_EQ(hexDigit('0'), 0);
    EXPECT_EQ(hexDigit('9'), 9);
    EXPECT_EQ(hexDigit('a'), 10);
    EXPECT_EQ(hexDigit('F'), 15);
    EXPECT_EQ(hexDigit('g'), -1);
    EXPECT_EQ(hexDigit('#'), -1);
}

}  // namespace
}  // namespace tessaro::text
