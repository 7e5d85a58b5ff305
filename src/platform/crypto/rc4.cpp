/*
 * Applies the RC4 keystream with one of two engines. The constructor chooses the engine and keys
 * it; afterwards a non-null openssl_ tells apply which one to run. Either way the keystream
 * position moves on with each apply, so one message may be passed in pieces, and starting again
 * from the first keystream byte takes a new object.
 */
#include "platform/crypto/rc4.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/crypto/library.h"
#include "platform/crypto/secret.h"

namespace tessaro::crypto {

struct Rc4::OpenSsl {
    std::unique_ptr<EVP_CIPHER_CTX, Free<EVP_CIPHER_CTX_free>> ctx{EVP_CIPHER_CTX_new()};
};

bool rc4FromOpenSsl() { return detail::library().rc4 != nullptr; }

Rc4::Rc4(std::string_view key, Engine engine) {
    // An empty key would make the modulo in the key schedule divide by zero.
    if (key.empty() || key.size() > 256)
        throw Error("rc4: invalid key size " + std::to_string(key.size()));
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // Engine::BuiltIn leaves this null even where OpenSSL offers RC4, and does not build the
    // library.
    const EVP_CIPHER* cipher = engine == Engine::Auto ? detail::library().rc4 : nullptr;
    if (cipher) {
        openssl_ = std::make_unique<OpenSsl>();
        EVP_CIPHER_CTX* ctx = openssl_->ctx.get();
        // The key length is a parameter of the context: set it before the key itself.
        std::size_t keyLen = key.size();
        OSSL_PARAM params[] = {OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLen),
                               OSSL_PARAM_construct_end()};
        if (!ctx || EVP_DecryptInit_ex2(ctx, cipher, nullptr, nullptr, params) != 1 ||
            EVP_DecryptInit_ex2(ctx, nullptr, k, nullptr, nullptr) != 1)
            throw Error("rc4: cannot set up the cipher");
        return;
    }
    // Key scheduling.
    for (int n = 0; n < 256; ++n) s_[n] = static_cast<std::uint8_t>(n);
    std::uint8_t j = 0;
    for (int n = 0; n < 256; ++n) {
        // The cast keeps j modulo 256, and a short key repeats: with 5 bytes, n = 7 uses k[2].
        j = static_cast<std::uint8_t>(j + s_[n] + k[n % key.size()]);
        std::swap(s_[n], s_[j]);
    }
}

Rc4::~Rc4() { wipe(s_.data(), s_.size()); }

void Rc4::apply(const unsigned char* in, std::size_t n, unsigned char* out) {
    if (openssl_) {
        // EVP takes lengths as int, and 2^30 fits. A stream cipher has no blocks, so any cut point
        // will do.
        constexpr std::size_t kChunk = std::size_t{1} << 30;
        while (n > 0) {
            std::size_t take = std::min(n, kChunk);
            int written = 0;
            if (EVP_DecryptUpdate(openssl_->ctx.get(), out, &written, in,
                                  static_cast<int>(take)) != 1)
                throw Error("rc4: decryption failed");
            in += take;
            out += take;
            n -= take;
        }
        return;
    }
    // i_ and j_ are members so that 3 bytes followed by 5 give the same output as 8 at once.
    for (std::size_t k = 0; k < n; ++k) {
        i_ = static_cast<std::uint8_t>(i_ + 1);
        j_ = static_cast<std::uint8_t>(j_ + s_[i_]);
        std::swap(s_[i_], s_[j_]);
        // The input byte is read before the output byte is written, which is what allows in and
        // out to be the same buffer.
        out[k] = in[k] ^ s_[static_cast<std::uint8_t>(s_[i_] + s_[j_])];
    }
}

}  // namespace tessaro::crypto
