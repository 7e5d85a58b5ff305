// General formats are not applied yet: a value passes only where the formats named leave it
// unchanged.
#include "render/fields/general_switch.h"

#include <array>

#include "render/fields/field_args.h"

namespace tessaro::render {

std::vector<std::string> parseGeneralSwitchTokens(std::string_view instr) {
    std::vector<std::string> out;
    for (std::size_t at = instr.find("\\*"); at != std::string_view::npos;
         at = instr.find("\\*", at + 2)) {
        std::string_view rest = instr.substr(at + 2);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        const std::string_view name = trimQuotes(rest.substr(0, rest.find_first_of(" \t\\")));
        if (!name.empty()) out.emplace_back(name);
    }
    return out;
}

namespace {

bool allAsciiDigits(std::string_view v) {
    return !v.empty() && v.find_first_not_of("0123456789") == std::string_view::npos;
}

bool hasLetterOrNonAscii(std::string_view v) {
    for (const char c : v) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return true;
    }
    return false;
}

// Whether applying the format to `value` leaves it as it is, as far as that is known without
// the format itself: case changes of a text without letters, and decimal reprinting of a
// text that is a plain decimal number or does not begin with one.
bool leavesUnchanged(std::string_view name, std::string_view value) {
    if (name == "Upper" || name == "Lower" || name == "Caps" || name == "FirstCap") {
        return !hasLetterOrNonAscii(value);
    }
    if (name == "arabic" || name == "Arabic" || name == "ARABIC") {
        const char first = value.empty() ? ' ' : value.front();
        return allAsciiDigits(value) || !((first >= '0' && first <= '9') || first == '+' ||
                                          first == '-' || first == ' ' || first == '\t');
    }
    static constexpr std::array<std::string_view, 12> kChanging = {
        "Hex",      "roman",      "Roman",   "ArabicDash", "alphabetic", "ALPHABETIC",
        "CardText", "DollarText", "OrdText", "Ordinal",    "dbchar",     "DBCHAR"};
    for (const auto known : kChanging) {
        if (name == known) return false;
    }
    return true;  // "MERGEFORMAT", "CHARFORMAT" and names without a meaning
}

}  // namespace

std::optional<std::string> applyGeneralFormatSwitch(const std::string& value,
                                                    std::string_view instr) {
    if (value.empty() || instr.find("\\*") == std::string_view::npos) return value;
    for (const auto& name : parseGeneralSwitchTokens(instr)) {
        if (!leavesUnchanged(name, value)) return std::nullopt;
    }
    return value;
}

std::optional<std::string> applyStyleRefSwitches(const std::string& text, std::string_view instr) {
    if (hasSwitchWord(instr, "\\t") || hasSwitchWord(instr, "\\n")) return std::nullopt;
    return text;
}

}  // namespace tessaro::render
