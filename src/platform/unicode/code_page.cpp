#include "platform/unicode/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace tessaro::unicode {
namespace {

constexpr int kWesternEurope = 1252;

struct CloseConverter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

// ICU knows every Windows page under the name "windows-" and its number.
Converter open(int codePage) {
    if (codePage <= 0) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    Converter c(ucnv_open(fmt::format("windows-{}", codePage).c_str(), &status));
    if (U_FAILURE(status)) return nullptr;
    return c;
}

}  // namespace

std::string decodeCodePage(std::string_view bytes, int codePage) {
    if (bytes.empty()) return {};
    Converter c = open(codePage);
    if (!c) c = open(kWesternEurope);
    // ICU counts in 32-bit lengths; no part comes near (limits::kMaxPartBytes).
    if (!c || bytes.size() > INT_MAX / 8) return {};
    const auto n = static_cast<std::int32_t>(bytes.size());
    // Every byte gives at most two UTF-16 units, every UTF-16 unit at most three UTF-8 bytes.
    std::vector<UChar> units(2 * static_cast<std::size_t>(n) + 1);
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t count = ucnv_toUChars(c.get(), units.data(),
                                             static_cast<std::int32_t>(units.size()),
                                             bytes.data(), n, &status);
    if (U_FAILURE(status)) return {};
    // ICU's single- and double-byte pages stand the SUB control character (0x1A) for what
    // they cannot map; no text shows that character, so it becomes the replacement character.
    for (std::int32_t i = 0; i < count; ++i)
        if (units[static_cast<std::size_t>(i)] == 0x1A) units[static_cast<std::size_t>(i)] = 0xFFFD;
    std::string out(static_cast<std::size_t>(count) * 3, '\0');
    std::int32_t written = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<std::int32_t>(out.size()), &written, units.data(),
                       count, 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(written));
    return out;
}

}  // namespace tessaro::unicode
