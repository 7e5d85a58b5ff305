// The text-making field codes: the linear form of EQ equations, the SYMBOL character with its
// font and size switches, and user initials.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::render {

// An EQ field's text in linear form. The first of these groups that occurs and whose parts
// fit decides, and only its inner text is kept: \f(a,b) "a/b"; \r(x) "√(x)" and \r(n,x)
// "n√(x)"; \i(a,b,c) "∫_a^b c"; \s\up..(x) "^(x)"; \s\do..(x) "_(x)"; \b(x) "(x)". Inner texts
// are rewritten the same way. Without a deciding group the text is returned unchanged (trimmed);
// texts longer than limits::kMaxEquationFieldBytes are kept as written. Nothing when a group
// lies deeper than limits::kMaxEquationNesting (the field then shows its stored result).
std::optional<std::string> expandEQField(std::string_view text);

// Splits at commas outside parentheses; each part trimmed. No such comma: one part.
std::vector<std::string> splitTopLevelCommas(std::string_view text);

// The SYMBOL code point: "0x"/"0X" and hexadecimal digits, or decimal digits (hexadecimal
// digits with a "\h" word in the instruction). Valid when it fits a signed 32-bit integer, is
// above 0 and is a Unicode scalar value.
std::optional<char32_t> parseSymbolCodePoint(std::string_view text);
std::optional<char32_t> parseSymbolCodePointWithSwitches(std::string_view arg,
                                                         std::string_view instr);

// The SYMBOL "\f" font name (quoted, or up to a space, tab or backslash); empty when absent.
std::string symbolFontSwitch(std::string_view instr);
// The SYMBOL "\s" size: half the number that follows the first "\s" word, in points; 0 when
// there is none.
double symbolFontSizeSwitch(std::string_view instr);

// The first character of each word, joined and upper-cased.
std::string initialsOf(std::string_view text);

}  // namespace tessaro::render
