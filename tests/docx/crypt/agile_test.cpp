/*
 * Encrypts known bytes with the test encryptor, decrypts them with decryptAgile and compares the
 * result, or the message of the Error thrown, with the expected one. Options from quick() go into
 * test::encryptAgile, which gives the info and package streams that decryptAgile takes with a
 * password. Refusals come from changing the options before encrypting or from editing the finished
 * descriptor with replaced(). Two more tests call the key derivation agileKeyH and the
 * descriptor's text scanners directly.
 */
#include "docx/crypt/agile.h"

#include <gtest/gtest.h>

#include <chrono>

#include "crypt_fixture.h"
#include "docx/crypt/offcrypto_format.h"
#include "support/time_budget.h"

namespace tessaro::docx {
namespace {

using namespace crypt_test;

// Few rounds keep the tests quick; the rounds themselves are the same code at any count.
test::AgileOptions quick() {
    test::AgileOptions o;
    o.spinCount = 50;
    return o;
}

// The search resumes behind the inserted text, so a replacement that contains `from`, as in the
// integrity check below, does not match itself for ever. `from` must not be empty: an empty string
// matches at every step and the loop would not end. Without a match the text comes back as it was,
// so `from` must be spelled as the encryptor writes it.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

TEST(DecryptAgile, AcceptsTheHashesCiphersAndChainingsItKnows) {
    const std::string plain = plainBytes(10000);  // two whole segments and a partial one
    struct Case {
        const char* what;
        std::string hash, cipher, chaining;
        std::uint32_t keyBits;
    } cases[] = {
        {"SHA-1, AES-128", "SHA1", "AES", "ChainingModeCBC", 128},
        {"SHA-256, AES-192", "SHA256", "AES", "ChainingModeCBC", 192},
        {"SHA-384", "SHA384", "AES", "ChainingModeCBC", 256},
        {"SHA-512", "SHA512", "AES", "ChainingModeCBC", 256},
        {"lower case and hyphen", "sha-512", "aes", "chainingmodecbc", 256},
        {"SHA-1 hyphenated", "SHA-1", "AES", "ChainingModeCBC", 128},
        {"cipher feedback", "SHA512", "AES", "ChainingModeCFB", 256},
        {"cipher feedback, SHA-1", "SHA1", "AES", "ChainingModeCFB", 128},
        // A 20-byte SHA-1 digest makes a 32-byte key padded with 0x36 bytes.
        {"SHA-1, AES-256", "SHA1", "AES", "ChainingModeCBC", 256},
        {"SHA-1, AES-192", "SHA1", "AES", "ChainingModeCBC", 192},
    };
    for (const auto& c : cases) {
        test::AgileOptions o = quick();
        o.hashAlgorithm = c.hash;
        o.cipherAlgorithm = c.cipher;
        o.cipherChaining = c.chaining;
        o.keyBits = c.keyBits;
        auto s = test::encryptAgile(plain, "pw", o);
        std::string out;
        EXPECT_EQ(errorOf([&] { out = decryptAgile(s.info, s.package, "pw"); }), "") << c.what;
        // Compared as a bool so that a mismatch does not print 10,000 random bytes.
        EXPECT_TRUE(out == plain) << c.what;
        // One letter differs in case. Repeating this for each row shows that the password check
        // itself works with that hash, chaining and key size.
        EXPECT_EQ(errorOf([&] { decryptAgile(s.info, s.package, "Pw"); }), kWrongPassword) << c.what;
    }
}

TEST(DecryptAgile, ReadsTheDescriptorAsProducersWriteIt) {
    const std::string plain = plainBytes(100);
    auto unprefixed = quick();
    unprefixed.keyEncryptorElement = "encryptedKey";
    auto noSpin = quick();
    // Without the attribute the decryptor must supply the round count itself, and it has to be the
    // one the encryptor used.
    noSpin.writeSpinCount = false;
    auto defaultSpin = quick();
    defaultSpin.spinCount = 100000;
    for (const auto& o : {unprefixed, noSpin, defaultSpin}) {
        auto s = test::encryptAgile(plain, "pw", o);
        EXPECT_EQ(decryptAgile(s.info, s.package, "pw"), plain) << o.keyEncryptorElement;
    }
    // The integrity values are not checked.
    auto s = test::encryptAgile(plain, "pw", quick());
    // Four base64 characters in front of the value add three zero bytes, so it can still be
    // decoded but is no longer the value the encryptor computed.
    std::string info = replaced(s.info, "encryptedHmacValue=\"", "encryptedHmacValue=\"AAAA");
    EXPECT_EQ(decryptAgile(info, s.package, "pw"), plain);
}

TEST(DecryptAgile, RefusesWhatItDoesNotSupport) {
    const std::string plain = plainBytes(100);
    auto with = [&](auto&& set) {
        test::AgileOptions o = quick();
        set(o);
        return test::encryptAgile(plain, "pw", o);
    };
    const auto good = test::encryptAgile(plain, "pw", quick());
    // Spin counts probe the limits: 4294967295 still fits 32 bits, 10000001 is one past ten
    // million and the last overflows 64 bits. Key sizes are reported in bytes, so keyBits 160
    // gives 20 and a missing attribute gives 0. The renamed elements no longer contain the old
    // name, so a plain text search cannot find them either.
    struct Case {
        const char* what;
        test::EncryptedStreams streams;
        std::string want;
    } cases[] = {
        {"SHA-224", with([](auto& o) { o.hashAlgorithm = "SHA224"; }), kAgileUnsupported},
        {"MD5", with([](auto& o) { o.hashAlgorithm = "MD5"; }), kAgileUnsupported},
        {"3DES", with([](auto& o) { o.cipherAlgorithm = "3DES"; }), kAgileUnsupported},
        {"ECB", with([](auto& o) { o.cipherChaining = "ChainingModeECB"; }), kAgileUnsupported},
        {"no keyData", {replaced(good.info, "<keyData", "<keyDatum"), good.package}, kAgileUnsupported},
        {"no key encryptor", {replaced(good.info, "encryptedKey", "encryptedKex"), good.package},
         kAgileUnsupported},
        {"eight bytes", {good.info.substr(0, 8), good.package}, kAgileUnsupported},
        {"spin count of 2^32 - 1",
         {replaced(good.info, "spinCount=\"50\"", "spinCount=\"4294967295\""), good.package},
         kAgileUnsupported},
        {"spin count past 10,000,000",
         {replaced(good.info, "spinCount=\"50\"", "spinCount=\"10000001\""), good.package},
         kAgileUnsupported},
        {"spin count past 64 bits",
         {replaced(good.info, "spinCount=\"50\"", "spinCount=\"99999999999999999999999\""), good.package},
         kAgileUnsupported},
        {"SHA-1 with a 160-bit key",
         {replaced(with([](auto& o) { o.hashAlgorithm = "SHA1"; o.keyBits = 128; }).info,
                   "keyBits=\"128\"", "keyBits=\"160\""),
          good.package},
         "aes: invalid key size 20"},
        {"no key size", {replaced(good.info, "keyBits=", "keyBitz="), good.package},
         "aes: invalid key size 0"},
        {"wrong password first", {good.info, good.package.substr(0, 7)}, kWrongPassword},
        {"package of 7 bytes", {good.info, good.package.substr(0, 7)}, "agile: package too small"},
    };
    for (const auto& c : cases) {
        // The label selects the password, so renaming that case here or in the table alone breaks
        // it. Its streams equal those of the last case, 7 package bytes included; the two
        // different messages show that the password is checked before the package size.
        const std::string password = std::string(c.what) == "wrong password first" ? "pw!" : "pw";
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorOf([&] { decryptAgile(c.streams.info, c.streams.package, password); }), c.want)
            << c.what;
        // The streams were encrypted while the table was built, so this times the refusal alone. A
        // huge spin count has to be turned down before the rounds start, not after.
        EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(2)) << c.what;
    }
}

TEST(AgileKeyH, IteratesThenHashesTheBlockKey) {
    const std::string salt(16, 's');
    const std::string blockKey("\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", 8);
    // Zero rounds are valid and still give a full key. The 64-byte SHA-512 digest is cut to the 32
    // bytes asked for, and one extra round must change them.
    auto k0 = agileKeyH(crypto::HashAlg::Sha512, "pw", salt, 0, 32, blockKey);
    auto k1 = agileKeyH(crypto::HashAlg::Sha512, "pw", salt, 1, 32, blockKey);
    EXPECT_EQ(k0.size(), 32u);
    EXPECT_NE(k0.view(), k1.view());
    // A key longer than the digest keeps the whole digest and is filled with 0x36.
    auto sha1Short = agileKeyH(crypto::HashAlg::Sha1, "pw", salt, 3, 16, blockKey);
    // SHA-1 gives 20 bytes: a 16-byte key is cut from them, while a 32-byte key takes all 20 and
    // 12 bytes of filler.
    auto sha1Long = agileKeyH(crypto::HashAlg::Sha1, "pw", salt, 3, 32, blockKey);
    EXPECT_EQ(sha1Long.view().substr(0, 16), sha1Short.view());
    EXPECT_EQ(sha1Long.view().substr(20), std::string(12, '\x36'));
}

TEST(AgileDescriptor, ScansElementsAndAttributesAsText) {
    const std::string xml =
        "<encryption><keyData saltSize=\"16\" blockSize=\"16\"/><x a=\"1\"/>"
        "<keyEncryptors><encryptedKey spinCount=\"100000x\" saltValue=\"QUI=\"/></keyEncryptors>"
        "</encryption>";
    // keyData's span runs on to the first closing tag.
    EXPECT_EQ(xmlExtractElement(xml, "keyData"),
              "<keyData saltSize=\"16\" blockSize=\"16\"/><x a=\"1\"/><keyEncryptors>"
              "<encryptedKey spinCount=\"100000x\" saltValue=\"QUI=\"/>");
    const std::string_view key = xmlExtractElement(xml, "p:encryptedKey");  // found unprefixed
    EXPECT_TRUE(key.starts_with("<encryptedKey "));
    // With no closing tag after it, the element ends at its own `>`; without that either, as on
    // the next line, the result is empty.
    EXPECT_EQ(xmlExtractElement("<a b=\"1\">", "a"), "<a b=\"1\">");
    EXPECT_EQ(xmlExtractElement("<a b=\"1\"", "a"), "");
    EXPECT_EQ(xmlExtractElement(xml, "missing"), "");
    // Digits are read up to the first other character, so "100000x" gives 100000. A minus sign is
    // such a character, which is why "-5" below gives 0.
    EXPECT_EQ(xmlInt(key, "spinCount"), 100000u);
    EXPECT_EQ(xmlInt(xmlExtractElement(xml, "keyData"), "a"), 1u);  // from a later element
    EXPECT_EQ(xmlInt(key, "missing"), 0u);
    EXPECT_EQ(xmlInt("<a v=\"-5\"", "v"), 0u);
    EXPECT_EQ(xmlAttr("<a v=\"open", "v"), "");
    EXPECT_EQ(xmlBase64(key, "saltValue"), "AB");
}

}  // namespace
}  // namespace tessaro::docx
