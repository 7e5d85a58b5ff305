/*
 * Decrypts AES messages through OpenSSL's EVP interface, with output as long as the input. The
 * constructor binds cipher and key to a context once; each decrypt call restarts that context with
 * its own IV and feeds it the data in chunks. Since decrypting changes the context, one object
 * must not serve two threads at once.
 */
#include "platform/crypto/aes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/crypto/library.h"

namespace tessaro::crypto {

struct AesDecryptor::State {
    std::unique_ptr<EVP_CIPHER_CTX, Free<EVP_CIPHER_CTX_free>> ctx{EVP_CIPHER_CTX_new()};
};

AesDecryptor::AesDecryptor(AesMode mode, std::string_view key)
    : state_(std::make_unique<State>()), mode_(mode) {
    // The index follows the order of the Library arrays, 128, 192, 256 bits: a 24-byte key gives
    // 1.
    int index = key.size() == 16 ? 0 : key.size() == 24 ? 1 : key.size() == 32 ? 2 : -1;
    if (index < 0) throw Error("aes: invalid key size " + std::to_string(key.size()));
    const detail::Library& lib = detail::library();
    const EVP_CIPHER* cipher = mode == AesMode::Ecb   ? lib.aesEcb[index]
                               : mode == AesMode::Cbc ? lib.aesCbc[index]
                                                      : lib.aesCfb8[index];
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // The IV stays null here because decrypt supplies one per message. With padding on, EVP would
    // hold back the last block and the length check in decrypt would fail.
    if (!state_->ctx || EVP_DecryptInit_ex2(state_->ctx.get(), cipher, k, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(state_->ctx.get(), 0) != 1)
        throw Error("aes: cannot set up the cipher");
}

AesDecryptor::~AesDecryptor() = default;

void AesDecryptor::decrypt(const unsigned char* iv, const unsigned char* in, std::size_t n,
                           unsigned char* out) {
    if (mode_ != AesMode::Cfb8 && n % kAesBlock != 0)
        throw Error("aes: data is not a whole number of blocks");
    EVP_CIPHER_CTX* ctx = state_->ctx.get();
    // Null cipher and key keep those from the constructor; only the chaining restarts.
    if (EVP_DecryptInit_ex2(ctx, nullptr, nullptr, mode_ == AesMode::Ecb ? nullptr : iv,
                            nullptr) != 1)
        throw Error("aes: cannot start a message");
    // EVP counts in int; a chunk is a whole number of blocks, so chaining carries over.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (n > 0) {
        std::size_t take = std::min(n, kChunk);
        int written = 0;
        if (EVP_DecryptUpdate(ctx, out, &written, in, static_cast<int>(take)) != 1 ||
            static_cast<std::size_t>(written) != take)
            throw Error("aes: decryption failed");
        in += take;
        out += take;
        n -= take;
    }
}

}  // namespace tessaro::crypto
