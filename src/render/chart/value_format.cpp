// Spreadsheet number format codes for chart numbers (see the header).
#include "render/chart/value_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "render/fields/numeric_switch.h"

namespace tessaro::render {
namespace {

// The sections of a code, cut at every ";" outside quotes, brackets and escapes.
std::vector<std::string_view> sectionsOf(std::string_view code) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            quoted = c != '"';
        } else if (bracket) {
            bracket = c != ']';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracket = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character belongs to this one
        } else if (c == ';') {
            out.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(code.substr(start));
    return out;
}

bool isPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// One section read apart: the text before the digits, the digit pattern (placeholders, the
// point and grouping commas, "?" read as "#"), the text after it, and what the section does
// to the number.
struct section {
    std::string prefix, core, suffix;
    bool percent = false;
    int thousands = 0;         // trailing commas: divisions by 1,000
    bool scientific = false;
    bool exponentSign = false;  // "E+": the exponent's sign is printed also when positive
    std::size_t exponentDigits = 0;
    bool supported = true;
};

section readSection(std::string_view s) {
    section out;
    enum { before, inCore, after } where = before;
    const auto literal = [&](std::string_view text) {
        if (where == inCore) where = after;
        (where == before ? out.prefix : out.suffix) += text;
    };
    for (std::size_t i = 0; i < s.size() && out.supported; ++i) {
        const char c = s[i];
        const char next = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '"') {
            const std::size_t end = s.find('"', i + 1);
            literal(s.substr(i + 1, (end == std::string_view::npos ? s.size() : end) - i - 1));
            i = end == std::string_view::npos ? s.size() : end;
        } else if (c == '\\') {
            if (i + 1 < s.size()) literal(s.substr(++i, 1));
        } else if (c == '[') {
            const std::size_t end = std::min(s.find(']', i), s.size());
            const std::string_view inside = s.substr(i + 1, end - i - 1);
            // A currency and locale tag "[$€-407]" prints its currency text; colours and
            // conditions print nothing.
            if (inside.starts_with('$')) literal(inside.substr(1, inside.find('-') - 1));
            i = end;
        } else if (c == '_') {
            literal(" ");
            ++i;
        } else if (c == '*') {
            ++i;
        } else if ((c == 'E' || c == 'e') && (next == '+' || next == '-') && where != before) {
            out.scientific = true;
            out.exponentSign = next == '+';
            i += 2;
            while (i < s.size() && isPlaceholder(s[i])) ++out.exponentDigits, ++i;
            --i;
            where = after;
        } else if (isPlaceholder(c) || ((c == '.' || c == ',') && where != after)) {
            if (where == after) {
                literal(std::string_view(&c, 1));  // digits after the number print as written
                continue;
            }
            if (c == ',' && where == before) {
                literal(",");
                continue;
            }
            where = inCore;
            out.core += c == '?' ? '#' : c;
        } else if (c == '%') {
            out.percent = true;
            literal("%");
        } else if (c == '@' || c == '/' || std::string_view("yYmMdDhHsSaA").find(c) !=
                                               std::string_view::npos) {
            out.supported = false;  // text, fraction, date and time forms
        } else {
            literal(std::string_view(&c, 1));
        }
    }
    while (out.core.ends_with(',')) {
        out.core.pop_back();
        ++out.thousands;
    }
    return out;
}

// The digits of m (not negative, finite) in scientific form: the mantissa as the core's
// decimals ask, "E", the exponent's sign and at least `exponentDigits` digits. Either count
// past the cap is held to it, and `capped` set.
std::string scientificDigits(const section& sec, double m, bool* capped) {
    const std::size_t point = sec.core.find('.');
    const std::size_t decimals =
        point == std::string::npos
            ? 0
            : static_cast<std::size_t>(std::count_if(sec.core.begin() + point, sec.core.end(),
                                                     isPlaceholder));
    const std::size_t most = limits::kMaxNumberLabelBytes;
    if ((decimals > most || sec.exponentDigits > most) && capped != nullptr) *capped = true;
    const std::string printed = fmt::format("{:.{}E}", m, std::min(decimals, most));
    const std::size_t e = printed.find('E');
    const int exponent = std::stoi(printed.substr(e + 1));
    std::string digits = std::to_string(std::abs(exponent));
    const std::size_t width = std::min(sec.exponentDigits, most);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    const std::string sign = exponent < 0 ? "-" : sec.exponentSign ? "+" : "";
    return printed.substr(0, e) + "E" + sign + digits;
}

}  // namespace

std::string formatChartNumber(double value, std::string_view code, bool* capped) {
    if (!std::isfinite(value) || code.empty()) return {};
    const std::vector<std::string_view> sections = sectionsOf(code);
    std::string_view chosen = sections[0];
    bool minus = value < 0;
    if (value < 0 && sections.size() >= 2) {
        chosen = sections[1];
        minus = false;
    } else if (value == 0 && sections.size() >= 3) {
        chosen = sections[2];
    }
    if (text::asciiLower(text::trimSpace(chosen)) == "general") return {};
    const section sec = readSection(chosen);
    if (!sec.supported) return {};
    if (sec.core.empty()) return sec.prefix + sec.suffix;

    double m = std::abs(value);
    if (sec.percent) m *= 100;
    for (int k = 0; k < sec.thousands; ++k) m /= 1000;
    const std::string digits =
        sec.scientific ? scientificDigits(sec, m, capped)
                       : applyNumericPicture(sec.core, false, ".", ",", m, capped);
    if (digits.empty()) return {};
    // A number that rounds to zero has no sign.
    const bool zero = digits.find_first_not_of("0.,") == std::string::npos;
    return (minus && !zero ? "-" : "") + sec.prefix + digits + sec.suffix;
}

}  // namespace tessaro::render
