/*
 * Turns a computed field value into its displayed text by applying the formats named in the
 * field's instruction. applyGeneralFormatSwitch extracts the names and feeds the text through them
 * in turn, so each format sees the previous one's output. Letter-case and digit-width formats work
 * on the text itself, while the numeric ones first read a leading integer and fall back to the
 * unchanged text when there is none. A separate path, applyStyleRefSwitches, reduces paragraph
 * text to its wording or its number. No state is kept between calls.
 */
#include "render/fields/general_switch.h"

#include <fmt/format.h>

#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "platform/unicode/case_mapping.h"
#include "platform/unicode/letters.h"
#include "render/fields/field_args.h"
#include "render/text/number_format.h"

namespace tessaro::render {
namespace {

// Negating after the conversion to unsigned keeps INT64_MIN defined: it gives 2^63, which a signed
// negation could not hold.
std::uint64_t magnitudeOf(std::int64_t n) {
    return n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
}

std::string hexText(std::int64_t n) {
    return (n < 0 ? "-" : "") + fmt::format("{:X}", magnitudeOf(n));
}

// Working byte by byte is enough for UTF-8, since the bytes of a multi-byte character are all 0x80
// or above and pass through untouched. Each full-width digit takes three bytes, hence the reserve
// of three times the input size.
std::string fullWidthAsciiDigits(std::string_view value) {
    std::string out;
    out.reserve(value.size() * 3);
    for (const char c : value) {
        if (c >= '0' && c <= '9') {
            text::appendUtf8(out, static_cast<char32_t>(0xFF10 + (c - '0')));
        } else {
            out += c;
        }
    }
    return out;
}

// The formats that print the value's number, by name; null for the other names.
using NumberFormat = std::string (*)(std::int64_t n, const std::string& value);

// Each entry receives both the parsed number and the whole text, because Roman numerals and
// letters have no form for zero or below and return the text instead: "-3 pages" under Roman stays
// "-3 pages".
NumberFormat numberFormat(std::string_view name) {
    struct entry {
        std::string_view name;
        NumberFormat format;
    };
    static constexpr entry kFormats[] = {
        {"Hex", [](std::int64_t n, const std::string&) { return hexText(n); }},
        {"roman",
         [](std::int64_t n, const std::string& v) { return n > 0 ? roman(n, false) : v; }},
        {"Roman",
         [](std::int64_t n, const std::string& v) { return n > 0 ? roman(n, true) : v; }},
        {"arabic", [](std::int64_t n, const std::string&) { return std::to_string(n); }},
        {"Arabic", [](std::int64_t n, const std::string&) { return std::to_string(n); }},
        {"ARABIC", [](std::int64_t n, const std::string&) { return std::to_string(n); }},
        {"ArabicDash",
         [](std::int64_t n, const std::string&) { return "- " + std::to_string(n) + " -"; }},
        {"alphabetic",
         [](std::int64_t n, const std::string& v) {
             return n > 0 ? alphabeticLabel(n, false) : v;
         }},
        {"ALPHABETIC",
         [](std::int64_t n, const std::string& v) {
             return n > 0 ? alphabeticLabel(n, true) : v;
         }},
        {"CardText", [](std::int64_t n, const std::string&) { return cardText(n); }},
        {"DollarText",
         [](std::int64_t n, const std::string&) { return cardText(n) + " and 00/100"; }},
        {"OrdText", [](std::int64_t n, const std::string&) { return ordText(n); }},
        {"Ordinal", [](std::int64_t n, const std::string&) { return ordinalSuffix(n); }},
    };
    for (const auto& e : kFormats) {
        if (e.name == name) return e.format;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> parseGeneralSwitchTokens(std::string_view instr) {
    std::vector<std::string> out;
    for (std::size_t at = instr.find("\\*"); at != std::string_view::npos;
         at = instr.find("\\*", at + 2)) {
        std::string_view rest = instr.substr(at + 2);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        // Stopping at a backslash as well as at white space separates switches written without a
        // gap: "\*Upper\*Hex" yields "Upper" and "Hex".
        const std::string_view name = trimQuotes(rest.substr(0, rest.find_first_of(" \t\\")));
        if (!name.empty()) out.emplace_back(name);
    }
    return out;
}

// Whatever follows the digits is ignored, so "12 pages" reads as 12 and "3.7" as 3.
std::optional<std::int64_t> parseIntFlexible(std::string_view value) {
    std::string_view t = text::trimSpace(value);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    // The leading run of decimal digits, of any script; only ASCII digits read.
    std::uint64_t n = 0;
    bool any = false;
    bool overflow = false;
    for (std::size_t i = 0; i < t.size();) {
        const auto [c, len] = text::decodeUtf8At(t, i);
        if (!unicode::isDecimalDigit(c)) break;
        // Every decimal digit above '9' belongs to another script. One such digit directly after
        // ASCII digits rejects the whole number instead of ending it early.
        if (c > U'9') return std::nullopt;
        any = true;
        const auto d = static_cast<std::uint64_t>(c - U'0');
        // Tested before multiplying, so that n * 10 + d cannot wrap around.
        if (n > (UINT64_MAX - d) / 10) overflow = true;
        if (!overflow) n = n * 10 + d;
        i += len;
    }
    // Beyond the range of a 64-bit integer the value is no number rather than a wrapped one.
    constexpr std::uint64_t kMaxPositive = INT64_MAX;
    // The negative range reaches one further than the positive: 9223372036854775808 is accepted
    // only with a minus sign.
    if (!any || overflow || n > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
    // INT64_MIN is returned directly because its magnitude does not fit a signed 64-bit integer
    // that could then be negated.
    if (negative) return n == kMaxPositive + 1 ? INT64_MIN : -static_cast<std::int64_t>(n);
    return static_cast<std::int64_t>(n);
}

// For "heLLO wORLD", "H" is written at once, "eLLO " is lower-cased when "w" is reached, and
// "ORLD" after the loop, giving "Hello World". Any character other than white space ends the
// chance to capitalise, so "2ND" becomes "2nd".
std::string titleCase(std::string_view textIn) {
    std::string out;
    out.reserve(textIn.size());
    std::size_t lowerFrom = 0;  // start of the stretch still to be lower-cased
    bool afterSpace = true;     // the text's start counts as following white space
    for (std::size_t i = 0; i < textIn.size();) {
        const auto [c, len] = text::decodeUtf8At(textIn, i);
        if (afterSpace && unicode::isLetter(c)) {
            out += unicode::toLower(textIn.substr(lowerFrom, i - lowerFrom));
            out += unicode::toUpper(textIn.substr(i, len));
            lowerFrom = i + len;
        }
        afterSpace = text::isSpaceCodePoint(c);
        i += len;
    }
    out += unicode::toLower(textIn.substr(lowerFrom));
    return out;
}

// Characters before the first letter are kept, so "12 aPPLES" becomes "12 Apples"; text without
// letters comes back unchanged.
std::string firstCap(std::string_view textIn) {
    for (std::size_t i = 0; i < textIn.size();) {
        const auto [c, len] = text::decodeUtf8At(textIn, i);
        if (unicode::isLetter(c)) {
            return std::string(textIn.substr(0, i)) + unicode::toUpper(textIn.substr(i, len)) +
                   unicode::toLower(textIn.substr(i + len));
        }
        i += len;
    }
    return std::string(textIn);
}

std::string applyOneGeneralFormat(const std::string& value, std::string_view name) {
    if (name == "Upper") return unicode::toUpper(value);
    if (name == "Lower") return unicode::toLower(value);
    if (name == "Caps") return titleCase(value);
    if (name == "FirstCap") return firstCap(value);
    if (name == "dbchar" || name == "DBCHAR") return fullWidthAsciiDigits(value);
    const NumberFormat format = numberFormat(name);
    if (format == nullptr) return value;
    const auto n = parseIntFlexible(value);
    return n ? format(*n, value) : value;
}

std::string applyGeneralFormatSwitch(const std::string& value, std::string_view instr) {
    if (value.empty() || instr.find("\\*") == std::string_view::npos) return value;
    std::string out = value;
    // Order matters: 4 through "roman" and then "Upper" becomes "iv" and then "IV".
    for (const auto& name : parseGeneralSwitchTokens(instr)) out = applyOneGeneralFormat(out, name);
    return out;
}

// A point counts only directly after a digit, so ".5 mm" has no number prefix and is merely
// trimmed.
std::string trimStyleRefPrefix(std::string_view textIn) {
    const std::string_view t = text::trimSpace(textIn);
    std::size_t i = 0;
    const auto digit = [&](std::size_t at) { return t[at] >= '0' && t[at] <= '9'; };
    while (i < t.size() && (digit(i) || (t[i] == '.' && i > 0 && digit(i - 1)))) ++i;
    if (i == 0) return std::string(t);
    std::size_t rest = i;
    while (rest < t.size() && (t[rest] == ' ' || t[rest] == '\t')) ++rest;
    // Text that is nothing but a number, such as "2.1", is kept, as removing it would leave an
    // empty result.
    return rest < t.size() ? std::string(t.substr(rest)) : std::string(t);
}

std::string onlyDigitsAndPunct(std::string_view textIn) {
    std::string out;
    for (std::size_t i = 0; i < textIn.size();) {
        const auto [c, len] = text::decodeUtf8At(textIn, i);
        if ((c >= U'0' && c <= U'9') || unicode::isPunctuation(c)) out += textIn.substr(i, len);
        i += len;
    }
    return std::string(text::trimSpace(out));
}

// Removing the prefix first matters when both switches are present: "2.1 Part 3" becomes "Part 3"
// and then "3", whereas the reverse order would join the digits into "2.13".
std::string applyStyleRefSwitches(const std::string& textIn, std::string_view instr) {
    std::string out = textIn;
    if (hasSwitchWord(instr, "\\t")) out = trimStyleRefPrefix(out);
    if (hasSwitchWord(instr, "\\n")) out = onlyDigitsAndPunct(out);
    return out;
}

}  // namespace tessaro::render
