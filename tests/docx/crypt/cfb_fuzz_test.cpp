// Damaged compound files: truncated, with chains that loop, with sector shifts of any size
// and with random bytes changed. Each must open or fail with a message, quickly, and the
// sanitizer builds check that nothing reads or writes out of bounds on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "crypt_fixture.h"
#include "docx/crypt/cfb.h"
#include "docx/crypt/offcrypto.h"
#include "support/time_budget.h"

namespace tessaro::docx {
namespace {

using namespace crypt_test;

// Opens the container, reads both streams and decrypts it; only Error may come out.
void exercise(const std::string& container) {
    try {
        cfbReader r = openCFB(container);
        r.readStream("EncryptionInfo");
        r.readStream("EncryptedPackage");
    } catch (const Error&) {
    }
    try {
        DecryptOOXML(container, "pw");
    } catch (const Error&) {
    }
}

std::vector<std::string> seeds() {
    const std::string plain = plainBytes(9000);
    test::AgileOptions agile;
    agile.spinCount = 2;  // a changed digit can make it at most 9
    std::vector<std::string> out;
    for (int major : {3, 4}) {
        out.push_back(test::encryptedContainer(test::encryptAgile(plain, "pw", agile), major));
        out.push_back(test::encryptedContainer(test::encryptStandard(plain, "pw"), major));
        out.push_back(test::encryptedContainer(test::encryptRc4CryptoApi(plain, "pw"), major));
    }
    return out;
}

class Timer {
public:
    ~Timer() {
        EXPECT_LT(std::chrono::steady_clock::now() - start_, tessaro::test::timeBudget(120));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST(CfbFuzz, TruncatedContainers) {
    Timer t;
    for (const auto& seed : seeds())
        for (std::size_t n = 0; n < seed.size(); n += n < 1024 ? 61 : 509) exercise(seed.substr(0, n));
}

TEST(CfbFuzz, HeaderFieldsOfAnyValue) {
    Timer t;
    std::mt19937 rng(1);
    const std::size_t fields[] = {26, 30, 44, 48, 60, 68, 72, 76, 80};
    for (const auto& seed : seeds()) {
        // Every sector shift of a version other than 3 and 4.
        for (std::uint32_t shift : {0u, 1u, 2u, 5u, 6u, 7u, 8u, 10u, 16u, 17u, 31u, 32u, 63u, 64u, 65535u}) {
            std::string c = seed;
            c[26] = 5;
            c[30] = static_cast<char>(shift & 0xFF);
            c[31] = static_cast<char>(shift >> 8);
            exercise(c);
        }
        for (int i = 0; i < 200; ++i) {
            std::string c = seed;
            put32(c, fields[rng() % std::size(fields)], rng() % 4 ? rng() % 64 : rng());
            exercise(c);
        }
    }
}

TEST(CfbFuzz, ChainsThatLoopOrPointAnywhere) {
    Timer t;
    std::mt19937 rng(2);
    for (const auto& seed : seeds()) {
        const std::size_t sect = seed[26] == 4 ? 4096 : 512;
        const std::uint32_t fatSector = static_cast<unsigned char>(seed[76]) |
                                        (static_cast<unsigned char>(seed[77]) << 8);
        const std::size_t fat = (fatSector + 1) * sect;
        const std::size_t entries = std::min(sect, seed.size() - fat) / 4;
        for (int i = 0; i < 300; ++i) {
            std::string c = seed;
            const std::size_t k = rng() % entries;
            // Self-loops, loops back to the start, and numbers near the reserved ones.
            const std::uint32_t values[] = {static_cast<std::uint32_t>(k), 0, 1, 0xFFFFFFFA,
                                            0xFFFFFFFD, static_cast<std::uint32_t>(rng() % 64)};
            put32(c, fat + 4 * k, values[rng() % std::size(values)]);
            exercise(c);
        }
    }
}

TEST(CfbFuzz, RandomBytesChanged) {
    Timer t;
    std::mt19937 rng(3);
    for (const auto& seed : seeds()) {
        for (int i = 0; i < 300; ++i) {
            std::string c = seed;
            const int flips = 1 + static_cast<int>(rng() % 8);
            for (int f = 0; f < flips; ++f) {
                // Mostly the header, the directory and the tables, which sit at the two ends.
                std::size_t at = rng() % 2 ? rng() % std::min<std::size_t>(c.size(), 1024)
                                           : c.size() - 1 - rng() % std::min<std::size_t>(c.size(), 4096);
                c[at] = static_cast<char>(rng() & 0xFF);
            }
            exercise(c);
        }
    }
}

}  // namespace
}  // namespace tessaro::docx
