/*
 * Builds one private OpenSSL context, loads its providers and fetches the digests and ciphers by
 * name. The default provider and its algorithms are required, while RC4 is optional. Callers share
 * the one result through library() and borrow its pointers without freeing them.
 */
#include "platform/crypto/library.h"

#include <openssl/provider.h>

#include "platform/base/error.h"

namespace tessaro::crypto::detail {
namespace {

// Owns every pointer in its Library. A constructor that throws gets no destructor call, so
// failures after the context exists go through fail(), which releases what was built so far.
class OwnedLibrary {
public:
    OwnedLibrary() {
        lib_.ctx = OSSL_LIB_CTX_new();
        if (!lib_.ctx) throw Error("crypto: cannot create the OpenSSL library context");
        defaultProvider_ = OSSL_PROVIDER_load(lib_.ctx, "default");
        if (!defaultProvider_) fail("cannot load the OpenSSL default provider");
        // RC4 is only in the legacy provider; without it the built-in RC4 takes over.
        legacyProvider_ = OSSL_PROVIDER_load(lib_.ctx, "legacy");

        lib_.sha1 = digest("SHA1");
        lib_.sha256 = digest("SHA256");
        lib_.sha384 = digest("SHA384");
        lib_.sha512 = digest("SHA512");
        const char* ecb[3] = {"AES-128-ECB", "AES-192-ECB", "AES-256-ECB"};
        const char* cbc[3] = {"AES-128-CBC", "AES-192-CBC", "AES-256-CBC"};
        const char* cfb8[3] = {"AES-128-CFB8", "AES-192-CFB8", "AES-256-CFB8"};
        for (int i = 0; i < 3; ++i) {
            lib_.aesEcb[i] = cipher(ecb[i]);
            lib_.aesCbc[i] = cipher(cbc[i]);
            lib_.aesCfb8[i] = cipher(cfb8[i]);
        }
        // A failed fetch is no error here: rc4 stays null, which callers take as the sign to use
        // the built-in cipher.
        if (legacyProvider_) lib_.rc4 = EVP_CIPHER_fetch(lib_.ctx, "RC4", nullptr);
    }

    ~OwnedLibrary() { release(); }
    OwnedLibrary(const OwnedLibrary&) = delete;
    OwnedLibrary& operator=(const OwnedLibrary&) = delete;

    const Library& get() const { return lib_; }

private:
    [[noreturn]] void fail(const char* what) {
        release();
        throw Error(std::string("crypto: ") + what);
    }

    EVP_MD* digest(const char* name) {
        EVP_MD* md = EVP_MD_fetch(lib_.ctx, name, nullptr);
        if (!md) fail("digest missing from the OpenSSL default provider");
        return md;
    }

    EVP_CIPHER* cipher(const char* name) {
        EVP_CIPHER* c = EVP_CIPHER_fetch(lib_.ctx, name, nullptr);
        if (!c) fail("cipher missing from the OpenSSL default provider");
        return c;
    }

    // Frees in reverse order of dependence: algorithms, then the providers they came from, then
    // the context. It also runs on a half-filled Library, where the OpenSSL free functions ignore
    // null pointers.
    void release() {
        EVP_MD_free(lib_.sha1);
        EVP_MD_free(lib_.sha256);
        EVP_MD_free(lib_.sha384);
        EVP_MD_free(lib_.sha512);
        for (int i = 0; i < 3; ++i) {
            EVP_CIPHER_free(lib_.aesEcb[i]);
            EVP_CIPHER_free(lib_.aesCbc[i]);
            EVP_CIPHER_free(lib_.aesCfb8[i]);
        }
        EVP_CIPHER_free(lib_.rc4);
        if (legacyProvider_) OSSL_PROVIDER_unload(legacyProvider_);
        if (defaultProvider_) OSSL_PROVIDER_unload(defaultProvider_);
        OSSL_LIB_CTX_free(lib_.ctx);
        // Leaves only nulls, so a repeated release would free nothing twice.
        lib_ = Library{};
        legacyProvider_ = defaultProvider_ = nullptr;
    }

    Library lib_;
    OSSL_PROVIDER* defaultProvider_ = nullptr;
    OSSL_PROVIDER* legacyProvider_ = nullptr;
};

}  // namespace

const Library& library() {
    // If construction throws, the static stays uninitialised and the next call tries again.
    static const OwnedLibrary owned;
    return owned.get();
}

}  // namespace tessaro::crypto::detail
