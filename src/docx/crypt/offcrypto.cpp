/*
 * Opens the compound file, takes its two streams and chooses a decryptor from the version numbers
 * in the first four bytes of EncryptionInfo. Both streams are handed on whole, with the version
 * bytes and the size prefix still in place, and errors thrown on the way reach the caller
 * unchanged.
 */
#include "docx/crypt/offcrypto.h"

#include <cstdint>

#include "docx/crypt/agile.h"
#include "docx/crypt/cfb.h"
#include "docx/crypt/offcrypto_format.h"
#include "docx/crypt/rc4_cryptoapi.h"
#include "docx/crypt/standard.h"
#include "platform/base/error.h"

namespace tessaro::docx {
namespace {

constexpr std::uint32_t kFlagAES = 0x20;

}  // namespace

std::string DecryptOOXML(std::string_view container, std::string_view password) {
    const cfbReader cfb = openCFB(container);
    const auto info = cfb.readStream("EncryptionInfo");
    if (!info) throw Error("offcrypto: no EncryptionInfo stream");
    const auto pkg = cfb.readStream("EncryptedPackage");
    if (!pkg) throw Error("offcrypto: no EncryptedPackage stream");
    if (info->size() < 4) throw Error("offcrypto: EncryptionInfo too small");

    // The casts keep a byte of 0x80 or more from being sign-extended into the higher bits. Bytes
    // 04 00 02 00 give 4.2.
    const std::uint32_t major = static_cast<unsigned char>((*info)[0]) |
                                (static_cast<unsigned char>((*info)[1]) << 8);
    const std::uint32_t minor = static_cast<unsigned char>((*info)[2]) |
                                (static_cast<unsigned char>((*info)[3]) << 8);
    if (major == 4 && minor == 4) return decryptAgile(*info, *pkg, password);
    if ((major == 3 || major == 4) && minor == 2) {
        // The size test must come first, since readU32 reads bytes 4 to 7 without a bounds check.
        if (info->size() < 8 || (readU32(*info, 4) & kFlagAES) != 0)
            return decryptStandard(*info, *pkg, password);
        return decryptRC4CryptoAPI(*info, *pkg, password);
    }
    if ((major == 1 || major == 2) && minor == 1) return decryptRC4CryptoAPI(*info, *pkg, password);
    throw Error("offcrypto: unsupported encryption version");
}

}  // namespace tessaro::docx
