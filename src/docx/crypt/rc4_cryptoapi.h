// RC4 CryptoAPI encryption (EncryptionInfo versions 1.1, 2.1, and 3.2 or 4.2 without the AES
// flag): SHA-1 keys made per 512-byte block, RC4 over each block with a fresh keystream.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/crypto/secret.h"

namespace tessaro::docx {

// The plain package. Throws Error with an "rc4: ..." message for a malformed EncryptionInfo
// or package, kWrongPassword when the verifier does not match, or the cipher's own error for
// a key size of 1 to 7 bits.
std::string decryptRC4CryptoAPI(std::string_view encryptionInfo, std::string_view encryptedPackage,
                                std::string_view password);

// H0 = SHA-1(salt + password as UTF-16LE).
crypto::SecretBytes deriveRC4Key(std::string_view password, std::string_view salt);

// The RC4 key of block `block`: the first min(keyBytes, 20) bytes of SHA-1(H0 + block as
// little-endian 32-bit); a 40-bit key (5 bytes) is followed by 11 zero bytes.
crypto::SecretBytes deriveRC4BlockKey(std::string_view h0, std::uint32_t block,
                                      std::size_t keyBytes);

}  // namespace tessaro::docx
