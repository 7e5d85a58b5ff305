// Helpers of the decryption tests: the message a call fails with, and containers built from
// the test encryptor.
#pragma once

#include <random>
#include <string>

#include "docx/crypt/offcrypto.h"
#include "platform/base/error.h"
#include "support/cfb_writer.h"
#include "support/offcrypto_writer.h"

namespace tessaro::docx::crypt_test {

// The message of the Error that `fn` throws, or "" when it returns.
template <class Fn>
std::string errorOf(Fn&& fn) {
    try {
        fn();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Bytes that stand for a package: the decryptors do not look inside.
inline std::string plainBytes(std::size_t n, std::uint32_t seed = 7) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

inline std::string containerOf(const std::string& info, const std::string& package) {
    return test::writeCfb({{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

inline std::string decrypt(const test::EncryptedStreams& s, const std::string& password) {
    return DecryptOOXML(test::encryptedContainer(s), password);
}

inline void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace tessaro::docx::crypt_test
