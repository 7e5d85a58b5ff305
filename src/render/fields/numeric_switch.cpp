#include "render/fields/numeric_switch.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/limits.h"
#include "render/fields/date_switch.h"
#include "render/fields/field_args.h"

namespace tessaro::render {
namespace {

bool isCoreChar(char c) { return c == '0' || c == '#' || c == 'x' || c == '.' || c == ','; }

// Digits a picture may pad to, on either side of the point; `held` is set when n is past it.
std::size_t heldPadding(std::size_t n, bool* held) {
    if (n <= limits::kMaxNumberLabelBytes) return n;
    if (held != nullptr) *held = true;
    return limits::kMaxNumberLabelBytes;
}

// A double's exact decimal expansion ends within this many places (the smallest subnormal
// has 1074); more decimals than this are zeros.
constexpr std::size_t kMaxExactDecimals = 1074;

// The decimal digits of the integer part of a finite, non-negative m.
std::string integerDigits(double m) { return fmt::format("{:.0f}", std::trunc(m)); }

// m rounded half up to `decimals` places. A value so large that the scaled number holds no
// fraction any more (or cannot be represented) is already as exact as it can be.
double roundToDecimals(double m, std::size_t decimals) {
    const double scale = std::pow(10.0, static_cast<double>(decimals));
    const double scaled = m * scale;
    if (!std::isfinite(scaled) || scaled >= 0x1p53) return m;
    return std::trunc(scaled + 0.5) / scale;
}

// The digits of `digits` grouped in threes from the right with `sep` between the groups.
std::string groupDigits(const std::string& digits, std::string_view sep) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * sep.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
        out += digits[i];
    }
    return out;
}

// The sign a picture asks for: a "-" just before the numeric core gives a space for a
// positive number, a "+" (blanks and quotes between it and the core allowed) a plus sign.
enum class signPlaceholder { none, plus, minus };

// Takes the sign placeholder off the end of the text before the numeric core.
signPlaceholder takeSignPlaceholder(std::string& prefix) {
    if (!prefix.empty() && prefix.back() == '-') {
        prefix.pop_back();
        return signPlaceholder::minus;
    }
    std::size_t j = prefix.size();
    while (j > 0 &&
           (prefix[j - 1] == ' ' || prefix[j - 1] == '\t' || prefix[j - 1] == kPictureQuote)) {
        --j;
    }
    if (j > 0 && prefix[j - 1] == '+') {
        prefix.erase(j - 1, 1);
        return signPlaceholder::plus;
    }
    return signPlaceholder::none;
}

// m rounded as the pattern says: to the place of the last "x" of the integer pattern, then to
// `decimals` places, or to a whole number when the pattern has no point.
double roundForPattern(double m, std::string_view intPat, std::size_t decimals, bool hasPoint) {
    if (const std::size_t lastX = intPat.rfind('x'); lastX != std::string_view::npos) {
        const std::string_view right = intPat.substr(lastX + 1);
        const auto places = std::count_if(right.begin(), right.end(),
                                          [](char c) { return c == '0' || c == '#' || c == 'x'; });
        const double unit = std::pow(10.0, static_cast<double>(places));
        m = std::isfinite(unit) ? unit * std::trunc(m / unit + 0.5) : 0;
    }
    if (decimals > 0) {
        m = roundToDecimals(m, decimals);
    } else if (!hasPoint) {
        m = std::trunc(m + 0.5);
    }
    return m;
}

// The `decimals` fraction digits of m as the fraction pattern shows them: trailing zeros go
// where the pattern has "#" (the i-th digit to the i-th placeholder).
std::string fractionDigits(double m, std::size_t decimals, std::string_view fracPat) {
    const std::string printed = fmt::format("{:.{}f}", m, std::min(decimals, kMaxExactDecimals));
    std::string digits = printed.substr(printed.find('.') + 1);
    digits.resize(decimals, '0');
    std::vector<char> placeholders;
    placeholders.reserve(decimals);
    for (const char c : fracPat) {
        if (c == '0' || c == '#') placeholders.push_back(c);
    }
    while (!digits.empty() && digits.back() == '0' && digits.size() <= placeholders.size() &&
           placeholders[digits.size() - 1] == '#') {
        digits.pop_back();
    }
    return digits;
}

}  // namespace

std::string restoreLiteralSentinel(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != kPictureQuote) out += c;
    }
    return out;
}

std::vector<std::string> splitNumericPicture(std::string_view picture) {
    std::vector<std::string> sections(1);
    bool quoted = false;
    for (const char c : picture) {
        if (c == kPictureQuote) quoted = !quoted;
        if (c == ';' && !quoted) {
            if (sections.size() == 3) break;  // further sections are ignored
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

std::string applyNumericPicture(std::string_view section, bool negative,
                                std::string_view decimalSymbol, std::string_view groupSeparator,
                                double m, bool* capped) {
    if (section.empty()) return {};
    if (section.find('%') != std::string_view::npos) m *= 100;
    if (!std::isfinite(m)) return {};

    // The numeric core, and the text around it.
    std::size_t coreStart = 0;
    while (coreStart < section.size() && !isCoreChar(section[coreStart])) ++coreStart;
    if (coreStart == section.size()) return restoreLiteralSentinel(section);
    std::size_t coreEnd = coreStart;
    while (coreEnd < section.size() && isCoreChar(section[coreEnd])) ++coreEnd;
    std::string prefix(section.substr(0, coreStart));
    const std::string_view core = section.substr(coreStart, coreEnd - coreStart);
    const std::string_view suffix = section.substr(coreEnd);

    const signPlaceholder signMode = takeSignPlaceholder(prefix);

    // Integer and fraction patterns.
    const std::size_t point = core.find('.');
    const bool hasPoint = point != std::string_view::npos;
    const std::string_view intPat = core.substr(0, point);
    std::string_view fracPat = hasPoint ? core.substr(point + 1) : std::string_view();
    const auto zeros = static_cast<std::size_t>(std::count(intPat.begin(), intPat.end(), '0'));
    const std::size_t minInt = heldPadding(zeros, capped);
    std::size_t decimals = 0;
    if (const std::size_t x = fracPat.find('x'); x != std::string_view::npos) {
        fracPat = fracPat.substr(0, x);
        decimals = x;
    } else {
        decimals = static_cast<std::size_t>(std::count_if(
            fracPat.begin(), fracPat.end(), [](char c) { return c == '0' || c == '#'; }));
    }
    decimals = heldPadding(decimals, capped);

    m = roundForPattern(m, intPat, decimals, hasPoint);
    if (!std::isfinite(m)) return {};

    std::string number = integerDigits(m);
    if (number.size() < minInt) number.insert(0, minInt - number.size(), '0');
    if (intPat.find(',') != std::string_view::npos) {
        number = groupDigits(number, groupSeparator.empty() ? std::string_view(",") : groupSeparator);
    }

    if (hasPoint && decimals > 0) {
        if (const std::string digits = fractionDigits(m, decimals, fracPat); !digits.empty()) {
            number += decimalSymbol.empty() ? std::string_view(".") : decimalSymbol;
            number += digits;
        }
    }

    std::string sign;
    if (negative) {
        sign = "-";
    } else if (signMode == signPlaceholder::plus) {
        sign = "+";
    } else if (signMode == signPlaceholder::minus) {
        sign = " ";
    }
    return restoreLiteralSentinel(prefix) + sign + number + restoreLiteralSentinel(suffix);
}

std::string formatNumericSwitchSep(std::string_view instr, std::string_view decimalSymbol,
                                   std::string_view groupSeparator, double x, bool* capped) {
    std::string picture = readSwitchArgument(instr, "\\#", switchArgEnd::spaceBackslash);
    if (picture.empty() || !std::isfinite(x)) return {};
    std::replace(picture.begin(), picture.end(), '\'', kPictureQuote);
    const auto sections = splitNumericPicture(picture);
    if (sections.size() >= 3 && x == 0) {
        return applyNumericPicture(sections[2], false, decimalSymbol, groupSeparator, 0, capped);
    }
    if (x < 0 && sections.size() >= 2 && !sections[1].empty()) {
        return applyNumericPicture(sections[1], false, decimalSymbol, groupSeparator, -x, capped);
    }
    return applyNumericPicture(sections[0], x < 0, decimalSymbol, groupSeparator, std::abs(x),
                               capped);
}

void notePictureCapped(const fieldVars& fv) {
    if (fv.clamps) {
        fv.clamps->add("field number picture padded past " +
                       std::to_string(limits::kMaxNumberLabelBytes) + " digits held to that many");
    }
}

std::string numericSwitchLocale(std::string_view instr, double x, const fieldVars& fv) {
    bool capped = false;
    std::string out = formatNumericSwitchSep(instr, fv.decimalSymbol, fv.listSeparator, x, &capped);
    if (capped) notePictureCapped(fv);
    return out;
}

std::string formatNumericValue(std::string_view instr, double x, bool* capped) {
    if (std::string pictured = formatNumericSwitchSep(instr, ".", ",", x, capped);
        !pictured.empty()) {
        return pictured;
    }
    if (!std::isfinite(x)) return {};
    // A whole number prints every digit, however large; fmt prints a double's exact value.
    if (std::trunc(x) == x) return fmt::format("{:.0f}", x);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, res.ptr);
}

std::optional<double> extractNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        text = text.substr(1, text.size() - 2);
        negative = true;
    }
    std::string collected;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        if (collected.empty()) {
            if (digit) {
                collected += c;
            } else if (c == '-') {
                negative = true;
            }
            continue;
        }
        if (digit || c == '.' || c == ',') {
            collected += c;
        } else if (c == ' ') {
            continue;
        } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
            ++i;  // a no-break space
        } else {
            break;
        }
    }
    if (collected.empty()) return std::nullopt;

    const std::size_t lastDot = collected.rfind('.');
    const std::size_t lastComma = collected.rfind(',');
    const std::size_t last = lastDot == std::string::npos    ? lastComma
                             : lastComma == std::string::npos ? lastDot
                                                              : std::max(lastDot, lastComma);
    // Whether the last separator is the decimal mark.
    bool lastIsMark = false;
    if (lastDot != std::string::npos) {
        lastIsMark = true;  // only "." or both kinds: the last one is the mark
    } else if (lastComma != std::string::npos) {
        lastIsMark = collected.size() - lastComma - 1 != 3;
    }
    std::string number;
    number.reserve(collected.size());
    for (std::size_t i = 0; i < collected.size(); ++i) {
        const char c = collected[i];
        if (c != '.' && c != ',') {
            number += c;
        } else if (i == last && lastIsMark) {
            number += '.';
        }
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    return negative ? -value : value;
}

std::string applyValueFormatters(const std::string& value, std::string_view instr,
                                 const fieldVars& fv) {
    if (instr.find("\\#") != std::string_view::npos) {
        if (const auto x = extractNumber(value)) {
            if (std::string pictured = numericSwitchLocale(instr, *x, fv); !pictured.empty()) {
                return pictured;
            }
        }
    }
    if (instr.find("\\@") != std::string_view::npos) {
        if (const auto date = parseFlexibleDate(value)) {
            return formatFieldDateTime(*date, instr, dateDefault::yearMonthDay);
        }
    }
    return value;
}

}  // namespace tessaro::render
