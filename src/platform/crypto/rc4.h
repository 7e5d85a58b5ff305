// The RC4 stream cipher, for RC4 CryptoAPI encrypted packages. OpenSSL 3 keeps RC4 in its
// legacy provider; where that provider is not installed a small implementation of our own
// gives the same keystream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace tessaro::crypto {

class Rc4 {
public:
    enum class Engine { Auto, BuiltIn };

    // Keys of 1 to 256 bytes; an empty or longer key throws Error "rc4: invalid key size N".
    // Engine::Auto uses OpenSSL when its legacy provider is there, else the built-in cipher.
    explicit Rc4(std::string_view key, Engine engine = Engine::Auto);
    ~Rc4();
    Rc4(const Rc4&) = delete;
    Rc4& operator=(const Rc4&) = delete;

    // XORs the next `n` bytes of the keystream into `in`, writing to `out` (may be `in`).
    void apply(const unsigned char* in, std::size_t n, unsigned char* out);

private:
    struct OpenSsl;
    std::unique_ptr<OpenSsl> openssl_;
    std::array<std::uint8_t, 256> s_{};
    std::uint8_t i_ = 0, j_ = 0;
};

// Whether Engine::Auto gets RC4 from OpenSSL's legacy provider on this machine.
bool rc4FromOpenSsl();

}  // namespace tessaro::crypto
