// The general format switch "\*" that every computed field value passes through before it
// replaces the cached result, and the STYLEREF text switches.
//
// Format names (letter case matters), each applied to the result of the one before in the
// order written:
//   Upper, Lower          the value in upper or lower case (full Unicode mapping)
//   Caps                  letters beginning the text or following white space upper-cased,
//                         everything else lower-cased
//   FirstCap              the first letter upper-cased, everything after it lower-cased
//   Hex                   the number in upper-case hexadecimal ("-" before a negative one)
//   roman, Roman          a number above 0 in Roman numerals
//   arabic, Arabic, ARABIC   the number in decimal; ArabicDash "- 7 -"
//   alphabetic, ALPHABETIC   a number above 0 in letters (1 "a", 27 "aa")
//   CardText, DollarText, OrdText, Ordinal   English words: "One Hundred Twenty-Three",
//                         "Twelve and 00/100", "Twenty-First", "21st"
//   dbchar, DBCHAR        ASCII digits as full-width digits
// Any other name (MERGEFORMAT, CHARFORMAT, "upper", ...) leaves the value as it is, and so
// does a numeric format when the value does not begin with a number (parseIntFlexible).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaro::render {

// The value through every "\*" format of the instruction; unchanged when the value or the
// instruction is empty or the instruction has no "\*".
std::string applyGeneralFormatSwitch(const std::string& value, std::string_view instr);

// The format names: after each "\*", spaces and tabs skipped, up to the first space, tab or
// backslash, double quotes trimmed; empty names dropped.
std::vector<std::string> parseGeneralSwitchTokens(std::string_view instr);

// One format name applied to the value (see the table above).
std::string applyOneGeneralFormat(const std::string& value, std::string_view name);

// The number a value begins with: trimmed, an optional "+" or "-", then the leading run of
// decimal digits (digits of any script end the run's reading: a run holding digits other than
// ASCII 0-9 gives nothing). Nothing without digits or when the number does not fit 64 bits.
std::optional<std::int64_t> parseIntFlexible(std::string_view text);

// "Caps" and "FirstCap".
std::string titleCase(std::string_view text);
std::string firstCap(std::string_view text);

// A STYLEREF paragraph text through the instruction's "\t" (trimStyleRefPrefix) and then its
// "\n" (onlyDigitsAndPunct) switch words.
std::string applyStyleRefSwitches(const std::string& text, std::string_view instr);

// The text trimmed and, when it begins with a number of digits and points ("2.1") followed by
// more text after spaces and tabs, that text alone; else the trimmed text.
std::string trimStyleRefPrefix(std::string_view text);

// Only the ASCII digits and the Unicode punctuation of the text, trimmed.
std::string onlyDigitsAndPunct(std::string_view text);

}  // namespace tessaro::render
