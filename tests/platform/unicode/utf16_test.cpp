/*
 * Feeds raw UTF-16 bytes to decodeUtf16 and compares the UTF-8 it returns, for both byte orders,
 * malformed input and an output limit tried at its edge.
 */
#include "platform/unicode/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/error.h"

namespace tessaro::unicode {
namespace {

TEST(Utf16, DecodesEitherByteOrderToUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        ByteOrder order;
        std::string want;
    };
    // Rows with zero bytes give std::string an explicit length, because a bare literal would end
    // at its first zero.
    const Case cases[] = {
        {"ascii, little-endian", std::string("H\0i\0", 4), ByteOrder::LittleEndian, "Hi"},
        {"ascii, big-endian", std::string("\0H\0i", 4), ByteOrder::BigEndian, "Hi"},
        {"two- and three-byte UTF-8", std::string("\xE9\0\xAC\x20", 4), ByteOrder::LittleEndian,
         "\u00E9\u20AC"},
        {"a surrogate pair", std::string("\xD8\x3D\xDE\x00", 4), ByteOrder::BigEndian,
         "\U0001F600"},
        {"a high surrogate alone", std::string("\xD8\x3D\0x", 4), ByteOrder::BigEndian,
         "\uFFFDx"},
        {"an odd last byte", std::string("a\0b", 3), ByteOrder::LittleEndian, "a\uFFFD"},
        {"a byte-order mark is text", "\xFF\xFE", ByteOrder::LittleEndian, "\uFEFF"},
        {"empty", "", ByteOrder::BigEndian, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf16(c.bytes, c.order, 100), c.want) << c.name;
}

// The UTF-8 text is measured before it is made: three bytes per unit of this text.
TEST(Utf16, RefusesTextPastTheLimit) {
    // Each euro sign is one unit, 20AC, that becomes three UTF-8 bytes, so the pair needs exactly
    // 6: a limit of 6 passes and 5 throws.
    const std::string euros = std::string("\xAC\x20", 2) + std::string("\xAC\x20", 2);
    EXPECT_EQ(decodeUtf16(euros, ByteOrder::LittleEndian, 6), "\u20AC\u20AC");
    EXPECT_THROW(decodeUtf16(euros, ByteOrder::LittleEndian, 5), Error);
}

}  // namespace
}  // namespace tessaro::unicode
