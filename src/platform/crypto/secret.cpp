/*
 * Clears buffers with OPENSSL_cleanse, skipping null pointers and zero lengths.
 */
#include "platform/crypto/secret.h"

#include <openssl/crypto.h>

namespace tessaro::crypto {

void wipe(void* p, std::size_t n) {
    if (p && n) OPENSSL_cleanse(p, n);
}

void wipe(std::string& s) { wipe(s.data(), s.size()); }

}  // namespace tessaro::crypto
