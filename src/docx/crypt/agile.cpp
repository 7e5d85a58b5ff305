#include "docx/crypt/agile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "docx/crypt/offcrypto_format.h"
#include "platform/base/base64.h"
#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/crypto/aes.h"

namespace tessaro::docx {
namespace {

constexpr std::size_t kSegment = 4096;

// The block keys that tell the three password keys apart.
constexpr std::string_view kVerifierInputBlockKey{"\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79", 8};
constexpr std::string_view kVerifierValueBlockKey{"\xD7\xAA\x0F\x6D\x30\x61\x34\x4E", 8};
constexpr std::string_view kEncryptedKeyBlockKey{"\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", 8};

// hash(H + blockKey) cut to keyBytes, or padded with 0x36 up to keyBytes.
crypto::SecretBytes finalKey(crypto::HashAlg alg, const crypto::SecretBytes& h,
                             std::string_view blockKey, std::size_t keyBytes) {
    crypto::Hasher hash(alg);
    crypto::SecretBytes digest(hash.size());
    hash.update(h.view()).update(blockKey).finish(digest.data());
    crypto::SecretBytes key(keyBytes);
    std::memset(key.data(), 0x36, keyBytes);
    std::memcpy(key.data(), digest.data(), std::min(keyBytes, digest.size()));
    return key;
}

// The 16-byte IV made of `iv`: its first 16 bytes, zero-extended when shorter.
std::array<unsigned char, 16> ivBlock(std::string_view iv) {
    std::array<unsigned char, 16> out{};
    std::memcpy(out.data(), iv.data(), std::min(iv.size(), out.size()));
    return out;
}

// Decrypts one value of the key encryptor. CBC works on whole blocks: the data is extended
// with zero bytes first, and the result keeps the extended length.
std::string decryptValue(crypto::AesMode mode, std::string_view key, std::string_view iv,
                         std::string_view data) {
    crypto::AesDecryptor aes(mode, key);
    std::string out(data);
    if (mode == crypto::AesMode::Cbc && out.size() % crypto::kAesBlock != 0)
        out.resize(out.size() + crypto::kAesBlock - out.size() % crypto::kAesBlock, '\0');
    auto block = ivBlock(iv);
    aes.decrypt(block.data(), byteData(out), out.size(), byteData(out));
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && text::asciiLower(a) == text::asciiLower(b);
}

}  // namespace

std::string_view xmlExtractElement(std::string_view text, std::string_view element) {
    std::string open = "<" + std::string(element);
    std::size_t start = text.find(open);
    if (start == std::string_view::npos) {
        if (element.starts_with("p:")) return xmlExtractElement(text, element.substr(2));
        return {};
    }
    std::size_t close = text.find("</", start);
    if (close != std::string_view::npos) return text.substr(start, close - start);
    std::size_t gt = text.find('>', start);
    if (gt != std::string_view::npos) return text.substr(start, gt + 1 - start);
    return {};
}

std::string_view xmlAttr(std::string_view span, std::string_view attr) {
    std::string key = std::string(attr) + "=\"";
    std::size_t at = span.find(key);
    if (at == std::string_view::npos) return {};
    at += key.size();
    std::size_t end = span.find('"', at);
    if (end == std::string_view::npos) return {};
    return span.substr(at, end - at);
}

std::uint64_t xmlInt(std::string_view span, std::string_view attr) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t v = 0;
    for (char c : xmlAttr(span, attr)) {
        if (c < '0' || c > '9') break;
        auto digit = static_cast<std::uint64_t>(c - '0');
        v = v > (kMax - digit) / 10 ? kMax : v * 10 + digit;
    }
    return v;
}

std::string xmlBase64(std::string_view span, std::string_view attr) {
    return text::decodeBase64(xmlAttr(span, attr));
}

std::optional<crypto::HashAlg> agileHashFactory(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != '-') key.push_back(c);
    key = text::asciiUpper(key);
    if (key == "SHA1") return crypto::HashAlg::Sha1;
    if (key == "SHA256") return crypto::HashAlg::Sha256;
    if (key == "SHA384") return crypto::HashAlg::Sha384;
    if (key == "SHA512") return crypto::HashAlg::Sha512;
    return std::nullopt;
}

crypto::SecretBytes agileKeyH(crypto::HashAlg alg, std::string_view password,
                              std::string_view salt, std::uint32_t spinCount,
                              std::size_t keyBytes, std::string_view blockKey) {
    return finalKey(alg, iteratedPasswordHash(alg, password, salt, spinCount), blockKey, keyBytes);
}

namespace {

// The cipher of an agile package: its hash and its AES chaining mode.
struct agileCipher {
    crypto::HashAlg alg;
    crypto::AesMode mode;
};

// The cipher keyData names; anything but AES with a known hash and CBC or CFB is refused.
agileCipher keyDataCipher(std::string_view keyData) {
    if (!equalsIgnoreCase(xmlAttr(keyData, "cipherAlgorithm"), "AES"))
        throw Error(kAgileUnsupported);
    const auto alg = agileHashFactory(xmlAttr(keyData, "hashAlgorithm"));
    if (!alg) throw Error(kAgileUnsupported);
    const std::string_view chaining = xmlAttr(keyData, "cipherChaining");
    if (equalsIgnoreCase(chaining, "ChainingModeCBC")) return {*alg, crypto::AesMode::Cbc};
    if (equalsIgnoreCase(chaining, "ChainingModeCFB")) return {*alg, crypto::AesMode::Cfb8};
    throw Error(kAgileUnsupported);
}

// The package key, decrypted with the key derived from the password once the password's
// verifier matches; a wrong password is an error.
crypto::SecretBytes unlockPackageKey(const agileCipher& cipher, std::string_view keyData,
                                     std::string_view encryptedKey, std::string_view password) {
    const crypto::HashAlg alg = cipher.alg;
    const crypto::AesMode mode = cipher.mode;
    const std::uint64_t spinCount = xmlInt(encryptedKey, "spinCount");
    if (spinCount > limits::kMaxAgileSpinCount) throw Error(kAgileUnsupported);
    const std::uint64_t keyBits = xmlInt(encryptedKey, "keyBits");
    // AES takes 16, 24 or 32-byte keys; any other length is refused here, before the costly
    // key derivation rather than after it, with the cipher's own message.
    const std::uint64_t kb = keyBits / 8;
    if (kb != 16 && kb != 24 && kb != 32) throw Error("aes: invalid key size " + std::to_string(kb));

    const std::string salt = xmlBase64(encryptedKey, "saltValue");
    const std::uint64_t ivSize = xmlInt(encryptedKey, "blockSize");
    const std::string_view iv(salt.data(), ivSize >= 1 && ivSize <= salt.size()
                                               ? static_cast<std::size_t>(ivSize)
                                               : std::min<std::size_t>(16, salt.size()));

    const crypto::SecretBytes h =
        iteratedPasswordHash(alg, password, salt, static_cast<std::uint32_t>(spinCount));
    const auto k1 = finalKey(alg, h, kVerifierInputBlockKey, kb);
    const auto k2 = finalKey(alg, h, kVerifierValueBlockKey, kb);
    const std::string input =
        decryptValue(mode, k1.view(), iv, xmlBase64(encryptedKey, "encryptedVerifierHashInput"));
    const std::string value =
        decryptValue(mode, k2.view(), iv, xmlBase64(encryptedKey, "encryptedVerifierHashValue"));
    crypto::Hasher hash(alg);
    unsigned char digest[crypto::kMaxDigestSize];
    hash.update(input).finish(digest);
    if (value.size() < hash.size() || std::memcmp(digest, value.data(), hash.size()) != 0)
        throw Error(kWrongPassword);
    const auto k3 = finalKey(alg, h, kEncryptedKeyBlockKey, kb);
    std::string key =
        decryptValue(mode, k3.view(), iv, xmlBase64(encryptedKey, "encryptedKeyValue"));
    crypto::SecretBytes packageKey(key);
    crypto::wipe(key);
    // The value was padded to whole blocks before it was encrypted: a 24-byte key comes
    // back as 32 bytes. The package key is as long as keyData says.
    const std::uint64_t packageKeyBytes = xmlInt(keyData, "keyBits") / 8;
    if ((packageKeyBytes == 16 || packageKeyBytes == 24 || packageKeyBytes == 32) &&
        packageKeyBytes < packageKey.size())
        packageKey.truncate(static_cast<std::size_t>(packageKeyBytes));
    return packageKey;
}

// The package bytes after the 8-byte size, decrypted segment by segment, each with its IV
// made from keyData's salt and the segment's number.
std::string decryptSegments(const agileCipher& cipher, const crypto::SecretBytes& packageKey,
                            std::string_view keyData, std::string_view pkg) {
    if (pkg.size() < 8) throw Error("agile: package too small");
    const std::string_view encrypted = pkg.substr(8);
    crypto::AesDecryptor aes(cipher.mode, packageKey.view());
    const std::string segmentSalt = xmlBase64(keyData, "saltValue");
    const std::uint64_t blockSize = xmlInt(keyData, "blockSize");
    crypto::Hasher hash(cipher.alg);
    const std::size_t ivLen = std::min<std::uint64_t>(hash.size(), blockSize < 1 ? 16 : blockSize);

    // CBC decrypts whole blocks: the last segment is extended with zero bytes, which the
    // declared size then cuts away.
    std::size_t total = encrypted.size();
    if (cipher.mode == crypto::AesMode::Cbc && total % crypto::kAesBlock != 0)
        total += crypto::kAesBlock - total % crypto::kAesBlock;
    std::string out(total, '\0');
    std::memcpy(out.data(), encrypted.data(), encrypted.size());
    unsigned char segmentNumber[4];
    unsigned char digest[crypto::kMaxDigestSize];
    std::uint32_t segment = 0;
    for (std::size_t at = 0; at < total; at += kSegment, ++segment) {
        putU32(segmentNumber, segment);
        hash.update(segmentSalt).update(segmentNumber, 4).finish(digest);
        const auto segmentIv = ivBlock({reinterpret_cast<const char*>(digest), ivLen});
        const std::size_t n = std::min(kSegment, total - at);
        aes.decrypt(segmentIv.data(), byteData(out) + at, n, byteData(out) + at);
    }
    return out;
}

}  // namespace

std::string decryptAgile(std::string_view info, std::string_view pkg, std::string_view password) {
    const std::string_view xml = info.size() >= 8 ? info.substr(8) : std::string_view{};
    const std::string_view keyData = xmlExtractElement(xml, "keyData");
    const std::string_view encryptedKey = xmlExtractElement(xml, "p:encryptedKey");
    if (keyData.empty() || encryptedKey.empty()) throw Error(kAgileUnsupported);
    const agileCipher cipher = keyDataCipher(keyData);
    const crypto::SecretBytes packageKey =
        unlockPackageKey(cipher, keyData, encryptedKey, password);
    std::string out = decryptSegments(cipher, packageKey, keyData, pkg);
    applyDeclaredSize(out, pkg);
    return out;
}

}  // namespace tessaro::docx
