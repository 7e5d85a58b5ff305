// Numbers printed through a field's "\#" picture (page and count fields, EDITTIME, and values
// that hold a number).
//
// The picture grammar is not built yet: the page and count fields print their numbers their
// own way, and a value with a "\#" or "\@" picture keeps its field's cached result.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/fields/field_state.h"

namespace tessaro::render {

// x through the instruction's "\#" picture with the decimal symbol and the digit-group
// separator given ("." and "," when empty). The empty text when there is no picture to print.
std::string formatNumericSwitchSep(std::string_view instr, std::string_view decimalSymbol,
                                   std::string_view groupSeparator, double x);

// x through the instruction's "\#" picture with the document's decimal symbol and list
// separator ("." and "," when empty). The empty text when there is no picture to print:
// callers then print the number their own way.
std::string numericSwitchLocale(std::string_view instr, double x, const fieldVars& fv);

// x through the "\#" picture with "." and ","; without one, x in decimal (no fraction digits
// for a whole number, else the shortest form that reads back as x).
std::string formatNumericValue(std::string_view instr, double x);

// A field value through its pictures: "\#" when the value holds a number, else "\@" when it
// reads as a date, else the value unchanged. Nothing when a picture cannot be printed: the
// field then keeps its cached result.
std::optional<std::string> applyValueFormatters(const std::string& value, std::string_view instr,
                                                const fieldVars& fv);

}  // namespace tessaro::render
