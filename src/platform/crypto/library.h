// The OpenSSL library context that every primitive here uses, and the algorithms fetched from
// it once. Internal to platform/crypto.
//
// The context is our own rather than OpenSSL's process-wide default, so loading the legacy
// provider (where RC4 lives in OpenSSL 3) changes nothing for any other user of libcrypto in
// the process, and no system configuration file decides which algorithms we get.
#pragma once

#include <openssl/evp.h>

namespace tessaro::crypto::detail {

struct Library {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_MD* sha1 = nullptr;
    EVP_MD* sha256 = nullptr;
    EVP_MD* sha384 = nullptr;
    EVP_MD* sha512 = nullptr;
    EVP_CIPHER* aesEcb[3] = {};   // 128, 192, 256-bit keys
    EVP_CIPHER* aesCbc[3] = {};
    EVP_CIPHER* aesCfb8[3] = {};
    EVP_CIPHER* rc4 = nullptr;     // null when the legacy provider is not installed
};

// Built on first use (thread-safe) and kept until the process ends. Throws Error when the
// default provider or one of its digests and ciphers cannot be had.
const Library& library();

}  // namespace tessaro::crypto::detail
