// Standard encryption (EncryptionInfo 3.2 or 4.2 with the AES flag): a SHA-1 key made with
// 50,000 rounds, AES in electronic-codebook mode over the whole package.
#pragma once

#include <string>
#include <string_view>

#include "platform/crypto/secret.h"

namespace tessaro::docx {

// The plain package. Throws Error with a "standard: ..." message for a malformed
// EncryptionInfo or package, kWrongPassword when the verifier does not match, or AES's own
// error for a key size that AES does not take.
std::string decryptStandard(std::string_view encryptionInfo, std::string_view encryptedPackage,
                            std::string_view password);

// The AES key of `keyBytes` bytes (at most 40: the two derived SHA-1 digests) for a password
// and its 16-byte salt.
crypto::SecretBytes deriveStandardKey(std::string_view password, std::string_view salt,
                                      std::size_t keyBytes);

}  // namespace tessaro::docx
