/*
 * Each character is turned into a six-bit value through a table built at compile time, four values
 * at a time are packed into three bytes, and padding is trimmed once at the end.
 */
#include "platform/base/base64.h"

#include <array>
#include <cstdint>

#include "platform/base/utf8.h"

namespace tessaro::text {
namespace {

constexpr std::int8_t kSkip = -1;

constexpr std::array<std::int8_t, 256> makeTable() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = kSkip;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    // Zero rather than kSkip, so that padding completes its group of four; skipped, it would leave
    // the last group incomplete and its bytes lost.
    t['='] = 0;
    return t;
}

constexpr std::array<std::int8_t, 256> kTable = makeTable();

}  // namespace

std::string decodeBase64(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    int count = 0;
    std::size_t padding = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        auto [c, len] = decodeUtf8At(text, pos);
        pos += len;
        if (c == U'=') ++padding;
        std::int8_t v = kTable[c & 0xFF];
        if (v == kSkip) continue;
        group = (group << 6) | static_cast<std::uint32_t>(v);
        if (++count == 4) {
            // Four six-bit values fill exactly 24 bits, so the top byte needs no mask.
            out.push_back(static_cast<char>(group >> 16));
            out.push_back(static_cast<char>((group >> 8) & 0xFF));
            out.push_back(static_cast<char>(group & 0xFF));
            group = 0;
            count = 0;
        }
    }
    // "TWE=" gives 19, 22, 4 and 0, hence the bytes M, a and zero; its one "=" removes the zero
    // and leaves "Ma".
    if (padding > 0 && padding <= out.size()) out.resize(out.size() - padding);
    return out;
}

}  // namespace tessaro::text
