#include "cli/duration.h"

#include <cstdint>

namespace tessaro::cli {

namespace {

// Appends "." and the `prec` low decimal digits of `v` without trailing zeros (nothing when
// they are all zero) and returns what is left above them.
std::uint64_t appendFraction(std::string& tail, std::uint64_t v, int prec) {
    std::string digits;
    bool significant = false;
    for (int i = 0; i < prec; ++i) {
        char d = static_cast<char>('0' + v % 10);
        significant = significant || d != '0';
        if (significant) digits.insert(digits.begin(), d);
        v /= 10;
    }
    if (significant) tail.insert(0, "." + digits);
    return v;
}

}  // namespace

std::string formatDuration(std::chrono::nanoseconds d) {
    const bool negative = d.count() < 0;
    // Unsigned, so that the most negative value still has a magnitude.
    std::uint64_t u = static_cast<std::uint64_t>(d.count());
    if (negative) u = ~u + 1;
    constexpr std::uint64_t kSecond = 1'000'000'000;
    std::string text;
    if (u == 0) return "0s";
    if (u < kSecond) {
        std::string tail;
        std::string unit;
        int prec = 0;
        if (u < 1'000) {
            unit = "ns";
        } else if (u < 1'000'000) {
            unit = "\u00b5s";
            prec = 3;
        } else {
            unit = "ms";
            prec = 6;
        }
        u = appendFraction(tail, u, prec);
        text = std::to_string(u) + tail + unit;
    } else {
        std::string tail = "s";
        u = appendFraction(tail, u, 9);
        text = std::to_string(u % 60) + tail;
        u /= 60;
        if (u > 0) {
            text = std::to_string(u % 60) + "m" + text;
            u /= 60;
            if (u > 0) text = std::to_string(u) + "h" + text;
        }
    }
    return negative ? "-" + text : text;
}

std::chrono::nanoseconds roundToMillisecond(std::chrono::nanoseconds d) {
    constexpr std::int64_t kMs = 1'000'000;
    std::int64_t n = d.count();
    std::int64_t r = n % kMs;  // takes the sign of n
    if (r < 0) r = -r;
    if (r + r < kMs) return std::chrono::nanoseconds(n < 0 ? n + r : n - r);
    // Away from zero, unless that would overflow.
    if (n < 0) {
        if (n >= INT64_MIN + (kMs - r)) return std::chrono::nanoseconds(n - (kMs - r));
        return d;
    }
    if (n <= INT64_MAX - (kMs - r)) return std::chrono::nanoseconds(n + (kMs - r));
    return d;
}

}  // namespace tessaro::cli
