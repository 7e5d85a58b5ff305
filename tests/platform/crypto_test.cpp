/*
 * Checks the digest, AES, RC4 and secret-buffer code against fixed vectors and exact error texts.
 * Vectors are kept as hex: unhex makes raw bytes of keys, IVs and ciphertexts, and hexOf turns
 * results back, so a mismatch prints readable digits. The tests share no state, but within a test
 * one object often serves twice, to show that a finished digest or message leaves nothing behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/error.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/rc4.h"
#include "platform/crypto/secret.h"
#include "platform/base/strings.h"

namespace tessaro::crypto {
namespace {

std::string unhex(std::string_view hex) {
    std::string out;
    // The bound i + 1 < size drops a lone last digit, so "abc" gives the single byte 0xab. "2b"
    // becomes 2 * 16 + 11 = 43.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(text::hexDigit(hex[i]) * 16 + text::hexDigit(hex[i + 1])));
    return out;
}

// The length is separate because a digest fills only the first h.size() bytes of a kMaxDigestSize
// buffer. Output must stay lowercase to match the expected strings.
std::string hexOf(const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(digits[p[i] >> 4]);
        out.push_back(digits[p[i] & 15]);
    }
    return out;
}

std::string hexOf(const std::string& s) {
    return hexOf(reinterpret_cast<const unsigned char*>(s.data()), s.size());
}

// The pointer reaches into the string's own storage, so it holds only until the string is resized
// or destroyed, and writes must stay within size().
unsigned char* u(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
const unsigned char* u(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

TEST(Hasher, GivesTheStandardDigestsAndStartsAnewAfterEachFinish) {
    struct Case {
        HashAlg alg;
        std::string abc;  // digest of "abc"
    } cases[] = {
        {HashAlg::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {HashAlg::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {HashAlg::Sha384,
         "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baec"
         "a134c825a7"},
        {HashAlg::Sha512,
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c"
         "23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& c : cases) {
        Hasher h(c.alg);
        // Two digits per byte: SHA-1's 20 bytes need 40 digits.
        ASSERT_EQ(h.size() * 2, c.abc.size());
        EXPECT_EQ(h.size(), digestSize(c.alg));
        unsigned char out[kMaxDigestSize];
        // Fed as "a" and "bc", since a digest must depend on the bytes and not on how they are cut
        // into calls.
        h.update("a").update("bc").finish(out);
        EXPECT_EQ(hexOf(out, h.size()), c.abc);
        h.update("abc").finish(out);  // the same object, a fresh digest
        EXPECT_EQ(hexOf(out, h.size()), c.abc);
    }
}

TEST(AesDecryptor, DecryptsTheStandardVectorsInEachMode) {
    const std::string nistKey = unhex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string nistIv = unhex("000102030405060708090a0b0c0d0e0f");
    const std::string nistPlain =
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
    // The ECB rows leave iv empty because that mode chains nothing. CBC has two blocks so that
    // chaining is exercised, and CFB8 has 18 bytes, two past a block, which it can take as it
    // works byte by byte.
    struct Case {
        const char* what;
        AesMode mode;
        std::string key, iv, cipher, plain;
    } cases[] = {
        {"AES-128 block", AesMode::Ecb, unhex("000102030405060708090a0b0c0d0e0f"), "",
         unhex("69c4e0d86a7b0430d8cdb78070b4c55a"), "00112233445566778899aabbccddeeff"},
        {"AES-192 block", AesMode::Ecb, unhex("000102030405060708090a0b0c0d0e0f1011121314151617"),
         "", unhex("dda97ca4864cdfe06eaf70a0ec0d7191"), "00112233445566778899aabbccddeeff"},
        {"AES-256 block", AesMode::Ecb,
         unhex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"), "",
         unhex("8ea2b7ca516745bfeafc49904b496089"), "00112233445566778899aabbccddeeff"},
        {"CBC", AesMode::Cbc, nistKey, nistIv,
         unhex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"), nistPlain},
        {"CFB8, not whole blocks", AesMode::Cfb8, nistKey, nistIv,
         unhex("3b79424c9c0dd436bace9e0ed4586a4f32b9"), "6bc1bee22e409f96e93d7e117393172aae2d"},
    };
    for (const auto& c : cases) {
        AesDecryptor aes(c.mode, c.key);
        std::string out(c.cipher.size(), '\0');
        aes.decrypt(u(c.iv), u(c.cipher), c.cipher.size(), u(out));
        EXPECT_EQ(hexOf(out), c.plain) << c.what;
        // Each message starts again from its IV; in place works too.
        std::string again = c.cipher;
        // In CBC each block is XORed with the ciphertext block before it, which in-place output
        // overwrites, so that block has to be kept aside first.
        aes.decrypt(u(c.iv), u(again), again.size(), u(again));
        EXPECT_EQ(hexOf(again), c.plain) << c.what;
    }
}

TEST(AesDecryptor, RefusesOtherKeySizesAndPartialBlocks) {
    // AES keys are 16, 24 or 32 bytes long; these sizes lie below, between and above them.
    for (std::size_t n : {0, 5, 20, 40, 64}) {
        try {
            AesDecryptor aes(AesMode::Cbc, std::string(n, 'k'));
            ADD_FAILURE() << n;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), "aes: invalid key size " + std::to_string(n));
        }
    }
    AesDecryptor aes(AesMode::Cbc, std::string(16, 'k'));
    unsigned char iv[16] = {}, buf[20] = {};
    // 20 bytes are one block and 4 bytes more, and CBC decrypts whole blocks only. The buffer
    // really has 20 bytes, so the length is the one thing wrong.
    EXPECT_THROW(aes.decrypt(iv, buf, 20, buf), Error);
}

// RFC 6229 keystreams (offset 0 and 16), from OpenSSL's legacy provider and the built-in
// cipher alike, in one call or in pieces.
TEST(Rc4, GivesTheStandardKeystreamFromEitherEngine) {
    struct Case {
        std::string key, stream;
    } cases[] = {
        {unhex("0102030405"), "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
        {unhex("0102030405060708090a0b0c0d0e0f10"),
         "9ac7cc9a609d1ef7b2932899cde41b975248c4959014126a6e8a84f11d1a9e1c"},
    };
    for (auto engine : {Rc4::Engine::Auto, Rc4::Engine::BuiltIn}) {
        for (const auto& c : cases) {
            // RC4 XORs its keystream onto the data, so zeros in give the bare keystream out.
            std::string zeros(32, '\0');
            Rc4 whole(c.key, engine);
            whole.apply(u(zeros), zeros.size(), u(zeros));
            EXPECT_EQ(hexOf(zeros), c.stream);
            std::string pieces(32, '\0');
            Rc4 split(c.key, engine);
            split.apply(u(pieces), 5, u(pieces));
            // The second call must go on at keystream byte 5; starting over would repeat the first
            // bytes.
            split.apply(u(pieces) + 5, 27, u(pieces) + 5);
            EXPECT_EQ(hexOf(pieces), c.stream);
        }
    }
    EXPECT_TRUE(rc4FromOpenSsl()) << "OpenSSL's legacy provider is installed with libssl3";
    try {
        // The key schedule cycles through the key's bytes, which needs at least one.
        Rc4 empty("");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "rc4: invalid key size 0");
    }
}

TEST(SecretBytes, KeepsAPrefixAndWipesStrings) {
    SecretBytes s(std::string_view("abcdef"));
    s.truncate(3);
    EXPECT_EQ(s.view(), "abc");
    // Truncating only shortens: asking for 10 leaves the 3 bytes there are.
    s.truncate(10);
    EXPECT_EQ(s.size(), 3u);
    std::string pw = "secret";
    wipe(pw);
    // Wiping keeps the length, so the result is six NUL bytes and not an empty string.
    EXPECT_EQ(pw, std::string(6, '\0'));
}

}  // namespace
}  // namespace tessaro::crypto
