/*
 * Converts UTF-16 bytes to UTF-8 in two ICU passes over the same code units. The bytes are first
 * assembled into units in the given order, which makes the result independent of the machine's own
 * byte order. The first pass only measures, so the size limit is checked before the output is
 * allocated; the second fills a string of exactly that length.
 */
#include "platform/unicode/utf16.h"

#include <unicode/ustring.h>

#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "platform/base/error.h"

namespace tessaro::unicode {
namespace {

constexpr UChar kReplacement = 0xFFFD;

// The code units of `bytes`, an odd last byte as U+FFFD.
std::vector<UChar> codeUnits(std::string_view bytes, ByteOrder order) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<UChar> units;
    units.reserve(bytes.size() / 2 + 1);
    const bool big = order == ByteOrder::BigEndian;
    // Testing i + 1 leaves an odd last byte for the check below and cannot wrap around on empty
    // input.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // The bytes 41 00 in little-endian order give hi = 0x00 and lo = 0x41, so the unit is
        // 0x0041.
        const unsigned hi = big ? b[i] : b[i + 1], lo = big ? b[i + 1] : b[i];
        units.push_back(static_cast<UChar>(hi << 8 | lo));
    }
    if (bytes.size() % 2 != 0) units.push_back(kReplacement);
    return units;
}

}  // namespace

std::string decodeUtf16(std::string_view bytes, ByteOrder order, std::size_t maxBytes) {
    // ICU counts in 32-bit lengths: half the bytes as code units, up to three times as many
    // UTF-8 bytes.
    if (bytes.size() / 2 > INT32_MAX / 3)
        throw Error(fmt::format("UTF-16 text of {} bytes is too long", bytes.size()));
    const std::vector<UChar> units = codeUnits(bytes, order);
    const auto count = static_cast<std::int32_t>(units.size());
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, units.data(), count, kReplacement, nullptr, &status);
    // With no buffer to write to, an overflow status is the normal outcome of measuring; length is
    // set all the same.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw Error(fmt::format("UTF-16 text: {}", u_errorName(status)));
    if (static_cast<std::size_t>(length) > maxBytes)
        throw Error(fmt::format("text of {} bytes past the limit of {} bytes", length, maxBytes));
    std::string out(static_cast<std::size_t>(length), '\0');
    // ICU functions return at once when handed a failure status, so the overflow left by measuring
    // must be cleared.
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, &length, units.data(), count, kReplacement, nullptr,
                       &status);
    if (U_FAILURE(status)) throw Error(fmt::format("UTF-16 text: {}", u_errorName(status)));
    return out;
}

}  // namespace tessaro::unicode
