// Bytes that must not outlive their use: passwords, derived keys, the package key. The buffer
// is cleared before its memory is returned, and it never grows, so no copy is left behind in
// freed memory by a reallocation.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::crypto {

// Overwrites `n` bytes at `p` with zeros in a way the compiler cannot drop.
void wipe(void* p, std::size_t n);
// Overwrites the whole of `s` (its characters, not its spare capacity) with zeros.
void wipe(std::string& s);

class SecretBytes {
public:
    SecretBytes() = default;
    // `n` zero bytes.
    explicit SecretBytes(std::size_t n) : bytes_(n) {}
    // A copy of `bytes`.
    explicit SecretBytes(std::string_view bytes) : bytes_(bytes.begin(), bytes.end()) {}
    ~SecretBytes() { wipe(bytes_.data(), bytes_.size()); }
    SecretBytes(SecretBytes&& other) noexcept = default;
    SecretBytes& operator=(SecretBytes&& other) noexcept {
        if (this != &other) {
            wipe(bytes_.data(), bytes_.size());
            bytes_ = std::move(other.bytes_);
        }
        return *this;
    }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    unsigned char* data() { return bytes_.data(); }
    const unsigned char* data() const { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
    }
    // Keeps the first `n` bytes (n <= size()); the rest are wiped.
    void truncate(std::size_t n) {
        if (n >= bytes_.size()) return;
        wipe(bytes_.data() + n, bytes_.size() - n);
        bytes_.resize(n);
    }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace tessaro::crypto
