/*
 * Rewrites equation field text as a single line of plain characters, and reads a symbol's code
 * point, font and size from field text, with a helper for initials. Equation text goes through
 * expandAt, which finds a group, splits its arguments at top-level commas and calls itself on
 * them. The depth is passed down by value, while one tooDeep flag is shared by the whole descent,
 * so a single overdeep group voids the entire result. Code points pass from text to a 32-bit
 * integer to a checked Unicode scalar value.
 */
#include "render/fields/eq_symbol.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/base/utf8.h"
#include "platform/unicode/case_mapping.h"
#include "render/fields/field_args.h"

namespace tessaro::render {
namespace {

// The text inside the parenthesis opened just before `from`, up to its matching ")" (to the
// end when it is not closed).
std::string_view insideParens(std::string_view text, std::size_t from) {
    // Starts at 1 because the opening parenthesis lies before from. In "a,(b))c" the inner pair
    // returns to 1 and the next ")" reaches 0, giving "a,(b)".
    int depth = 1;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return text.substr(from, i - from);
        }
    }
    return text.substr(from);
}

// Sets `tooDeep` when a group lies deeper than limits::kMaxEquationNesting.
std::string expandAt(std::string_view text, int depth, bool& tooDeep);

std::vector<std::string> rewrittenParts(std::string_view inner, int depth, bool& tooDeep) {
    auto parts = splitTopLevelCommas(inner);
    // Splitting comes before rewriting, so commas inside nested groups stay with their group:
    // "1,\f(2,3)" becomes "1" and "2/3".
    for (auto& p : parts) p = expandAt(p, depth + 1, tooDeep);
    return parts;
}

// The inner text of the group that starts with `opener` (which ends with "("), if it occurs.
std::optional<std::string_view> groupInner(std::string_view text, std::string_view opener) {
    const std::size_t at = text.find(opener);
    if (at == std::string_view::npos) return std::nullopt;
    return insideParens(text, at + opener.size());
}

// The inner text of the first "(" after `sw` (\s\up, \s\do), if both occur.
std::optional<std::string_view> scriptInner(std::string_view text, std::string_view sw) {
    const std::size_t at = text.find(sw);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t open = text.find('(', at + sw.size());
    if (open == std::string_view::npos) return std::nullopt;
    return insideParens(text, open + 1);
}

std::string expandAt(std::string_view text, int depth, bool& tooDeep) {
    const std::string_view t = text::trimSpace(text);
    // Once the flag is set, remaining siblings return at once, since expandEQField discards the
    // text anyway.
    if (t.empty() || tooDeep) return {};
    // The outermost text has depth 0 and each nested argument adds one, which bounds the
    // recursion.
    if (depth >= limits::kMaxEquationNesting) {
        // Every group opens a parenthesis: a text without one holds no group to rewrite.
        if (t.find('(') == std::string_view::npos) return std::string(t);
        tooDeep = true;
        return {};
    }
    if (const auto inner = groupInner(t, "\\f(")) {
        const auto parts = rewrittenParts(*inner, depth, tooDeep);
        // With any other number of parts the group is left as it is and the later tests still run.
        // The parts were expanded before being counted, so tooDeep may already be set.
        // "\f(1,\r(2))" gives "1/√(2)".
        if (parts.size() == 2) return parts[0] + "/" + parts[1];
    }
    if (const auto inner = groupInner(t, "\\r(")) {
        const auto parts = rewrittenParts(*inner, depth, tooDeep);
        // "\r(x)" gives "√(x)" and "\r(3,x)" gives "3√(x)".
        if (parts.size() == 1) return "√(" + parts[0] + ")";
        if (parts.size() == 2) return parts[0] + "√(" + parts[1] + ")";
    }
    if (const auto inner = groupInner(t, "\\i(")) {
        const auto parts = rewrittenParts(*inner, depth, tooDeep);
        if (parts.size() == 3) return "∫_" + parts[0] + "^" + parts[1] + " " + parts[2];
    }
    if (const auto inner = scriptInner(t, "\\s\\up"))
        return "^(" + expandAt(*inner, depth + 1, tooDeep) + ")";
    if (const auto inner = scriptInner(t, "\\s\\do"))
        return "_(" + expandAt(*inner, depth + 1, tooDeep) + ")";
    if (const auto inner = groupInner(t, "\\b("))
        return "(" + expandAt(*inner, depth + 1, tooDeep) + ")";
    return std::string(t);
}

// Digits in `base` that fit a signed 32-bit integer.
std::optional<std::int32_t> parseInt32(std::string_view s, int base) {
    if (s.empty()) return std::nullopt;
    std::int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The whole text must be consumed, so "12x" is refused, as is a number beyond 32 bits.
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<char32_t> scalarValue(std::optional<std::int32_t> v) {
    // Zero and negative numbers are refused before the cast to an unsigned type, which would turn
    // a negative into a huge value.
    if (!v || *v <= 0) return std::nullopt;
    const auto c = static_cast<char32_t>(*v);
    // Surrogates, 0xD800 to 0xDFFF, are not characters on their own and have no valid UTF-8 form.
    if (c >= 0xD800 && c < 0xE000) return std::nullopt;
    if (c > 0x10FFFF) return std::nullopt;
    return c;
}

}  // namespace

// Always returns at least one part: empty text gives one empty string, and "a,(b,c),d" gives "a",
// "(b,c)" and "d".
std::vector<std::string> splitTopLevelCommas(std::string_view text) {
    std::vector<std::string> out;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')') {
            --depth;
        } else if (text[i] == ',' && depth == 0) {
            out.emplace_back(text::trimSpace(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    out.emplace_back(text::trimSpace(text.substr(start)));
    return out;
}

std::optional<std::string> expandEQField(std::string_view text) {
    // Overlong text comes back trimmed but not rewritten. Only excessive nesting gives nothing, so
    // an empty string and nullopt mean different things to callers.
    if (text.size() > limits::kMaxEquationFieldBytes) return std::string(text::trimSpace(text));
    bool tooDeep = false;
    std::string out = expandAt(text, 0, tooDeep);
    if (tooDeep) return std::nullopt;
    return out;
}

std::optional<char32_t> parseSymbolCodePoint(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return scalarValue(parseInt32(text.substr(2), 16));
    }
    return scalarValue(parseInt32(text, 10));
}

std::optional<char32_t> parseSymbolCodePointWithSwitches(std::string_view arg,
                                                         std::string_view instr) {
    const std::string_view a = text::trimSpace(arg);
    if (a.empty()) return std::nullopt;
    // With "\h", bare digits are hexadecimal: "41" means 65 rather than 41. Prefixed text must go
    // the other way, because from_chars does not accept "0x" itself.
    if (hasSwitchWord(instr, "\\h") && !a.starts_with("0x") && !a.starts_with("0X")) {
        return scalarValue(parseInt32(a, 16));
    }
    return parseSymbolCodePoint(a);
}

std::string symbolFontSwitch(std::string_view instr) {
    return readSwitchArgument(instr, "\\f", switchArgEnd::spaceOrBackslash);
}

double symbolFontSizeSwitch(std::string_view instr) {
    const auto words = fieldWords(instr);
    // Stopping one word early keeps words[i + 1] in range when "\s" comes last.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] != "\\s") continue;
        double v = 0;
        const std::string_view w = words[i + 1];
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // The number is halved, so "\s 24" gives 12. An unreadable value does not end the search;
        // a later "\s" may still supply one, and 0 means none did.
        if (ec == std::errc{} && end == w.data() + w.size() && std::isfinite(v)) return v / 2;
    }
    return 0;
}

std::string initialsOf(std::string_view text) {
    std::string out;
    for (const auto w : fieldWords(text)) {
        // Takes the whole first character by its byte length, so a multi-byte letter is not cut.
        // The words "north" and "sea" give "NS".
        out += w.substr(0, text::decodeUtf8At(w, 0).second);
    }
    return unicode::toUpper(out);
}

}  // namespace tessaro::render
