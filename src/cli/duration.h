// Durations written as short text: "350ms", "1.5s", "1m1.2s", "2h0m0.001s".
#pragma once

#include <chrono>
#include <string>

namespace tessaro::cli {

// Writes `d` with the largest fitting units: below one second in "ns", "µs" or "ms" with up to
// the digits the unit needs; from one second on as hours, minutes and seconds, where hours and
// minutes appear only when not zero (minutes also when hours do) and the seconds keep up to
// nine decimals without trailing zeros. Zero is "0s". A negative duration gets a leading "-".
std::string formatDuration(std::chrono::nanoseconds d);

// Rounds `d` to the nearest millisecond, halves away from zero.
std::chrono::nanoseconds roundToMillisecond(std::chrono::nanoseconds d);

}  // namespace tessaro::cli
