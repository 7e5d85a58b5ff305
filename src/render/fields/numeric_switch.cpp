// Number pictures are not printed yet.
#include "render/fields/numeric_switch.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tessaro::render {

std::string formatNumericSwitchSep(std::string_view, std::string_view, std::string_view, double) {
    return {};
}

std::string numericSwitchLocale(std::string_view instr, double x, const fieldVars& fv) {
    return formatNumericSwitchSep(instr, fv.decimalSymbol, fv.listSeparator, x);
}

std::string formatNumericValue(std::string_view instr, double x) {
    if (std::string pictured = formatNumericSwitchSep(instr, ".", ",", x); !pictured.empty()) {
        return pictured;
    }
    if (!std::isfinite(x)) return {};
    char buf[64];
    const bool whole = std::trunc(x) == x && std::abs(x) < 1e18;
    const auto res = whole ? std::to_chars(buf, buf + sizeof buf, static_cast<long long>(x))
                           : std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::optional<std::string> applyValueFormatters(const std::string& value, std::string_view instr,
                                                const fieldVars&) {
    if (instr.find("\\#") != std::string_view::npos ||
        instr.find("\\@") != std::string_view::npos) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tessaro::render
