// SHA-1 and SHA-2 message digests.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tessaro::crypto {

enum class HashAlg { Sha1, Sha256, Sha384, Sha512 };

// Digest length in bytes: 20, 32, 48 or 64.
std::size_t digestSize(HashAlg alg);

// The largest digest length of any HashAlg.
inline constexpr std::size_t kMaxDigestSize = 64;

// An incremental digest. One object is reused for many digests (the hash chains of password
// key derivations run hundreds of thousands of them), so finishing also starts the next.
class Hasher {
public:
    explicit Hasher(HashAlg alg);
    ~Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;

    std::size_t size() const { return size_; }
    Hasher& update(std::string_view bytes);
    Hasher& update(const void* p, std::size_t n);
    // Writes the digest of everything given since the last finish (or construction) to `out`,
    // size() bytes, and starts a new digest.
    void finish(unsigned char* out);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::size_t size_ = 0;
};

}  // namespace tessaro::crypto
