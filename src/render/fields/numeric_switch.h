// Numbers printed through a field's "\#" picture (page and count fields, EDITTIME, and values
// that hold a number), and the reading of numbers from field values.
//
// A picture has up to three sections separated by ";": positive, negative, zero. In a section
// the numeric core is the first run of "0" (a digit always printed), "#" (a digit printed when
// significant), "x" (digits beyond it dropped), "." (the decimal point) and "," (digit grouping);
// the text before and after it is printed as it is. A "+" before the core (spaces between
// allowed) prints the sign of every number, a "-" right before it a minus or a space; "%"
// anywhere multiplies by 100. Single quotes protect ";" from splitting and end the core; they
// never print.
//
// Bounds: pictures come from the document. Work is linear in the picture's length, and the
// zero padding a picture asks for (integer digits and decimals) is held to
// limits::kMaxNumberLabelBytes each (the functions that take `capped` set it then, for the
// caller to log); numbers that are not finite print nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/field_state.h"

namespace tessaro::render {

// x through the instruction's "\#" picture with the decimal symbol and the digit-group
// separator given ("." and "," when empty). The empty text when there is no picture (no switch,
// an empty picture) or it prints nothing (an empty section): callers then print the number
// their own way.
std::string formatNumericSwitchSep(std::string_view instr, std::string_view decimalSymbol,
                                   std::string_view groupSeparator, double x,
                                   bool* capped = nullptr);

// Notes in the pass's tally (fieldVars::clamps) that a picture's padding was held to the cap.
void notePictureCapped(const fieldVars& fv);

// formatNumericSwitchSep with the document's decimal symbol and list separator ("." and ","
// when empty); the list separator serves as the digit-group separator. A picture whose
// padding was held to the cap is noted in fv (notePictureCapped).
std::string numericSwitchLocale(std::string_view instr, double x, const fieldVars& fv);

// x through the "\#" picture with "." and ","; without one, x in decimal: all the digits of a
// whole number (1e20 is a 1 and twenty zeros), else the shortest form that reads back as x.
std::string formatNumericValue(std::string_view instr, double x, bool* capped = nullptr);

// A field value through its pictures: the "\#" picture (with the document's separators) when
// the instruction has one, the value holds a number and the picture prints; else the "\@"
// picture when the instruction has one and the value reads as a date; else the value.
std::string applyValueFormatters(const std::string& value, std::string_view instr,
                                 const fieldVars& fv);

// The number in a field value: "(42)" is negative; before the first digit a "-" makes the
// number negative and everything else (signs, currency, letters) is skipped; after it digits,
// "." and "," are collected, spaces and no-break spaces skipped, and anything else ends the
// number. The last separator is the decimal mark when it is the only kind, or the later of
// the two kinds, unless it is a "," followed by exactly three digits ("1,234"); every other
// separator is a digit grouping. Nothing when no digit is found or the digits do not read.
std::optional<double> extractNumber(std::string_view text);

// The steps of a picture, exposed for testing. The quotes of the picture are replaced by the
// marker byte kPictureQuote before splitting.
inline constexpr char kPictureQuote = '\x01';
// The sections (at most three) cut at every ";" outside quote markers; markers are kept.
std::vector<std::string> splitNumericPicture(std::string_view picture);
// One section applied to the magnitude m, printed negative when `negative`.
std::string applyNumericPicture(std::string_view section, bool negative,
                                std::string_view decimalSymbol, std::string_view groupSeparator,
                                double m, bool* capped = nullptr);
// `text` without quote markers.
std::string restoreLiteralSentinel(std::string_view text);

}  // namespace tessaro::render
