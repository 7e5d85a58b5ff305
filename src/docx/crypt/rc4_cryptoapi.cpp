/*
 * Checks the EncryptionInfo sizes, hashes the password once with the salt, and derives from that
 * hash a separate RC4 key for each 512-byte block of the package. The key of block 0 is first
 * tried on the verifier, so a wrong password is reported before the package is looked at. Block 0
 * of the package then uses the same key again, with a fresh cipher state.
 */
#include "docx/crypt/rc4_cryptoapi.h"

#include <algorithm>
#include <cstring>

#include "docx/crypt/offcrypto_format.h"
#include "platform/base/error.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/rc4.h"

namespace tessaro::docx {
namespace {

constexpr std::size_t kBlock = 512;
constexpr std::size_t kSha1 = 20;

}  // namespace

crypto::SecretBytes deriveRC4Key(std::string_view password, std::string_view salt) {
    // No rounds: one SHA-1 of the salt and the password.
    return iteratedPasswordHash(crypto::HashAlg::Sha1, password, salt, 0);
}

// The block number goes in as four little-endian bytes after `h0`, so any block's key can be
// derived without the ones before it.
crypto::SecretBytes deriveRC4BlockKey(std::string_view h0, std::uint32_t block,
                                      std::size_t keyBytes) {
    unsigned char n[4];
    putU32(n, block);
    crypto::SecretBytes hash(kSha1);
    crypto::Hasher(crypto::HashAlg::Sha1).update(h0).update(n, 4).finish(hash.data());
    // A 40-bit key is used as a 128-bit key whose last 11 bytes are zero.
    if (keyBytes == 5) {
        crypto::SecretBytes key(16);
        std::memcpy(key.data(), hash.data(), 5);
        return key;
    }
    // A 128-bit key keeps the first 16 digest bytes; a length above 20 gets the whole digest.
    hash.truncate(std::min(keyBytes, kSha1));
    return hash;
}

std::string decryptRC4CryptoAPI(std::string_view info, std::string_view pkg,
                                std::string_view password) {
    // Held in 64 bits, as is the header size, so that the sums below cannot wrap for a huge
    // declared header.
    const std::uint64_t len = info.size();
    if (len < 44) throw Error("rc4: EncryptionInfo too small");
    const std::uint64_t h = readU32(info, 8);
    if (len < h + 12) throw Error("rc4: header overflows");
    // KeySize occupies bytes 28 to 31, which lie inside the header only when it has at least 20
    // bytes.
    if (h < 20) throw Error("rc4: header too small for its key size");
    // This leaves at least 16 bytes after offset 52 + H, so the subtraction in the verifier hash
    // check cannot go below zero.
    if (len < h + 68) throw Error("rc4: verifier overflows");
    const FixedEncryptionInfo f = readFixedEncryptionInfo(info);
    if (f.saltSize != 16) throw Error("rc4: unexpected salt size");
    if (f.verifierHashSize > len - h - 52) throw Error("rc4: verifier hash overflows");
    if (f.verifierHashSize < kSha1) throw Error("rc4: verifier hash too small");

    // A key size of 0 counts as 40 bits, giving 5 bytes; 128 bits give 16.
    const std::size_t keyBytes = (f.keySize == 0 ? 40 : f.keySize) / 8;
    const crypto::SecretBytes h0 = deriveRC4Key(password, f.salt);

    // One keystream runs over the verifier and then its hash.
    {
        crypto::SecretBytes key = deriveRC4BlockKey(h0.view(), 0, keyBytes);
        crypto::Rc4 rc4(key.view());
        std::string verifier(f.encryptedVerifier);
        std::string verifierHash(f.encryptedVerifierHash.substr(0, f.verifierHashSize));
        // The order matters: the verifier takes the first 16 keystream bytes and the hash
        // continues from the 17th.
        rc4.apply(byteData(verifier), verifier.size(), byteData(verifier));
        rc4.apply(byteData(verifierHash), verifierHash.size(), byteData(verifierHash));
        unsigned char digest[kSha1];
        crypto::Hasher(crypto::HashAlg::Sha1).update(verifier).finish(digest);
        // Only the first 20 bytes are compared, which the size checks above guarantee are there; a
        // longer stored hash has its tail ignored.
        if (std::memcmp(digest, verifierHash.data(), kSha1) != 0) throw Error(kWrongPassword);
    }

    if (pkg.size() < 8) throw Error("rc4: package too small");
    const std::string_view encrypted = pkg.substr(8);
    std::string out(encrypted.size(), '\0');
    std::uint32_t block = 0;
    // The keystream restarts with a new key at every block: 1300 bytes are handled as 512, 512 and
    // 276 under blocks 0, 1 and 2.
    for (std::size_t at = 0; at < encrypted.size(); at += kBlock, ++block) {
        const std::size_t n = std::min(kBlock, encrypted.size() - at);
        crypto::SecretBytes key = deriveRC4BlockKey(h0.view(), block, keyBytes);
        crypto::Rc4(key.view()).apply(byteData(encrypted) + at, n, byteData(out) + at);
    }
    applyDeclaredSize(out, pkg);
    return out;
}

}  // namespace tessaro::docx
