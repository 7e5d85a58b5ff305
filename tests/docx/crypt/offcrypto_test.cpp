/*
 * Tests the way from a compound file to its decrypted package, and two helpers on that way.
 * DecryptOOXML finds the two streams, reads the version at the start of EncryptionInfo and hands
 * over to the agile, standard or RC4 decryptor. The tests tell these apart by their error
 * messages, then run complete containers through each scheme. applyDeclaredSize and utf16LE are
 * also called directly with edge values.
 */
#include "docx/crypt/offcrypto.h"

#include <gtest/gtest.h>

#include "crypt_fixture.h"
#include "docx/crypt/offcrypto_format.h"

namespace tessaro::docx {
namespace {

using namespace crypt_test;

// Both numbers are little-endian 16-bit values with the high byte fixed at 0, so version(4, 2) is
// 04 00 02 00 and arguments must stay below 256. The braces build the string from single
// characters, which keeps the zero bytes.
std::string version(std::uint16_t major, std::uint16_t minor) {
    return {static_cast<char>(major), 0, static_cast<char>(minor), 0};
}

TEST(DecryptOOXML, NeedsBothStreamsAndAVersion) {
    const std::string info = version(4, 4);
    // With both streams absent the message names EncryptionInfo, which shows that it is looked up
    // first. Stream names must match in case as well.
    struct Case {
        const char* what;
        std::string container, want;
    } cases[] = {
        {"no streams", test::writeCfb({}), "offcrypto: no EncryptionInfo stream"},
        {"package only", test::writeCfb({{"EncryptedPackage", "x"}}),
         "offcrypto: no EncryptionInfo stream"},
        {"info only", test::writeCfb({{"EncryptionInfo", info}}),
         "offcrypto: no EncryptedPackage stream"},
        {"lower-case name", test::writeCfb({{"encryptionInfo", info}, {"EncryptedPackage", "x"}}),
         "offcrypto: no EncryptionInfo stream"},
        {"three bytes of info", containerOf("\x04\x00\x04", "x"), "offcrypto: EncryptionInfo too small"},
        {"short container", std::string(100, 'x'), "cfb: too short for header"},
        {"not a compound file", std::string(600, 'x'), "cfb: bad signature"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { DecryptOOXML(c.container, "pw"); }), c.want) << c.what;
}

// Which decryptor a version goes to shows in the first message of each: a stream far too
// short for any of them.
TEST(DecryptOOXML, DispatchesOnTheVersionAndTheAesFlag) {
    // The flags overwrite the first four of the 16 zero bytes, at offset 4 right behind the
    // version. The info stays at 20 bytes, enough to choose a decryptor but too short for the
    // chosen one.
    auto withFlags = [](std::uint16_t major, std::uint16_t minor, std::uint32_t flags) {
        std::string s = version(major, minor) + std::string(16, '\0');
        put32(s, 4, flags);
        return s;
    };
    // For 3.2 and 4.2 the bit 0x20 decides: 0x24 goes to standard, 0x04 to RC4, and an info too
    // short for flags to standard. Versions 1.1 and 2.1 go to RC4 whatever the flags say. The
    // minor number alone is not enough, as 2.2 is refused.
    struct Case {
        std::string info, want;
    } cases[] = {
        {version(4, 4), kAgileUnsupported},
        {withFlags(4, 2, 0x24), "standard: EncryptionInfo too small"},
        {withFlags(3, 2, 0x24), "standard: EncryptionInfo too small"},
        {withFlags(4, 2, 0x04), "rc4: EncryptionInfo too small"},
        {withFlags(3, 2, 0x00), "rc4: EncryptionInfo too small"},
        {version(3, 2) + "\x24\x00", "standard: EncryptionInfo too small"},  // no room for flags
        {version(4, 2), "standard: EncryptionInfo too small"},
        {withFlags(1, 1, 0x24), "rc4: EncryptionInfo too small"},
        {withFlags(2, 1, 0), "rc4: EncryptionInfo too small"},
        {withFlags(2, 2, 0x24), "offcrypto: unsupported encryption version"},
        {withFlags(3, 3, 0x24), "offcrypto: unsupported encryption version"},
        {withFlags(4, 3, 0x24), "offcrypto: unsupported encryption version"},
        {withFlags(4, 1, 0x24), "offcrypto: unsupported encryption version"},
        {withFlags(5, 4, 0x24), "offcrypto: unsupported encryption version"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { DecryptOOXML(containerOf(c.info, std::string(16, '\0')), "pw"); }),
                  c.want)
            << static_cast<int>(c.info[0]) << "." << static_cast<int>(c.info[2]);
}

TEST(DecryptOOXML, EachSchemeDecryptsWithTheRightPasswordOnly) {
    const std::string plain = plainBytes(9000);
    test::AgileOptions agile;
    agile.spinCount = 1000;
    const test::EncryptedStreams schemes[] = {
        test::encryptRc4CryptoApi(plain, "pw"),
        test::encryptStandard(plain, "pw"),
        test::encryptAgile(plain, "pw", agile),
    };
    for (const auto& s : schemes) {
        // The major version sets the sector size, 512 bytes for 3 and 4,096 for 4, so the same
        // streams are laid out in two ways.
        for (int major : {3, 4}) {
            std::string container = test::encryptedContainer(s, major);
            EXPECT_EQ(DecryptOOXML(container, "pw"), plain);
            EXPECT_EQ(errorOf([&] { DecryptOOXML(container, "pW"); }), kWrongPassword);
            EXPECT_EQ(errorOf([&] { DecryptOOXML(container, ""); }), kWrongPassword);
        }
    }
}

TEST(DeclaredSize, CutsOnlyWhenWithinTheDecryptedData) {
    // A size of 0 keeps all 100 bytes rather than emptying the result, and so does one past the
    // end or a negative one.
    struct Case {
        std::int64_t declared;
        std::size_t want;
    } cases[] = {{0, 100}, {10, 10}, {100, 100}, {101, 100}, {-1, 100}, {INT64_MIN, 100}};
    for (const auto& c : cases) {
        std::string pkg(8, '\0');
        // Little-endian, lowest byte first. The cast to unsigned comes before the shift so that
        // negative sizes are written bit for bit: -1 becomes eight 0xFF bytes.
        for (int i = 0; i < 8; ++i)
            pkg[i] = static_cast<char>((static_cast<std::uint64_t>(c.declared) >> (8 * i)) & 0xFF);
        std::string decrypted(100, 'x');
        applyDeclaredSize(decrypted, pkg);
        EXPECT_EQ(decrypted.size(), c.want) << c.declared;
    }
    // Through a decryptor: the declared size is cut, not the decryption.
    const std::string plain = plainBytes(1000);
    auto s = test::encryptRc4CryptoApi(plain, "pw");
    // Writing the low four bytes is enough, because the high half of the declared size 1,000 is
    // already zero.
    put32(s.package, 0, 0);
    EXPECT_EQ(decrypt(s, "pw"), plain);
    put32(s.package, 0, 10);
    EXPECT_EQ(decrypt(s, "pw"), plain.substr(0, 10));
}

TEST(Utf16LE, EncodesThePasswordAsKeyDerivationsConsumeIt) {
    // Expected values that hold zero bytes need an explicit length, or the string would end at the
    // first one. The result has no terminating unit: an empty password gives no bytes. U+1D11E
    // less 0x10000 is 0xD11E, which splits into D834 and DD1E, each stored low byte first.
    struct Case {
        std::string in, want;
    } cases[] = {
        {"", ""},
        {"pw", std::string("p\0w\0", 4)},
        {"\xC3\xA9", std::string("\xE9\x00", 2)},                 // é
        {"\xE2\x82\xAC", std::string("\xAC\x20", 2)},             // €
        {"\xF0\x9D\x84\x9E", std::string("\x34\xD8\x1E\xDD", 4)},  // U+1D11E, a surrogate pair
        {"a\xFF", std::string("a\0\xFD\xFF", 4)},                  // a bad byte is U+FFFD
        {"\xC3", std::string("\xFD\xFF", 2)},                      // a cut sequence too
    };
    for (const auto& c : cases) EXPECT_EQ(utf16LE(c.in).view(), c.want) << c.in;
}

}  // namespace
}  // namespace tessaro::docx
