/*
 * Checks RC4 CryptoAPI decryption from the key upwards. The key of a block is first derived from
 * the password hash and compared by length and content; then packages made by the fixture's
 * encryptor are decrypted whole, and one block is also decrypted by hand with the same derivation
 * functions, which ties the block numbers to the data. Last, a good stream is damaged field by
 * field, and the exact error text tells which check fired, so the order of the checks is pinned
 * too.
 */
#include "docx/crypt/rc4_cryptoapi.h"

#include <gtest/gtest.h>

#include "crypt_fixture.h"
#include "docx/crypt/offcrypto_format.h"
#include "platform/crypto/rc4.h"

namespace tessaro::docx {
namespace {

using namespace crypt_test;

TEST(DeriveRC4BlockKey, CutsThePerBlockHashToTheKeySize) {
    const crypto::SecretBytes h0 = deriveRC4Key("pw", std::string(16, 's'));
    ASSERT_EQ(h0.size(), 20u);
    // A request for 20 bytes returns the hash uncut, so it serves as the reference for the other
    // lengths.
    const crypto::SecretBytes full = deriveRC4BlockKey(h0.view(), 0, 20);
    struct Case {
        // A 5-byte key is widened to 16 bytes, 5 from the hash and 11 zero, while 7 bytes stay 7.
        // A request for 32 gets the 20 bytes that the hash has.
        std::size_t keyBytes, size, hashBytes;  // key length, of which taken from the hash
    } cases[] = {{5, 16, 5}, {7, 7, 7}, {16, 16, 16}, {20, 20, 20}, {32, 20, 20}, {0, 0, 0}};
    for (const auto& c : cases) {
        crypto::SecretBytes key = deriveRC4BlockKey(h0.view(), 0, c.keyBytes);
        ASSERT_EQ(key.size(), c.size) << c.keyBytes;
        EXPECT_EQ(key.view().substr(0, c.hashBytes), full.view().substr(0, c.hashBytes));
        EXPECT_EQ(key.view().substr(c.hashBytes), std::string(c.size - c.hashBytes, '\0'));
    }
    // The block number goes into the hash, so two blocks must not end up with the same key.
    EXPECT_NE(deriveRC4BlockKey(h0.view(), 1, 16).view(), deriveRC4BlockKey(h0.view(), 0, 16).view());
}

TEST(DecryptRC4CryptoAPI, DecryptsEveryKeySizeInBlocksOf512Bytes) {
    struct Case {
        std::uint32_t keyBits;
        bool zero;
        std::size_t plainSize;
    } cases[] = {
        {40, true, 1000},   // KeySize 0 means 40 bits
        {40, false, 1000},  // a 512-byte block with key 0, a 488-byte block with key 1
        {56, false, 512},
        {128, false, 4097},
        {128, false, 0},
    };
    for (const auto& c : cases) {
        // 4097 bytes fill eight blocks and put one byte in a ninth; 512 ends exactly on a block
        // edge, and 0 has no block at all.
        const std::string plain = plainBytes(c.plainSize);
        auto s = test::encryptRc4CryptoApi(plain, "pw", {c.keyBits, c.zero});
        EXPECT_EQ(decryptRC4CryptoAPI(s.info, s.package, "pw"), plain) << c.keyBits;
    }
    // Block 1 on its own: a fresh keystream from its own key.
    const std::string plain = plainBytes(1000);
    auto s = test::encryptRc4CryptoApi(plain, "pw", {40});
    // Steps over the 8-byte size prefix and the 512 bytes of block 0.
    std::string block1 = s.package.substr(8 + 512);
    // The salt lies behind the 12 fixed bytes, the header and the 4-byte salt size. The last
    // argument is the key length in bytes: 40 bits are 5.
    crypto::SecretBytes key =
        deriveRC4BlockKey(deriveRC4Key("pw", s.info.substr(12 + readU32(s.info, 8) + 4, 16)).view(), 1, 5);
    // Input and output are the same buffer: the bytes are decrypted in place.
    crypto::Rc4(key.view()).apply(reinterpret_cast<unsigned char*>(block1.data()), block1.size(),
                                  reinterpret_cast<unsigned char*>(block1.data()));
    EXPECT_EQ(block1, plain.substr(512));
}

TEST(DecryptRC4CryptoAPI, ChecksTheLayoutThenThePasswordThenThePackage) {
    const std::string plain = plainBytes(100);
    const auto good = test::encryptRc4CryptoApi(plain, "pw");
    // The verifier starts at 12 + h, so its salt size is patched there and its hash size at 48 +
    // h, after 4 + 16 + 16 bytes.
    const std::uint32_t h = readU32(good.info, 8);
    auto info = [&](auto&& patch) {
        std::string s = good.info;
        patch(s);
        return s;
    };
    struct Case {
        const char* what;
        // The row with the wrong password also cuts the package to 3 bytes: the password error has
        // to win over the size error.
        std::string info, package, password, want;
    } cases[] = {
        {"43 bytes", good.info.substr(0, 43), good.package, "pw", "rc4: EncryptionInfo too small"},
        {"header beyond the stream", info([](std::string& s) { put32(s, 8, 0xFFFFFFF0); }),
         good.package, "pw", "rc4: header overflows"},
        {"header of 16 bytes", info([](std::string& s) { put32(s, 8, 16); }), good.package, "pw",
         "rc4: header too small for its key size"},
        {"no room for the verifier", good.info.substr(0, 12 + h + 55), good.package, "pw",
         "rc4: verifier overflows"},
        {"salt of 20", info([&](std::string& s) { put32(s, 12 + h, 20); }), good.package, "pw",
         "rc4: unexpected salt size"},
        {"verifier hash beyond the stream", info([&](std::string& s) { put32(s, 48 + h, 21); }),
         good.package, "pw", "rc4: verifier hash overflows"},
        {"verifier hash of 16", info([&](std::string& s) { put32(s, 48 + h, 16); }), good.package,
         "pw", "rc4: verifier hash too small"},
        {"key of 7 bits", info([](std::string& s) { put32(s, 28, 7); }), good.package, "pw",
         "rc4: invalid key size 0"},
        {"wrong password", good.info, good.package.substr(0, 3), "PW", kWrongPassword},
        {"package of 7 bytes", good.info, good.package.substr(0, 7), "pw", "rc4: package too small"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { decryptRC4CryptoAPI(c.info, c.package, c.password); }), c.want)
            << c.what;
    // The size prefix alone is accepted as a package: without cipher text the result is empty, not
    // an error.
    EXPECT_EQ(decryptRC4CryptoAPI(good.info, good.package.substr(0, 8), "pw"), "");
}

}  // namespace
}  // namespace tessaro::docx
