// What the three MS-OFFCRYPTO decryptors share: the password encoding, the fixed-field
// EncryptionInfo of RC4 CryptoAPI and Standard encryption, the EncryptedPackage layout with
// its declared size, and the two error messages a caller may recognise.
//
// EncryptionInfo (fixed-field form, little-endian):
//   0  version major, minor (2 + 2)     4  flags (4)     8  header size H (4)
//   12 EncryptionHeader (H bytes; KeySize in bits at 12 + 16)
//   12 + H  SaltSize (4)   16 + H  Salt (16)   32 + H  EncryptedVerifier (16)
//   48 + H  VerifierHashSize (4)   52 + H  EncryptedVerifierHash (to the end)
// EncryptedPackage: StreamSize (signed 64-bit, the plain size), then the encrypted bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"

namespace tessaro::docx {

// The password verifier did not match.
inline constexpr const char* kWrongPassword = "offcrypto: wrong password";
// The Agile descriptor lacks a value or names a cipher, hash, chaining or work factor that is
// not supported.
inline constexpr const char* kAgileUnsupported =
    "offcrypto: agile encryption parameters unsupported";

// The password as the key derivations consume it: UTF-16 code units, little-endian, no
// terminator; characters above U+FFFF as surrogate pairs, each byte of invalid UTF-8 as
// U+FFFD. The result is wiped when it goes.
crypto::SecretBytes utf16LE(std::string_view password);

// The password hash that Standard and Agile keys start from: H = hash(salt + password as
// UTF-16LE), then `rounds` times H = hash(i as little-endian 32-bit + H), i from 0.
crypto::SecretBytes iteratedPasswordHash(crypto::HashAlg alg, std::string_view password,
                                         std::string_view salt, std::uint32_t rounds);

// Little-endian numbers at `offset` of `bytes`; the caller has checked the bounds.
std::uint32_t readU32(std::string_view bytes, std::size_t offset);
std::uint64_t readU64(std::string_view bytes, std::size_t offset);
// Writes `v` as four little-endian bytes at `p`.
void putU32(unsigned char* p, std::uint32_t v);

// The bytes of a string as the cipher functions take them.
inline unsigned char* byteData(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }
inline const unsigned char* byteData(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The fields of a fixed-field EncryptionInfo that the RC4 CryptoAPI and Standard decryptors
// use. Views into the stream.
struct FixedEncryptionInfo {
    std::uint32_t headerSize = 0;
    std::uint32_t keySize = 0;  // bits; 0 means the scheme's default
    std::uint32_t saltSize = 0;
    std::string_view salt;               // 16 bytes
    std::string_view encryptedVerifier;  // 16 bytes
    std::uint32_t verifierHashSize = 0;
    std::string_view encryptedVerifierHash;  // from 52 + H to the end of the stream
};

// Reads the fields; the caller has checked that H is at least 20 and the stream at least
// H + 52 bytes long.
FixedEncryptionInfo readFixedEncryptionInfo(std::string_view info);

// Cuts a decrypted package to the StreamSize at the start of `encryptedPackage` (at least 8
// bytes) when that size is above 0 and not above the decrypted length; otherwise leaves it.
void applyDeclaredSize(std::string& decrypted, std::string_view encryptedPackage);

}  // namespace tessaro::docx
