/*
 * Turns a password into an AES key, checks that key against the verifier stored in the
 * EncryptionInfo, and only then decrypts the package. decryptStandard settles the lengths first,
 * since the fixed fields are read at offsets that depend on the header size. One AES object serves
 * the verifier, its hash and the package; in ECB mode no chaining state passes between those
 * calls.
 */
#include "docx/crypt/standard.h"

#include <algorithm>
#include <cstring>

#include "docx/crypt/offcrypto_format.h"
#include "platform/base/error.h"
#include "platform/crypto/aes.h"
#include "platform/crypto/digest.h"

namespace tessaro::docx {
namespace {

constexpr std::size_t kSha1 = 20;
constexpr std::uint32_t kSpinCount = 50'000;

}  // namespace

crypto::SecretBytes deriveStandardKey(std::string_view password, std::string_view salt,
                                      std::size_t keyBytes) {
    const crypto::SecretBytes h = iteratedPasswordHash(crypto::HashAlg::Sha1, password, salt, kSpinCount);
    crypto::Hasher sha1(crypto::HashAlg::Sha1);
    unsigned char block0[4] = {};
    crypto::SecretBytes hfinal(kSha1);
    sha1.update(h.view()).update(block0, 4).finish(hfinal.data());

    // X1 and X2: the final hash XORed into 64-byte buffers of 0x36 and 0x5C.
    crypto::SecretBytes x(2 * kSha1);
    crypto::SecretBytes pad(64);
    // The pad is refilled on each pass because the XOR has changed its first 20 bytes. Pass 0
    // writes bytes 0 to 19 of x, pass 1 bytes 20 to 39.
    for (int half = 0; half < 2; ++half) {
        std::memset(pad.data(), half == 0 ? 0x36 : 0x5C, pad.size());
        for (std::size_t i = 0; i < kSha1; ++i) pad.data()[i] ^= hfinal.data()[i];
        sha1.update(pad.data(), pad.size()).finish(x.data() + half * kSha1);
    }
    // A 16-byte key comes wholly from X1; a 32-byte key takes 12 bytes of X2 as well.
    x.truncate(std::min(keyBytes, x.size()));
    return x;
}

std::string decryptStandard(std::string_view info, std::string_view pkg,
                            std::string_view password) {
    const std::uint64_t len = info.size();
    if (len < 44) throw Error("standard: EncryptionInfo too small");
    // Held in 64 bits so that adding 12 or 84 to a huge header size cannot wrap past the checks.
    const std::uint64_t h = readU32(info, 8);
    if (len < h + 12) throw Error("standard: header overflows EncryptionInfo");
    if (h < 20) throw Error("standard: header too small for its key size");
    // 84 is the 12 bytes before the header plus 72 of verifier: salt size 4, salt 16, verifier 16,
    // hash size 4, hash 32.
    if (len < h + 84) throw Error("standard: verifier overflows");
    const FixedEncryptionInfo f = readFixedEncryptionInfo(info);
    if (f.saltSize != 16) throw Error("standard: unexpected salt size");

    const std::size_t keyBytes = (f.keySize == 0 ? 128 : f.keySize) / 8;
    crypto::AesDecryptor aes(crypto::AesMode::Ecb, deriveStandardKey(password, f.salt, keyBytes).view());

    // The verifier hash is 20 bytes of SHA-1 padded to two AES blocks.
    std::string verifier(f.encryptedVerifier);
    std::string verifierHash(f.encryptedVerifierHash.substr(0, 32));
    aes.decrypt(nullptr, byteData(verifier), verifier.size(), byteData(verifier));
    aes.decrypt(nullptr, byteData(verifierHash), verifierHash.size(), byteData(verifierHash));
    unsigned char digest[kSha1];
    crypto::Hasher(crypto::HashAlg::Sha1).update(verifier).finish(digest);
    // Only the 20 digest bytes are compared; the 12 padding bytes are ignored.
    if (std::memcmp(digest, verifierHash.data(), kSha1) != 0) throw Error(kWrongPassword);

    if (pkg.size() < 16) throw Error("standard: package too small");
    // Whole blocks are decrypted; a trailing piece of under 16 bytes stays zero.
    std::string out(pkg.size() - 8, '\0');
    // The first 8 package bytes hold the size, not ciphertext. A 45-byte package gives 37 bytes of
    // output, of which 32 are decrypted.
    const std::size_t whole = out.size() - out.size() % crypto::kAesBlock;
    aes.decrypt(nullptr, byteData(pkg) + 8, whole, byteData(out));
    applyDeclaredSize(out, pkg);
    return out;
}

}  // namespace tessaro::docx
