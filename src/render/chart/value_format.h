// Numbers of a chart printed through a spreadsheet number format code (c:numFmt formatCode),
// such as "0.0", "#,##0", "0%", "$#,##0.00;(#,##0.00)" or "0.00E+00".
//
// A code has up to four sections separated by ";": positive, negative, zero and text. The
// negative section prints the magnitude (its own text supplies any sign); without one the
// first section prints negative numbers behind a minus. Within a section "0" is a digit always
// printed, "#" and "?" a digit printed when significant, "." the decimal point, "," between
// digits grouping in thousands and "," right after the last digit a division by 1,000; "%"
// multiplies by 100; "E+00" and "E-00" print the number in scientific form. Text in double
// quotes, a character after "\", and the currency text of "[$...-...]" print as they are; "_x"
// prints a space, "*x" nothing, and other bracketed parts (colours, conditions) nothing.
//
// Codes are taken from the document: work is linear in the code's length and the padding a
// code asks for is held to limits::kMaxNumberLabelBytes (`capped` is then set, for the caller
// to log).
#pragma once

#include <string>
#include <string_view>

namespace tessaro::render {

// `value` through `code`. The empty text when the code does not state how to print a number
// (empty, "General", a date, time, text or fraction form) or the value is not finite: the
// caller then prints the number its own way.
std::string formatChartNumber(double value, std::string_view code, bool* capped = nullptr);

}  // namespace tessaro::render
