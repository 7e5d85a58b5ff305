// AES decryption in the three chaining modes that encrypted office packages use.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tessaro::crypto {

enum class AesMode {
    Ecb,   // independent 16-byte blocks
    Cbc,   // cipher block chaining
    Cfb8,  // cipher feedback with an 8-bit window: any length, one AES block per byte
};

inline constexpr std::size_t kAesBlock = 16;

// One key, reused for many messages (the segments of a package).
class AesDecryptor {
public:
    // Throws Error "aes: invalid key size N" unless the key is 16, 24 or 32 bytes long.
    AesDecryptor(AesMode mode, std::string_view key);
    ~AesDecryptor();
    AesDecryptor(const AesDecryptor&) = delete;
    AesDecryptor& operator=(const AesDecryptor&) = delete;

    // Decrypts `n` bytes at `in` into `out` (which may be `in`) as one message starting from
    // the 16-byte `iv` (not read in ECB mode). In ECB and CBC mode `n` must be a multiple of
    // 16; anything else throws Error.
    void decrypt(const unsigned char* iv, const unsigned char* in, std::size_t n,
                 unsigned char* out);

private:
    struct State;
    std::unique_ptr<State> state_;
    AesMode mode_;
};

}  // namespace tessaro::crypto
