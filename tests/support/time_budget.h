// Wall-time limits for tests that guard against work growing faster than its input (a
// quadratic walk, a runaway loop). The limits are generous for a plain build on a busy
// machine; sanitized code runs several times slower, so there they stretch tenfold, which
// still catches growth of the wrong order.
#pragma once

#include <chrono>

namespace tessaro::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr double kSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr double kSlowdown = 10;
#else
inline constexpr double kSlowdown = 1;
#endif
#else
inline constexpr double kSlowdown = 1;
#endif

// The wall time a test may take for work that takes `seconds` in a plain build.
inline std::chrono::duration<double> timeBudget(double seconds) {
    return std::chrono::duration<double>(seconds * kSlowdown);
}

}  // namespace tessaro::test
