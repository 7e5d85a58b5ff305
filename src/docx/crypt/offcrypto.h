// Encrypted packages: an OOXML package kept inside an MS-OFFCRYPTO compound-file container,
// with its "EncryptionInfo" and "EncryptedPackage" streams.
#pragma once

#include <string>
#include <string_view>

namespace tessaro::docx {

// The plain package inside `container`, decrypted with `password` (UTF-8). The scheme follows
// the EncryptionInfo version: 4.4 Agile; 3.2 or 4.2 Standard when the AES flag is set (or the
// stream is too short to hold its flags), else RC4 CryptoAPI; 1.1 and 2.1 RC4 CryptoAPI.
// Throws Error: the container's "cfb: ..." errors, "offcrypto: no EncryptionInfo stream",
// "offcrypto: no EncryptedPackage stream", "offcrypto: EncryptionInfo too small",
// "offcrypto: unsupported encryption version", "offcrypto: wrong password" (kWrongPassword in
// offcrypto_format.h) and the schemes' own errors. No message carries the password or a key.
std::string DecryptOOXML(std::string_view container, std::string_view password);

}  // namespace tessaro::docx
