/*
 * Checks the AES based standard encryption: how the key is put together from two digests, that
 * packages decrypt for the three AES key sizes, and which error a damaged stream gives. The
 * fixture encrypts, decryptStandard decrypts, and the error cases patch copies of one good stream.
 * Their exact messages fix the order of checks: layout, then password, then package.
 */
#include "docx/crypt/standard.h"

#include <gtest/gtest.h>

#include "crypt_fixture.h"
#include "docx/crypt/offcrypto_format.h"

namespace tessaro::docx {
namespace {

using namespace crypt_test;

TEST(DeriveStandardKey, TakesTheKeyFromTheTwoDerivedDigests) {
    const std::string salt(16, 's');
    // 40 bytes are both 20-byte digests in full. A 24-byte key is therefore X1 and 4 bytes of X2,
    // and a 32-byte key X1 and 12.
    const crypto::SecretBytes all = deriveStandardKey("pw", salt, 40);
    ASSERT_EQ(all.size(), 40u);
    for (std::size_t n : {16u, 24u, 32u}) {  // X1 whole from 20 bytes on, then X2's start
        crypto::SecretBytes key = deriveStandardKey("pw", salt, n);
        EXPECT_EQ(key.view(), all.view().substr(0, n));
    }
    // A longer request is cut to the 40 bytes there are, so the result can be shorter than asked
    // for.
    EXPECT_EQ(deriveStandardKey("pw", salt, 64).size(), 40u);
    EXPECT_NE(deriveStandardKey("pW", salt, 16).view(), all.view().substr(0, 16));
}

TEST(DecryptStandard, DecryptsAes128To256) {
    // 5000 bytes are 312 AES blocks and 8 bytes over, so the result must also end inside the last
    // block.
    const std::string plain = plainBytes(5000);
    struct Case {
        std::uint32_t keyBits;
        bool zero;
    } cases[] = {{128, true}, {128, false}, {192, false}, {256, false}};
    for (const auto& c : cases) {
        auto s = test::encryptStandard(plain, "Password1234_", {c.keyBits, c.zero});
        EXPECT_EQ(decryptStandard(s.info, s.package, "Password1234_"), plain) << c.keyBits;
    }
}

TEST(DecryptStandard, ChecksTheLayoutThenThePasswordThenThePackage) {
    const std::string plain = plainBytes(32);
    const auto good = test::encryptStandard(plain, "pw");
    // The header starts at 12 and its key size takes bytes 28 to 31; a header of 19 bytes ends at
    // 30 and cuts the last of them.
    const std::uint32_t h = readU32(good.info, 8);
    auto info = [&](auto&& patch) {
        std::string s = good.info;
        patch(s);
        return s;
    };
    struct Case {
        const char* what;
        // A key size of 320 bits passes the layout checks and is refused by the cipher as 40
        // bytes. Both rows with a 15-byte package differ only in the password, which shows that it
        // is checked first.
        std::string info, package, password, want;
    } cases[] = {
        {"43 bytes", good.info.substr(0, 43), good.package, "pw", "standard: EncryptionInfo too small"},
        {"header beyond the stream", info([](std::string& s) { put32(s, 8, 0xFFFFFFFF); }),
         good.package, "pw", "standard: header overflows EncryptionInfo"},
        {"header of 19 bytes", info([](std::string& s) { put32(s, 8, 19); }), good.package, "pw",
         "standard: header too small for its key size"},
        {"verifier hash cut", good.info.substr(0, 12 + h + 71), good.package, "pw",
         "standard: verifier overflows"},
        {"salt of 8", info([&](std::string& s) { put32(s, 12 + h, 8); }), good.package, "pw",
         "standard: unexpected salt size"},
        {"key of 320 bits", info([](std::string& s) { put32(s, 28, 320); }), good.package, "pw",
         "aes: invalid key size 40"},
        {"wrong password, short package", good.info, good.package.substr(0, 15), "Pw", kWrongPassword},
        {"short package", good.info, good.package.substr(0, 15), "pw", "standard: package too small"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf([&] { decryptStandard(c.info, c.package, c.password); }), c.want)
            << c.what;
}

TEST(DecryptStandard, LeavesATrailingPartBlockZero) {
    const std::string plain = plainBytes(32);
    auto s = test::encryptStandard(plain, "pw");
    std::string pkg = s.package.substr(0, 8 + 20);  // one whole block and four bytes
    // A stated size of 0 does not empty the result: all 20 bytes after the prefix come back, the
    // last four as zeros.
    put32(pkg, 0, 0);
    EXPECT_EQ(decryptStandard(s.info, pkg, "pw"), plain.substr(0, 16) + std::string(4, '\0'));
}

}  // namespace
}  // namespace tessaro::docx
