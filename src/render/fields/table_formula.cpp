/*
 * Evaluates arithmetic formulas that can refer to the cells of a table. formulaExpression cuts the
 * expression out of a field instruction, evalTableFormula computes it while parsing, without
 * building a tree, and formatFormulaNumber turns the number into text. Cell references go through
 * grid columns and cellPlainText to parseCellNumber, so a cell's value is whatever number its
 * visible text reads as. Any failure travels up as an empty optional and leaves the whole formula
 * without a value. Row and column numbers stop at the int64 bound instead of overflowing, and
 * ranges are kept as runs of equal values so that their size costs no memory.
 */
#include "render/fields/table_formula.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/base/limits.h"
#include "platform/base/strings.h"

namespace tessaro::render {
namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isFormulaSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Text without the marker comes back as it is; otherwise the part before it is trimmed, so "A1+B1
// \# 0" cut at "\#" gives "A1+B1".
std::string_view cutBefore(std::string_view s, std::string_view marker) {
    const auto at = s.find(marker);
    return at == std::string_view::npos ? s : text::trimSpace(s.substr(0, at));
}

// A decimal number of digits and full stops; none unless the whole text reads.
std::optional<double> readDecimal(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A run of digits as a row number, held at the int64 bound.
std::int64_t readRowNumber(std::string_view digits) {
    std::int64_t n = 0;
    for (const char c : digits) {
        const int d = c - '0';
        // The test is made before multiplying, since signed overflow is undefined. Once at the
        // bound the number stays there, whatever digits follow.
        n = n > (kInt64Max - d) / 10 ? kInt64Max : n * 10 + d;
    }
    return n;
}

// `b` must not be negative, or the subtraction in the test would itself overflow. The callers pass
// spans, spans less one, or 1.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return a > kInt64Max - b ? kInt64Max : a + b;
}

// `count` positions holding `value`. A range over grid positions outside the table holds
// billions of zeros, which stay one run; counts are doubles, as every result built on them.
struct valueRun {
    double value = 0;
    double count = 1;
};
using valueList = std::vector<valueRun>;

double countOf(const valueList& values) {
    double n = 0;
    for (const auto& v : values) n += v.count;
    return n;
}

// The value at position `index` (0 or 1) of the list; the list holds more than `index`.
double valueAt(const valueList& values, double index) {
    // Walks the runs, taking each count off the index: with 4 once and 7 twice, index 1 passes the
    // first run, becomes 0 and finds 7.
    for (const auto& v : values) {
        if (index < v.count) return v.value;
        index -= v.count;
    }
    return 0;
}

double powCount(double value, double count) {
    // Short runs are multiplied out one by one. A run of zeros can be billions long, so longer
    // ones must not loop.
    if (count <= 64) {
        double p = 1;
        for (int i = 0; i < static_cast<int>(count); ++i) p *= value;
        return p;
    }
    return std::pow(value, count);
}

// `name` must be in upper case, as takeLetters gives it; an unknown name gives nothing. An empty
// list is 0 for SUM and COUNT, while the functions below need at least one value.
std::optional<double> applyFormulaFunc(const std::string& name, const valueList& values) {
    const double n = countOf(values);
    double sum = 0;
    for (const auto& v : values) {
        if (v.value != 0) sum += v.value * v.count;
    }
    if (name == "SUM") return sum;
    if (name == "COUNT") return n;
    if (name == "AVERAGE" || name == "AVG" || name == "MEAN") {
        if (n < 1) return std::nullopt;
        // Positions that a range filled with 0 count in the divisor: cells holding 4, a word and 8
        // average to 12 / 3 = 4.
        return sum / n;
    }
    if (name == "PRODUCT") {
        if (n < 1) return std::nullopt;
        double p = 1;
        for (const auto& v : values) p *= powCount(v.value, v.count);
        return p;
    }
    if (name == "MAX" || name == "MIN") {
        if (n < 1) return std::nullopt;
        const bool max = name == "MAX";
        double best = values.front().value;
        for (const auto& v : values) best = max ? std::max(best, v.value) : std::min(best, v.value);
        return best;
    }
    if (name == "ABS" || name == "INT") {
        // The number of positions counts, not the number of written arguments, so a range of one
        // cell will do and a range of two gives nothing.
        if (n != 1) return std::nullopt;
        const double x = valueAt(values, 0);
        // INT goes down, not towards zero: -2.5 becomes -3.
        return name == "ABS" ? std::fabs(x) : std::floor(x);
    }
    if (name == "MOD") {
        if (n != 2) return std::nullopt;
        const double divisor = valueAt(values, 1);
        if (divisor == 0) return std::nullopt;
        // The result takes the sign of the first value: MOD(-7, 3) is -1.
        return std::fmod(valueAt(values, 0), divisor);
    }
    if (name == "ROUND") {
        if (n < 1) return std::nullopt;
        // The digit count is cut to a whole number and may be negative: ROUND(1234, -2) scales to
        // 12.34, rounds to 12 and scales back to 1200. Halves go away from zero, and values after
        // the second are ignored.
        const double digits = n >= 2 ? std::trunc(valueAt(values, 1)) : 0;
        const double scale = std::pow(10.0, digits);
        return std::round(valueAt(values, 0) * scale) / scale;
    }
    return std::nullopt;
}

// The cell of the row covering grid column `col`, and the grid column where it starts.
struct coveringCell {
    // Null when no cell covers the column; the other two fields then hold only their defaults.
    const model::TableCell* cell = nullptr;
    std::int64_t start = 0;
    std::int64_t span = 1;
};

// Cells have no stored column, so positions are added up from the left. With spans 2 and 1,
// columns 0 and 1 belong to the first cell and column 2 to the second. A null entry takes up no
// column, and a span below 1 counts as 1.
coveringCell cellCovering(const model::TableRow& row, std::int64_t col) {
    std::int64_t start = 0;
    for (const auto& cell : row.Cells) {
        if (!cell) continue;
        const std::int64_t span = std::max<std::int64_t>(1, cell->GridSpan);
        // Comparing the distance with the span avoids computing start + span, which could
        // overflow.
        if (col >= start && col - start < span) return {cell.get(), start, span};
        start = saturatingAdd(start, span);
        if (start > col) break;
    }
    return {};
}

// Rows count from 0 here. Null stands both for a row outside the table and for a null entry inside
// it.
const model::TableRow* rowAt(const model::Table& t, std::int64_t row) {
    if (row < 0 || row >= static_cast<std::int64_t>(t.Rows.size())) return nullptr;
    return t.Rows[static_cast<std::size_t>(row)].get();
}

// Walks away from the formula's cell and stops at the first position without a number. Under a
// heading with 5 and 7 below it, ABOVE takes 7, then 5, and ends at the heading. Without a table
// the list is empty, which SUM turns into 0.
valueList collectCellsDirectional(const std::string& word, const tableContext* ctx) {
    valueList out;
    if (!ctx || !ctx->table) return out;
    const model::Table& t = *ctx->table;
    const std::int64_t row = ctx->row;
    const std::int64_t col = ctx->col;
    // Appends the number and reports whether there was one; the loops below do their collecting
    // through this call in their condition.
    auto take = [&](std::int64_t r, std::int64_t c) {
        const auto v = cellNumericValue(t, r, c);
        if (v) out.push_back({*v, 1});
        return v.has_value();
    };
    if (word == "LEFT") {
        for (std::int64_t c = col - 1; c >= 0 && take(row, c); --c) {
        }
    } else if (word == "ABOVE") {
        for (std::int64_t r = row - 1; r >= 0 && take(r, col); --r) {
        }
    } else if (word == "BELOW") {
        const auto rows = static_cast<std::int64_t>(t.Rows.size());
        for (std::int64_t r = row + 1; r < rows && take(r, col); ++r) {
        }
    } else if (word == "RIGHT") {
        const model::TableRow* current = rowAt(t, row);
        if (!current) return out;
        const coveringCell here = cellCovering(*current, col);
        // The walk starts after the whole span of the formula's own cell, or it would read that
        // cell as its neighbour. It ends where no cell covers the column, and the bound keeps the
        // increment from overflowing.
        std::int64_t c = here.cell ? saturatingAdd(here.start, here.span) : saturatingAdd(col, 1);
        while (c < kInt64Max && take(row, c)) ++c;
    }
    return out;
}

// Every grid position of the rectangle between the corners, row by row: the covering cell's
// number, or 0 where there is no cell, no row or no number. Only the table's own rows and
// cells are visited; positions outside them are counted as runs of zeros.
valueList collectCellsRange(std::string_view col1, std::int64_t row1, std::string_view col2,
                            std::int64_t row2, const tableContext* ctx) {
    valueList out;
    if (!ctx || !ctx->table) return out;
    const auto c1 = a1ColToIndex(col1);
    const auto c2 = a1ColToIndex(col2);
    if (!c1 || !c2) return out;
    // The corners may come in any order, so B3:A1 covers the same cells as A1:B3.
    const std::int64_t cLo = std::min(*c1, *c2);
    const std::int64_t cHi = std::max(*c1, *c2);
    const std::int64_t rLo = std::min(row1, row2) - 1;  // row numbers count from 1
    const std::int64_t rHi = std::max(row1, row2) - 1;
    // Sizes are doubles because rows times columns can pass the int64 bound.
    const double width = static_cast<double>(cHi) - static_cast<double>(cLo) + 1;
    // Joins a run of zeros already at the end of the list. Counts of 0 or less are dropped, so the
    // callers can pass the size of a gap without checking that there is one.
    auto zeros = [&](double count) {
        if (count <= 0) return;
        if (!out.empty() && out.back().value == 0) {
            out.back().count += count;
        } else {
            out.push_back({0, count});
        }
    };
    const model::Table& t = *ctx->table;
    const auto rows = static_cast<std::int64_t>(t.Rows.size());
    const std::int64_t firstRow = std::max<std::int64_t>(rLo, 0);
    const std::int64_t lastRow = std::min(rHi, rows - 1);
    // Counts the rows before the table. Row number 0 gives rLo = -1, so -1 + 1 + 1 makes one row
    // of zeros; with rLo at 0 or more the count is 0 or negative and is dropped.
    zeros((static_cast<double>(std::min<std::int64_t>(rHi, -1)) - static_cast<double>(rLo) + 1) *
          width);
    for (std::int64_t r = firstRow; r <= lastRow; ++r) {
        const model::TableRow* row = t.Rows[static_cast<std::size_t>(r)].get();
        std::int64_t pos = cLo;  // the next position of the row not yet counted
        std::int64_t start = 0;
        bool done = false;
        if (row) {
            for (const auto& cell : row->Cells) {
                if (!cell) continue;
                const std::int64_t span = std::max<std::int64_t>(1, cell->GridSpan);
                const std::int64_t end = saturatingAdd(start, span - 1);  // last column covered
                if (start > cHi) break;
                // Only the part of a cell inside the range counts. For columns 1 to 3 and cells
                // spanning 2 and 1, the first cell gives column 1 alone, the second gives column
                // 2, and column 3 is left to the zeros after the loop.
                if (end >= pos) {
                    const std::int64_t from = std::max(start, pos);
                    const std::int64_t to = std::min(end, cHi);
                    zeros(static_cast<double>(from) - static_cast<double>(pos));
                    const double v = parseCellNumber(cellPlainText(*cell)).value_or(0);
                    const double count = static_cast<double>(to) - static_cast<double>(from) + 1;
                    if (v == 0) {
                        zeros(count);
                    } else {
                        out.push_back({v, count});
                    }
                    if (to == cHi) {
                        // The row is counted up to its last column, so no zeros may be added for
                        // it after the loop.
                        done = true;
                        break;
                    }
                    pos = to + 1;
                }
                start = saturatingAdd(end, 1);
                // The start cannot move past the bound, so later cells would all land on the same
                // column.
                if (end == kInt64Max) break;
            }
        }
        if (!done) zeros(static_cast<double>(cHi) - static_cast<double>(pos) + 1);
    }
    // Counts the rows after the table: with 3 rows and a range down to row number 5, rHi is 4 and
    // 4 - 3 + 1 = 2 rows of zeros follow.
    const std::int64_t afterFrom = std::max(rLo, rows);
    zeros((static_cast<double>(rHi) - static_cast<double>(afterFrom) + 1) * width);
    return out;
}

// A cell named on its own must hold a number. One that is outside the table or holds none gives
// nothing, where a range would count 0.
std::optional<double> lookupCellByA1(std::string_view letters, std::int64_t rowNumber,
                                     const tableContext* ctx) {
    if (!ctx || !ctx->table) return std::nullopt;
    const auto col = a1ColToIndex(letters);
    if (!col) return std::nullopt;
    return cellNumericValue(*ctx->table, rowNumber - 1, *col);
}

// One evaluation: recursive descent over the expression text.
class formulaParser {
public:
    // The parser keeps a view, so the text must outlive it. A null context is allowed: plain
    // arithmetic still works and single cell references give nothing.
    formulaParser(std::string_view text, const tableContext* ctx) : s_(text), ctx_(ctx) {}

    // The whole text must be used up; "1+2)" gives nothing although its beginning is a valid sum.
    std::optional<double> parse() {
        auto v = parseExpr();
        skipSpace();
        if (!v || pos_ != s_.size()) return std::nullopt;
        return v;
    }

private:
    std::string_view s_;
    // The next unread character. It moves forward only, except where parseSingleArg goes back to
    // read a name again.
    std::size_t pos_ = 0;
    const tableContext* ctx_;
    // The number of parseFactor calls now open.
    int depth_ = 0;

    bool atEnd() const { return pos_ >= s_.size(); }
    // The null character stands for the end; it matches no operator, digit or letter, so the loops
    // and tests need no check of their own.
    char peek() const { return atEnd() ? '\0' : s_[pos_]; }
    void skipSpace() {
        while (!atEnd() && isFormulaSpace(s_[pos_])) ++pos_;
    }
    template <class Pred>
    std::string_view takeWhile(Pred pred) {
        const std::size_t from = pos_;
        while (!atEnd() && pred(s_[pos_])) ++pos_;
        return s_.substr(from, pos_ - from);
    }
    // Upper-casing here is what makes function names, direction words and column letters work in
    // either case.
    std::string takeLetters() { return text::asciiUpper(takeWhile(isAsciiLetter)); }

    // Adds up terms from left to right, so 10-4-3 is 3. Multiplication binds tighter because each
    // operand is a whole term.
    std::optional<double> parseExpr() {
        auto left = parseTerm();
        if (!left) return std::nullopt;
        for (;;) {
            skipSpace();
            const char op = peek();
            if (op != '+' && op != '-') return left;
            ++pos_;
            const auto right = parseTerm();
            if (!right) return std::nullopt;
            *left = op == '+' ? *left + *right : *left - *right;
        }
    }

    std::optional<double> parseTerm() {
        auto left = parseFactor();
        if (!left) return std::nullopt;
        for (;;) {
            skipSpace();
            const char op = peek();
            if (op != '*' && op != '/') return left;
            ++pos_;
            const auto right = parseFactor();
            if (!right) return std::nullopt;
            // Division by zero ends the formula without a value instead of passing an infinity on.
            if (op == '/' && *right == 0) return std::nullopt;
            *left = op == '*' ? *left * *right : *left / *right;
        }
    }

    // Parentheses, signs and function arguments all come back through here to nest, so this one
    // limit bounds the call stack for input such as a long row of "(" or "-". New nesting syntax
    // must pass through it too.
    std::optional<double> parseFactor() {
        if (depth_ >= limits::kMaxFormulaNesting) return std::nullopt;
        ++depth_;
        auto v = factor();
        --depth_;
        return v;
    }

    std::optional<double> factor() {
        skipSpace();
        const char c = peek();
        if (c == '(') {
            ++pos_;
            auto v = parseExpr();
            skipSpace();
            if (!v || peek() != ')') return std::nullopt;
            ++pos_;
            return v;
        }
        if (c == '+') {
            ++pos_;
            return parseFactor();
        }
        if (c == '-') {
            ++pos_;
            // The sign takes one factor, not a term, and may be repeated: --5 is 5. Going through
            // parseFactor makes each sign count as a level.
            auto v = parseFactor();
            if (v) *v = -*v;
            return v;
        }
        // Takes digits and stops together and lets readDecimal judge them, so "1.2.3" is refused
        // as a whole.
        if (isDigit(c) || c == '.') return readDecimal(takeWhile([](char d) {
            return isDigit(d) || d == '.';
        }));
        if (isAsciiLetter(c)) return parseIdent();
        return std::nullopt;
    }

    // Letters before "(" name a function, letters before digits a cell. Letters alone, such as
    // LEFT outside an argument list, give nothing.
    std::optional<double> parseIdent() {
        const std::string name = takeLetters();
        skipSpace();
        if (peek() == '(') {
            ++pos_;
            auto args = parseArgs();
            skipSpace();
            if (!args || peek() != ')') return std::nullopt;
            ++pos_;
            return applyFormulaFunc(name, *args);
        }
        const std::string_view digits = takeWhile(isDigit);
        if (digits.empty()) return std::nullopt;
        return lookupCellByA1(name, readRowNumber(digits), ctx_);
    }

    // Stops at the closing parenthesis and leaves it for parseIdent to check. An empty list is
    // accepted, and so is a comma right before the parenthesis.
    std::optional<valueList> parseArgs() {
        valueList values;
        for (;;) {
            skipSpace();
            if (atEnd() || peek() == ')') return values;
            if (!parseSingleArg(values)) return std::nullopt;
            skipSpace();
            if (peek() != ',') return values;
            ++pos_;
        }
    }

    // Appends the values of one argument: a direction word or a range may add many or none, a cell
    // or an expression adds exactly one. False makes the whole formula fail.
    bool parseSingleArg(valueList& values) {
        skipSpace();
        if (isAsciiLetter(peek())) {
            const std::size_t first = pos_;
            const std::string word = takeLetters();
            // An empty result is no failure here: SUM(ABOVE) in the first row is 0.
            if (word == "LEFT" || word == "ABOVE" || word == "BELOW" || word == "RIGHT") {
                const valueList cells = collectCellsDirectional(word, ctx_);
                values.insert(values.end(), cells.begin(), cells.end());
                return true;
            }
            skipSpace();
            if (isDigit(peek())) {
                const std::int64_t row = readRowNumber(takeWhile(isDigit));
                skipSpace();
                if (peek() == ':') {
                    ++pos_;
                    const std::string lastCol = takeLetters();
                    const std::int64_t lastRow = readRowNumber(takeWhile(isDigit));
                    if (lastCol.empty()) return false;
                    const valueList cells = collectCellsRange(word, row, lastCol, lastRow, ctx_);
                    values.insert(values.end(), cells.begin(), cells.end());
                    return true;
                }
                const auto v = lookupCellByA1(word, row, ctx_);
                if (!v) return false;
                values.push_back({*v, 1});
                return true;
            }
            // The letters were not a direction or a cell, so they are given back. For ABS(-2) the
            // expression parser must see the name again to read the call.
            pos_ = first;
        }
        const auto v = parseExpr();
        if (!v) return false;
        values.push_back({*v, 1});
        return true;
    }
};

}  // namespace

// The emptiness test comes first because front() needs a character. The code may carry the
// expression with it, as in "=A1+B1".
bool isFormulaCode(std::string_view code) {
    return !code.empty() && (code.front() == '=' || text::asciiUpper(code) == "FORMULA");
}

std::string formulaExpression(std::string_view code, std::string_view instr) {
    if (code.starts_with('=')) {
        // With no instruction the code itself is the expression. Its leading "=" stays, and
        // evalTableFormula takes it off.
        if (instr.empty()) return std::string(code);
        std::string_view t = text::trimSpace(instr);
        t = cutBefore(t, "\\#");
        // Both cuts together leave the text before whichever switch stands first.
        t = cutBefore(t, "\\*");
        return std::string(t);
    }
    std::string_view t = text::trimSpace(instr);
    if (t.starts_with("FORMULA")) t = text::trimSpace(t.substr(7));
    if (t.starts_with("formula")) t = text::trimSpace(t.substr(7));
    return std::string(cutBefore(t, "\\#"));
}

// Takes the expression with or without one leading "=". Without a context "=2*3" still gives 6.
std::optional<double> evalTableFormula(std::string_view expr, const tableContext* ctx) {
    std::string_view t = text::trimSpace(expr);
    if (t.starts_with('=')) t = text::trimSpace(t.substr(1));
    return formulaParser(t, ctx).parse();
}

std::optional<std::int64_t> a1ColToIndex(std::string_view letters) {
    if (letters.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (const char c : letters) {
        if (!isAsciiLetter(c)) return std::nullopt;
        const int place = (c >= 'a' ? c - 'a' : c - 'A') + 1;
        // Base 26 with digits 1 to 26 and no zero, which is why 1 comes off at the end: AB is 1 *
        // 26 + 2 = 28, so index 27. Long names stop at the bound.
        v = v > (kInt64Max - place) / 26 ? kInt64Max : v * 26 + place;
    }
    return v - 1;
}

// Joins the text of the cell's own paragraphs with spaces; other blocks, such as nested tables,
// are left out.
std::string cellPlainText(const model::TableCell& cell) {
    std::string out;
    for (const auto& block : cell.Blocks) {
        const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
        if (!p) continue;
        for (const auto& run : p->Runs) {
            // Field marks and instruction text are skipped, or digits in an instruction would
            // become part of the cell's number. The stored result of a field does count.
            if (run.FieldBegin || run.FieldSep || run.FieldEnd || !run.extra().InstrText.empty()) {
                continue;
            }
            out += run.Text;
        }
        out += ' ';
    }
    return std::string(text::trimSpace(out));
}

// Reads numbers as people write them, dropping every character that is not a digit, a full stop or
// a leading sign: "1,234.50" gives 1234.5 and "12 kg" gives 12. Parentheses mean negative, so
// "(1,200)" is -1200, and "5%" is 0.05.
std::optional<double> parseCellNumber(std::string_view text) {
    std::string_view t = text::trimSpace(text);
    if (t.empty()) return std::nullopt;
    bool percent = false;
    bool negate = false;
    if (t.ends_with('%')) {
        percent = true;
        t = text::trimSpace(t.substr(0, t.size() - 1));
    }
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        negate = true;
        t = t.substr(1, t.size() - 2);
    }
    std::string kept;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if ((i == 0 && (c == '+' || c == '-')) || isDigit(c) || c == '.') kept += c;
    }
    // Text without digits has no value rather than 0; this is what ends the walks of LEFT, ABOVE,
    // BELOW and RIGHT.
    if (kept.empty() || kept == "+" || kept == "-" || kept == ".") return std::nullopt;
    bool minus = false;
    std::string_view digits = kept;
    // The sign is handled by hand because from_chars, which readDecimal uses, refuses a plus.
    if (digits.front() == '+' || digits.front() == '-') {
        minus = digits.front() == '-';
        digits.remove_prefix(1);
    }
    auto v = readDecimal(digits);
    if (!v) return std::nullopt;
    if (minus) *v = -*v;
    if (percent) *v /= 100;
    if (negate) *v = -*v;
    return v;
}

// Row and column count from 0. A missing row, a missing cell and a cell without a number all look
// the same to the caller.
std::optional<double> cellNumericValue(const model::Table& t, std::int64_t row, std::int64_t col) {
    const model::TableRow* r = rowAt(t, row);
    if (!r) return std::nullopt;
    const coveringCell c = cellCovering(*r, col);
    if (!c.cell) return std::nullopt;
    return parseCellNumber(cellPlainText(*c.cell));
}

std::string formatFormulaNumber(double v) {
    if (!std::isfinite(v)) return {};
    // Whole values are printed without a fraction, and -0 becomes "0". The limit keeps the cast
    // well inside the int64 range.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<std::int64_t>(v));
    }
    // Fixed notation writes no exponent, so the largest doubles need over 300 digits and the
    // smallest as many decimals; both fit here. The shortest digits that read back to the same
    // value are used, so 0.1 stays "0.1".
    char buf[512];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) return {};
    return std::string(buf, end);
}

}  // namespace tessaro::render
