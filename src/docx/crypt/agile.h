// Agile encryption (EncryptionInfo 4.4): an XML descriptor names the hash and cipher; keys
// come from an iterated hash of the password; an intermediate key, unwrapped with the
// password key, decrypts the package in 4096-byte segments, each with its own IV.
//
// The descriptor is read by plain text search, the way the values sit in every producer's
// output: an element's span runs from "<name" to the next "</" (or its own ">"), and an
// attribute is the first `name="..."` inside that span.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/digest.h"
#include "platform/crypto/secret.h"

namespace tessaro::docx {

// The plain package. Throws Error kAgileUnsupported for a descriptor without keyData or
// encryptedKey, with a cipher other than AES, a hash other than SHA-1/256/384/512, a chaining
// other than CBC or CFB, or a spin count above 10,000,000; kWrongPassword when the verifier
// does not match; "agile: package too small"; or AES's own error for an unusable key size.
std::string decryptAgile(std::string_view encryptionInfo, std::string_view encryptedPackage,
                         std::string_view password);

// The hash named by a descriptor's hashAlgorithm ("SHA512", "sha-512", ...): "-" removed,
// letter case ignored.
std::optional<crypto::HashAlg> agileHashFactory(std::string_view name);

// One password key: H = hash(salt + password as UTF-16LE), `spinCount` times
// H = hash(i as little-endian 32-bit + H), then hash(H + blockKey) cut to `keyBytes`, or
// padded with 0x36 bytes up to `keyBytes` when the digest is shorter.
crypto::SecretBytes agileKeyH(crypto::HashAlg alg, std::string_view password,
                              std::string_view salt, std::uint32_t spinCount,
                              std::size_t keyBytes, std::string_view blockKey);

// Descriptor scanning.
std::string_view xmlExtractElement(std::string_view text, std::string_view element);
std::string_view xmlAttr(std::string_view span, std::string_view attr);
// The value's leading decimal digits (0 when there are none), saturating at the largest
// 64-bit number.
std::uint64_t xmlInt(std::string_view span, std::string_view attr);
std::string xmlBase64(std::string_view span, std::string_view attr);

}  // namespace tessaro::docx
