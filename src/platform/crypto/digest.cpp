/*
 * Computes SHA digests incrementally over an OpenSSL context. The constructor picks the algorithm
 * and starts the first digest, update feeds it, and finish writes the result and starts over with
 * the same algorithm. The context is therefore ready for input after construction and after each
 * successful finish.
 */
#include "platform/crypto/digest.h"

#include <openssl/evp.h>

#include "platform/base/error.h"
#include "platform/base/handles.h"
#include "platform/crypto/library.h"

namespace tessaro::crypto {
namespace {

// The result is borrowed from the shared Library and must not be freed by the caller.
const EVP_MD* evpDigest(HashAlg alg) {
    const detail::Library& lib = detail::library();
    switch (alg) {
        case HashAlg::Sha1: return lib.sha1;
        case HashAlg::Sha256: return lib.sha256;
        case HashAlg::Sha384: return lib.sha384;
        case HashAlg::Sha512: return lib.sha512;
    }
    // Reached only for a value outside the enum; digestSize falls back to 20 bytes, which matches
    // SHA-1.
    return lib.sha1;
}

}  // namespace

std::size_t digestSize(HashAlg alg) {
    switch (alg) {
        case HashAlg::Sha1: return 20;
        case HashAlg::Sha256: return 32;
        case HashAlg::Sha384: return 48;
        case HashAlg::Sha512: return 64;
    }
    return 20;
}

struct Hasher::State {
    const EVP_MD* md = nullptr;
    std::unique_ptr<EVP_MD_CTX, Free<EVP_MD_CTX_free>> ctx{EVP_MD_CTX_new()};
};

Hasher::Hasher(HashAlg alg) : state_(std::make_unique<State>()), size_(digestSize(alg)) {
    state_->md = evpDigest(alg);
    if (!state_->ctx || EVP_DigestInit_ex2(state_->ctx.get(), state_->md, nullptr) != 1)
        throw Error("crypto: cannot start a digest");
}

Hasher::~Hasher() = default;

Hasher& Hasher::update(const void* p, std::size_t n) {
    // Skipping zero lengths lets an empty view with a null data pointer through.
    if (n && EVP_DigestUpdate(state_->ctx.get(), p, n) != 1)
        throw Error("crypto: digest update failed");
    return *this;
}

Hasher& Hasher::update(std::string_view bytes) { return update(bytes.data(), bytes.size()); }

void Hasher::finish(unsigned char* out) {
    unsigned int n = 0;
    if (EVP_DigestFinal_ex(state_->ctx.get(), out, &n) != 1 ||
        EVP_DigestInit_ex2(state_->ctx.get(), state_->md, nullptr) != 1)
        throw Error("crypto: digest failed");
}

}  // namespace tessaro::crypto
