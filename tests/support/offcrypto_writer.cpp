/*
 * Encrypts a package under a password in one of three Office schemes and returns two streams:
 * info, which describes the encryption, and package, which holds the data. Each scheme hashes the
 * salted password into a key and stores an encrypted random verifier with its encrypted hash, by
 * which a reader can test a password. The package stream starts with the plain length in 8
 * unencrypted bytes. Salts and keys come from a generator seeded by the options, so the order of
 * the randomBytes calls shapes the output. encryptedContainer wraps the two streams in a compound
 * file.
 */
#include "support/offcrypto_writer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>

#include "support/cfb_writer.h"

namespace tessaro::test {
namespace {

std::string u32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

std::string u64(std::uint64_t v) {
    return u32(static_cast<std::uint32_t>(v)) + u32(static_cast<std::uint32_t>(v >> 32));
}

std::string randomBytes(std::mt19937& rng, std::size_t n) {
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

// UTF-8 (assumed well formed) to UTF-16LE.
std::string utf16(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        // The lead byte gives the sequence length and the high bits. For E2 82 AC, n is 3 and c
        // goes 0x2, 0x82, 0x20AC, written as AC 20.
        int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        auto unit = [&](char32_t u) {
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        };
        // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600 after the subtraction,
        // which gives D83D and DE00.
        if (c > 0xFFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

// Hyphens and case are ignored, so "SHA-512" and "sha512" name the same digest.
const EVP_MD* mdNamed(std::string_view name) {
    std::string key;
    for (char c : name)
        if (c != '-') key.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (key == "SHA256") return EVP_sha256();
    if (key == "SHA384") return EVP_sha384();
    if (key == "SHA512") return EVP_sha512();
    return EVP_sha1();  // also for names the decryptor must refuse
}

std::string digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(data.data(), data.size(), out, &n, md, nullptr) != 1)
        throw std::runtime_error("digest failed");
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string sha1(std::string_view data) { return digest(EVP_sha1(), data); }

const EVP_CIPHER* aesCipher(std::size_t keyBytes, bool cbc) {
    switch (keyBytes) {
        case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
        case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
        case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    }
    throw std::invalid_argument("AES key size");
}

// AES encryption of whole blocks, ECB or CBC.
std::string aesEncrypt(std::string_view key, std::string_view iv, std::string_view data, bool cbc) {
    // Padding is switched off below, so the output is as long as the input and OpenSSL would hold
    // back a partial block; callers fill up with pad16 first.
    if (data.size() % 16) throw std::invalid_argument("not whole blocks");
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(data.size(), '\0');
    int n = 0;
    bool ok = EVP_EncryptInit_ex(ctx, aesCipher(key.size(), cbc), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()),
                                 cbc ? reinterpret_cast<const unsigned char*>(iv.data()) : nullptr) == 1 &&
              EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                                reinterpret_cast<const unsigned char*>(data.data()),
                                static_cast<int>(data.size())) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) throw std::runtime_error("AES failed");
    return out;
}

// 8-bit cipher feedback built by hand on the single AES block: the register starts as the
// IV; each byte is XORed with the first byte of the encrypted register, and the cipher byte
// is shifted in.
std::string aesCfb8Encrypt(std::string_view key, std::string_view iv, std::string_view data) {
    std::string reg(iv.substr(0, 16));
    std::string out(data.size(), '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::string block = aesEncrypt(key, {}, reg, false);
        out[i] = static_cast<char>(data[i] ^ block[0]);
        // The register keeps its 16 bytes: one leaves at the front as the new cipher byte joins at
        // the end.
        reg = reg.substr(1) + out[i];
    }
    return out;
}

// Fills with zeros up to a multiple of 16: a 20-byte SHA-1 becomes 32 bytes, while 16 bytes or
// none stay as they are.
std::string pad16(std::string s) {
    s.resize((s.size() + 15) / 16 * 16, '\0');
    return s;
}

// Works in place. The state is local, so each call restarts the key stream, and data that shares
// one stream must be passed in one call. The key must not be empty, since its size is a divisor.
void rc4(std::string_view key, std::string& data) {
    unsigned char st[256];
    for (int i = 0; i < 256; ++i) st[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + st[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(st[i], st[j]);
    }
    int i = 0, j = 0;
    for (char& c : data) {
        i = (i + 1) & 0xFF;
        j = (j + st[i]) & 0xFF;
        std::swap(st[i], st[j]);
        c = static_cast<char>(c ^ st[(st[i] + st[j]) & 0xFF]);
    }
}

// The binary EncryptionHeader with its CSP name.
std::string encryptionHeader(std::uint32_t flags, std::uint32_t algId, std::uint32_t keySize,
                             std::uint32_t providerType, std::string_view csp) {
    // Eight 4-byte fields come before the name, which ends in a two-byte zero; callers write the
    // total length in front.
    return u32(flags) + u32(0) + u32(algId) + u32(0x8004) + u32(keySize) + u32(providerType) +
           u32(0) + u32(0) + utf16(csp) + std::string(2, '\0');
}

std::string base64(std::string_view bytes) {
    // EVP_EncodeBlock adds a terminating zero, hence the extra byte that the resize drops again:
    // 20 bytes need 4 * 7 = 28 characters plus 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace

EncryptedStreams encryptRc4CryptoApi(std::string_view plain, std::string_view password,
                                     const Rc4Options& o) {
    std::mt19937 rng(o.seed);
    const std::string salt = randomBytes(rng, 16);
    const std::string verifier = randomBytes(rng, 16);
    const std::string h0 = sha1(salt + utf16(password));
    const std::size_t keyBytes = o.keyBits / 8;
    // The password is hashed once into h0, and a block's key is the start of SHA-1 over h0 and the
    // block number. SHA-1 gives 20 bytes, which caps the key length.
    auto blockKey = [&](std::uint32_t block) {
        std::string k = sha1(h0 + u32(block)).substr(0, std::min<std::size_t>(keyBytes, 20));
        // A 40-bit key is handed to RC4 as its 5 derived bytes followed by 11 zeros; the longer
        // key changes the key schedule.
        if (keyBytes == 5) k.resize(16, '\0');
        return k;
    };

    // writeKeySizeZero changes just the header field; the key is still derived with o.keyBits.
    std::string header = encryptionHeader(0x04, 0x6801, o.writeKeySizeZero ? 0 : o.keyBits, 1,
                                          "Microsoft Enhanced Cryptographic Provider v1.0");
    // The verifier and its hash are encrypted as one run of 36 bytes and split afterwards.
    // Encrypting the hash on its own would restart the key stream and give other bytes.
    std::string check = verifier + sha1(verifier);
    rc4(blockKey(0), check);
    EncryptedStreams out;
    // The explicit length keeps the zero bytes of the literal, at which the string would otherwise
    // end.
    out.info = std::string("\x04\x00\x02\x00", 4) + u32(0x04) + u32(static_cast<std::uint32_t>(header.size())) +
               header + u32(16) + salt + check.substr(0, 16) + u32(20) + check.substr(16);

    std::string data(plain);
    // Each 512-byte block gets a key of its own number: 1000 bytes are encrypted as 512 under key
    // 0 and 488 under key 1. The length does not change.
    for (std::size_t at = 0, block = 0; at < data.size(); at += 512, ++block) {
        std::string piece = data.substr(at, 512);
        rc4(blockKey(static_cast<std::uint32_t>(block)), piece);
        data.replace(at, piece.size(), piece);
    }
    out.package = u64(plain.size()) + data;
    return out;
}

EncryptedStreams encryptStandard(std::string_view plain, std::string_view password,
                                 const StandardOptions& o) {
    std::mt19937 rng(o.seed);
    const std::string salt = randomBytes(rng, 16);
    const std::string verifier = randomBytes(rng, 16);

    std::string h = sha1(salt + utf16(password));
    // The counter goes in front of the previous hash as 4 little-endian bytes; swapping the two
    // would give a different key.
    for (std::uint32_t i = 0; i < 50000; ++i) h = sha1(u32(i) + h);
    const std::string hfinal = sha1(h + u32(0));
    // The hash is XORed into the first 20 bytes of two 64-byte pads, and the digests of both give
    // 40 bytes. A 128-bit key uses 16 bytes of the first digest, a 256-bit key needs 12 of the
    // second as well.
    std::string x1(64, '\x36'), x2(64, '\x5C');
    for (int i = 0; i < 20; ++i) {
        x1[i] = static_cast<char>(x1[i] ^ hfinal[i]);
        x2[i] = static_cast<char>(x2[i] ^ hfinal[i]);
    }
    const std::string key = (sha1(x1) + sha1(x2)).substr(0, o.keyBits / 8);

    // Sizes other than 128 and 192 get the last identifier here; aesCipher then throws unless the
    // key is 32 bytes.
    const std::uint32_t algId = o.keyBits == 128 ? 0x660E : o.keyBits == 192 ? 0x660F : 0x6610;
    std::string header = encryptionHeader(0x24, algId, o.writeKeySizeZero ? 0 : o.keyBits, 0x18,
                                          "Microsoft Enhanced RSA and AES Cryptographic Provider");
    EncryptedStreams out;
    out.info = std::string("\x04\x00\x02\x00", 4) + u32(0x24) + u32(static_cast<std::uint32_t>(header.size())) +
               header + u32(16) + salt + aesEncrypt(key, {}, verifier, false) + u32(20) +
               aesEncrypt(key, {}, pad16(sha1(verifier)), false);
    // Zero padding cannot be told from data, so the length in front marks the end: 100 plain bytes
    // are stored as 112.
    out.package = u64(plain.size()) + aesEncrypt(key, {}, pad16(std::string(plain)), false);
    return out;
}

EncryptedStreams encryptAgile(std::string_view plain, std::string_view password,
                              const AgileOptions& o) {
    std::mt19937 rng(o.seed);
    const EVP_MD* md = mdNamed(o.hashAlgorithm);
    const std::size_t hashSize = static_cast<std::size_t>(EVP_MD_get_size(md));
    const std::size_t kb = o.keyBits / 8;
    // keySalt goes into the IVs of the package segments; passwordSalt goes into the password hash
    // and is the IV of the three values encrypted under it.
    const std::string keySalt = randomBytes(rng, 16);
    const std::string passwordSalt = randomBytes(rng, 16);
    // The package is encrypted with this random key, and the password protects just the key
    // itself.
    const std::string packageKey = randomBytes(rng, kb);
    const std::string verifierInput = randomBytes(rng, 16);
    const bool cfb = o.cipherChaining == "ChainingModeCFB";
    // CFB works byte by byte and keeps the length, while CBC needs whole blocks: 100 bytes stay
    // 100 or become 112.
    auto encrypt = [&](std::string_view key, std::string_view iv, std::string_view data) {
        return cfb ? aesCfb8Encrypt(key, iv, data) : aesEncrypt(key, iv, pad16(std::string(data)), true);
    };

    std::string h = digest(md, passwordSalt + utf16(password));
    // A descriptor without spinCount means no rounds.
    const std::uint32_t rounds = o.writeSpinCount ? o.spinCount : 0;
    for (std::uint32_t i = 0; i < rounds; ++i) h = digest(md, u32(i) + h);
    // Hashing h with a different constant for each purpose gives the three values separate keys.
    // The digest is cut or filled with 0x36 to the key size: for a 32-byte key SHA-512 loses 32
    // bytes, and SHA-1 gains 12.
    auto passwordKey = [&](std::string_view blockKey) {
        std::string k = digest(md, h + std::string(blockKey));
        k.resize(kb, '\x36');
        return k;
    };
    const std::string encInput =
        encrypt(passwordKey({"\xFE\xA7\xD2\x76\x3B\x4B\x9E\x79", 8}), passwordSalt, verifierInput);
    // The hash is padded before encryption, so it has whole blocks under CFB too: 20 bytes of
    // SHA-1 become 32.
    const std::string encValue = encrypt(passwordKey({"\xD7\xAA\x0F\x6D\x30\x61\x34\x4E", 8}),
                                         passwordSalt, pad16(digest(md, verifierInput)));
    const std::string encKey =
        encrypt(passwordKey({"\x14\x6E\x0B\xE7\xAB\xAC\xD0\xD6", 8}), passwordSalt, packageKey);

    std::string data;
    data.reserve(plain.size() + 16);
    // The IV comes from the segment number, so each segment can be decrypted without the one
    // before. 4096 is a multiple of 16, so padding falls in the last segment alone: 5000 bytes
    // under CBC become 4096 + 912.
    for (std::size_t at = 0, segment = 0; at < plain.size(); at += 4096, ++segment) {
        std::string iv = digest(md, keySalt + u32(static_cast<std::uint32_t>(segment))).substr(0, 16);
        data += encrypt(packageKey, iv, plain.substr(at, 4096));
    }

    // Shared by keyData and the password entry. The names are written as given, even where mdNamed
    // fell back to SHA-1, and cipherAlgorithm has no effect on the encryption, which is AES.
    const std::string common = " saltSize=\"16\" blockSize=\"16\" keyBits=\"" + std::to_string(o.keyBits) +
                               "\" hashSize=\"" + std::to_string(hashSize) + "\" cipherAlgorithm=\"" +
                               o.cipherAlgorithm + "\" cipherChaining=\"" + o.cipherChaining +
                               "\" hashAlgorithm=\"" + o.hashAlgorithm + "\"";
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
        "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
        "<keyData" + common + " saltValue=\"" + base64(keySalt) + "\"/>"
        "<dataIntegrity encryptedHmacKey=\"" + base64(randomBytes(rng, 64)) +
        "\" encryptedHmacValue=\"" + base64(randomBytes(rng, 64)) + "\"/>"
        "<keyEncryptors><keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
        "<" + o.keyEncryptorElement +
        (o.writeSpinCount ? " spinCount=\"" + std::to_string(o.spinCount) + "\"" : std::string()) + common +
        " saltValue=\"" + base64(passwordSalt) + "\" encryptedVerifierHashInput=\"" + base64(encInput) +
        "\" encryptedVerifierHashValue=\"" + base64(encValue) + "\" encryptedKeyValue=\"" +
        base64(encKey) + "\"/></keyEncryptor></keyEncryptors></encryption>";

    EncryptedStreams out;
    // The 8 bytes contain zeros and need the explicit length; the XML then runs to the end of the
    // stream.
    out.info = std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + xml;
    out.package = u64(plain.size()) + data;
    return out;
}

std::string encryptedContainer(const EncryptedStreams& streams, int majorVersion) {
    // Readers look the two streams up by these names, directly under the root.
    return writeCfb({{"EncryptionInfo", streams.info}, {"EncryptedPackage", streams.package}},
                    majorVersion);
}

}  // namespace tessaro::test
