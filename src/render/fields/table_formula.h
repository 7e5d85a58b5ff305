// Formula fields: "=" codes (= SUM(ABOVE), =A1*2) and FORMULA, evaluated as arithmetic over
// numbers and the cells of the table being drawn.
//
// Grammar (white space between tokens: space, tab, line feed, carriage return):
//   expr   := term (("+" | "-") term)*
//   term   := factor (("*" | "/") factor)*
//   factor := "(" expr ")" | "+" factor | "-" factor | number | NAME "(" args ")" | CELL
//   number := a run of digits and full stops (no exponent)
//   CELL   := column letters, optional white space, row digits (A1, a1, "A 1")
//   args   := [arg ("," arg)*] [","]
//   arg    := LEFT | ABOVE | BELOW | RIGHT | CELL | CELL ":" CELL | expr
// An argument that begins with a cell reference is exactly that reference or range. Functions:
// SUM, AVERAGE (AVG, MEAN), COUNT, PRODUCT, MAX, MIN, ABS, INT, MOD, ROUND.
//
// Cells: references count rows from 1 and columns from A; a row's cells cover grid columns from
// 0, each its GridSpan (at least 1). A cell's number is read from its plain text: currency
// signs, letters and thousands separators are dropped, "(5)" is -5 and "15%" is 0.15. A range
// gives one value per grid position, 0 where there is no cell or no number; LEFT, ABOVE, BELOW
// and RIGHT walk outwards from the current cell and stop at the first cell without a number.
//
// Failures (a syntax error, an unknown function or wrong argument count, a division or MOD by
// zero, a reference outside a table or to a cell without a number, nesting deeper than
// kMaxFormulaNesting) give no value: the field keeps its cached result. Ranges are walked over
// the cells that exist only: a range over the whole sheet costs what the table costs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"
#include "render/field_state.h"

namespace tessaro::render {

// True for a code that begins with "=" or is FORMULA in any letter case.
bool isFormulaCode(std::string_view code);

// The expression of a formula field from its upper-cased code and its whole instruction: for
// an "=" code the trimmed instruction (the code itself when the instruction is empty) cut
// before "\#" and "\*"; for FORMULA the instruction after the word FORMULA (written in upper
// or in lower case) cut before "\#". The numeric picture is not applied to the result.
std::string formulaExpression(std::string_view code, std::string_view instr);

// The value of the expression (one leading "=" allowed) against the table context, or none.
std::optional<double> evalTableFormula(std::string_view expr, const tableContext* ctx);

// The index from 0 of column letters (A is 0, Z is 25, AA is 26; any letter case); none for an
// empty text or a character outside A-Z. Saturates at the largest int64 instead of overflowing.
std::optional<std::int64_t> a1ColToIndex(std::string_view letters);

// The trimmed plain text of a cell: each paragraph's run texts (field codes and field marks
// skipped) followed by a space; nested tables contribute nothing.
std::string cellPlainText(const model::TableCell& cell);

// The number a cell's text holds, if any (see the header comment).
std::optional<double> parseCellNumber(std::string_view text);

// The number of the cell covering grid column `col` of row `row` (both from 0), if any.
std::optional<double> cellNumericValue(const model::Table& t, std::int64_t row, std::int64_t col);

// A result in decimal: integers below 1e15 without a point, other values in positional
// notation with the fewest digits that read back the same; empty for NaN and infinities.
std::string formatFormulaNumber(double v);

}  // namespace tessaro::render
