// A test-only encryptor for OOXML packages, written from the key-derivation rules of the
// three MS-OFFCRYPTO schemes (RC4 CryptoAPI, Standard, Agile) on OpenSSL's one-shot
// functions, so the decryptors can be checked on any key size, hash, chaining and package
// size. Salts and keys come from a seeded generator: the same call gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaro::test {

// The two streams of an encrypted package.
struct EncryptedStreams {
    std::string info;     // "EncryptionInfo"
    std::string package;  // "EncryptedPackage"
};

// RC4 CryptoAPI with `keyBits` (40 to 128; the header says 0 when `writeKeySizeZero`),
// EncryptionInfo version 4.2 with flags 0x04.
struct Rc4Options {
    std::uint32_t keyBits = 128;
    bool writeKeySizeZero = false;
    std::uint32_t seed = 1;
};
EncryptedStreams encryptRc4CryptoApi(std::string_view plain, std::string_view password,
                                     const Rc4Options& options = {});

// Standard encryption: AES-`keyBits` in ECB mode, version 4.2 with flags 0x24.
struct StandardOptions {
    std::uint32_t keyBits = 128;
    bool writeKeySizeZero = false;
    std::uint32_t seed = 2;
};
EncryptedStreams encryptStandard(std::string_view plain, std::string_view password,
                                 const StandardOptions& options = {});

// Agile encryption, version 4.4, with the descriptor attributes as given.
struct AgileOptions {
    std::string hashAlgorithm = "SHA512";   // as written in the descriptor
    std::string cipherAlgorithm = "AES";
    std::string cipherChaining = "ChainingModeCBC";  // or "ChainingModeCFB"
    std::uint32_t keyBits = 256;
    std::uint32_t spinCount = 100000;
    bool writeSpinCount = true;
    std::string keyEncryptorElement = "p:encryptedKey";
    std::uint32_t seed = 3;
};
EncryptedStreams encryptAgile(std::string_view plain, std::string_view password,
                              const AgileOptions& options = {});

// The compound file holding both streams.
std::string encryptedContainer(const EncryptedStreams& streams, int majorVersion = 3);

}  // namespace tessaro::test
