/*
 * Turns a password into the salted, optionally iterated hash that keys are built from, and reads
 * the little-endian fields around the encrypted data. Offsets are not checked by the readers, so
 * callers test stream sizes first. The views in the returned field struct stay valid only as long
 * as the stream they were cut from.
 */
#include "docx/crypt/offcrypto_format.h"

#include <cstring>

#include "platform/base/utf8.h"

namespace tessaro::docx {

crypto::SecretBytes utf16LE(std::string_view password) {
    // UTF-16 takes at most two bytes per byte of UTF-8 (a four-byte character becomes a
    // surrogate pair, a bad byte one U+FFFD): size the buffer once, so no copy of the password
    // is left behind by a reallocation.
    crypto::SecretBytes out(password.size() * 2);
    std::size_t n = 0;
    auto put = [&](char32_t unit) {
        out.data()[n++] = static_cast<unsigned char>(unit & 0xFF);
        out.data()[n++] = static_cast<unsigned char>(unit >> 8);
    };
    for (std::size_t pos = 0; pos < password.size();) {
        auto [c, len] = text::decodeUtf8At(password, pos);
        pos += len;
        if (c > 0xFFFF) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give the
            // pair D83D DE00, stored as 3D D8 00 DE.
            c -= 0x10000;
            put(0xD800 + (c >> 10));
            put(0xDC00 + (c & 0x3FF));
        } else {
            put(c);
        }
    }
    // ASCII text fills the buffer exactly; longer UTF-8 sequences use less, so the unused tail is
    // cut off before anything is hashed.
    out.truncate(n);
    return out;
}

crypto::SecretBytes iteratedPasswordHash(crypto::HashAlg alg, std::string_view password,
                                         std::string_view salt, std::uint32_t rounds) {
    crypto::Hasher hash(alg);
    const std::size_t d = hash.size();
    crypto::SecretBytes buf(4 + d);  // the round number, then the running hash
    {
        crypto::SecretBytes pw = utf16LE(password);
        hash.update(salt).update(pw.view()).finish(buf.data() + 4);
    }
    // Each digest overwrites its own input at offset 4, which leaves the buffer ready for the next
    // round number. With `rounds` 0 the loop is skipped and the plain salted hash is returned, as
    // the RC4 scheme needs.
    for (std::uint32_t i = 0; i < rounds; ++i) {
        putU32(buf.data(), i);
        hash.update(buf.data(), buf.size()).finish(buf.data() + 4);
    }
    crypto::SecretBytes h(d);
    std::memcpy(h.data(), buf.data() + 4, d);
    return h;
}

void putU32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::uint32_t readU32(std::string_view bytes, std::size_t offset) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t readU64(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint64_t>(readU32(bytes, offset)) |
           (static_cast<std::uint64_t>(readU32(bytes, offset + 4)) << 32);
}

FixedEncryptionInfo readFixedEncryptionInfo(std::string_view info) {
    FixedEncryptionInfo f;
    f.headerSize = readU32(info, 8);
    // The offsets after the header all shift with H: for H = 32 the salt size is at 44, the salt
    // at 48, the verifier at 64, its hash size at 80 and its hash from 84.
    const std::size_t h = f.headerSize;
    f.keySize = readU32(info, 12 + 16);
    f.saltSize = readU32(info, 12 + h);
    f.salt = info.substr(16 + h, 16);
    f.encryptedVerifier = info.substr(32 + h, 16);
    f.verifierHashSize = readU32(info, 48 + h);
    f.encryptedVerifierHash = info.substr(52 + h);
    return f;
}

void applyDeclaredSize(std::string& decrypted, std::string_view encryptedPackage) {
    // Read as signed, a size with the top bit set turns negative and leaves the data uncut, as 0
    // does. A size of 1000 cuts 1024 decrypted bytes to 1000.
    auto declared = static_cast<std::int64_t>(readU64(encryptedPackage, 0));
    if (declared > 0 && static_cast<std::uint64_t>(declared) <= decrypted.size())
        decrypted.resize(static_cast<std::size_t>(declared));
}

}  // namespace tessaro::docx
