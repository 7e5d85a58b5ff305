// Table formulas: the expression grammar, the functions, cell references, ranges and
// directions over an in-memory table, cell numbers and the written result.
#include "render/fields/table_formula.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/fields/generated_fields.h"
#include "support/time_budget.h"

namespace tessaro::render {
namespace {

// A table of one paragraph per cell, row by row; "" makes an empty cell.
model::Table table(const std::vector<std::vector<std::string>>& rows) {
    // An empty string still gives a cell with one paragraph and one run of empty text, so each row
    // keeps as many cells as its list has strings.
    model::Table t;
    for (const auto& cells : rows) {
        auto row = std::make_shared<model::TableRow>();
        for (const auto& text : cells) {
            auto cell = std::make_shared<model::TableCell>();
            model::Paragraph p;
            model::Run r;
            r.Text = text;
            p.Runs.push_back(r);
            cell->Blocks.push_back(std::make_shared<model::Block>(std::move(p)));
            row->Cells.push_back(std::move(cell));
        }
        t.Rows.push_back(std::move(row));
    }
    return t;
}

// The written result, or "fails" when the evaluation fails.
std::string eval(const std::string& expr, const tableContext* ctx = nullptr) {
    // A null `ctx` evaluates without a table. Folding a failure into the word "fails" lets one
    // string column in the case tables cover both outcomes.
    const auto v = evalTableFormula(expr, ctx);
    return v ? formatFormulaNumber(*v) : "fails";
}

// Rounding goes half away from zero (2.5 to 3, -2.5 to -3), INT goes down (-2.5 to -3) and MOD
// keeps the sign of the dividend (-7 and 3 give -1). Without a table a lone A1 fails, while a
// range or direction inside SUM adds up to 0.
TEST(TableFormula, ExpressionsWithoutATable) {
    const struct {
        const char* expr;
        const char* want;
    } cases[] = {
        {"2+3*4", "14"},
        {"(2+3)*4", "20"},
        {"= 7/2", "3.5"},
        {"1/0", "fails"},
        {"-(-2)", "2"},
        {"+ 4 - - 1", "5"},
        {"10-4-3", "3"},
        {"0.1+0.2", "0.30000000000000004"},
        {"1e5", "fails"},
        {"1.2.3", "fails"},
        {"2+", "fails"},
        {"(1", "fails"},
        {"", "fails"},
        {"ROUND(2.5,0)", "3"},
        {"ROUND(-2.5,0)", "-3"},
        {"ROUND(1234.5678,2)", "1234.57"},
        {"ROUND(1234,-2)", "1200"},
        {"ROUND(7.6)", "8"},
        {"INT(-2.5)", "-3"},
        {"MOD(-7,3)", "-1"},
        {"MOD(7,0)", "fails"},
        {"ABS(-4)", "4"},
        {"ABS(1,2)", "fails"},
        {"sum(1, 2, 3,)", "6"},
        {"SUM()", "0"},
        {"COUNT()", "0"},
        {"AVERAGE()", "fails"},
        {"avg(1,2)", "1.5"},
        {"MEAN(2,4,9)", "5"},
        {"PRODUCT(2,3,4)", "24"},
        {"MAX(1,7,3) - MIN(4,-2)", "9"},
        {"SUM(ABS(-1), 2*3)", "7"},
        {"NOPE(1)", "fails"},
        {"PI", "fails"},
        {"SUM(ABOVE)", "0"},
        {"A1", "fails"},
        {"SUM(A1:B2)", "0"},
        {"1000000000000000", "1000000000000000"},
        {"100000000000*100000000000", "10000000000000000000000"},
        {"2.50", "2.5"},
        {"0-0", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.want) << c.expr;
}

TEST(TableFormula, CellsRangesAndDirections) {
    // Read as numbers, the third row is -1234.5, 0.15 and 5; the "x" is text, and the last row is
    // empty.
    const model::Table t = table({
        {"1", "x", "10"},
        {"3", "4", "20"},
        {"(1,234.50)", "15%", "$5"},
        {"", "", ""},
    });
    tableContext ctx{&t, 3, 2};  // last row, third column
    // Rows and columns count from 0. SUM(ABOVE) at 3,2 adds 5, 20 and 10. In a range text counts
    // as a zero: A1:B2 holds 1, x, 3 and 4, so its sum is 8, its count 4 and its average 2, yet B1
    // on its own fails. An argument that begins with a cell reference cannot go on with an
    // operator, so A1*2 fails inside SUM where 2*A1 gives 2.
    const struct {
        const char* expr;
        int row, col;
        const char* want;
    } cases[] = {
        {"SUM(ABOVE)", 3, 2, "35"},
        {"SUM(ABOVE)", 2, 2, "30"},
        {"SUM(ABOVE)", 2, 1, "4"},  // x above 4 stops the walk
        {"SUM(ABOVE)", 1, 1, "0"},  // the cell directly above holds text
        {"SUM(LEFT)", 1, 2, "7"},
        {"SUM(RIGHT)", 1, 0, "24"},
        {"SUM(BELOW)", 0, 0, "-1231.5"},
        {"SUM(A1:B2)", 3, 2, "8"},
        {"COUNT(A1:B2)", 3, 2, "4"},
        {"AVERAGE(A1:B2)", 3, 2, "2"},
        {"SUM(B2:A1)", 3, 2, "8"},
        {"COUNT(A1:D2)", 3, 2, "8"},  // the fourth column has no cells: zeros
        {"MIN(A1:D1)", 3, 2, "0"},
        {"PRODUCT(A1:A2)", 3, 2, "3"},
        {"A1+B2", 3, 2, "5"},
        {"a1 + A 2", 3, 2, "4"},
        {"SUM(A1+B2)", 3, 2, "fails"},
        {"SUM(A1,B2)", 3, 2, "5"},
        {"SUM(A1*2)", 3, 2, "fails"},
        {"SUM(2*A1)", 3, 2, "2"},
        {"B1", 3, 2, "fails"},
        {"E9", 3, 2, "fails"},
        {"A1:B2", 3, 2, "fails"},
        {"SUM(A1: B2)", 3, 2, "fails"},
        {"SUM(A1:)", 3, 2, "fails"},
        {"A3", 3, 2, "-1234.5"},
        {"B3", 3, 2, "0.15"},
        {"C3", 3, 2, "5"},
        {"SUM(C1:C3)/COUNT(C1:C3)", 3, 2, "11.666666666666666"},
    };
    for (const auto& c : cases) {
        // One context is moved from cell to cell, since directions start from its position; plain
        // references and ranges do not depend on it.
        ctx.row = c.row;
        ctx.col = c.col;
        EXPECT_EQ(eval(c.expr, &ctx), c.want) << c.expr << " at " << c.row << "," << c.col;
    }
}

// Ranges and references from the document may name any cell of a sheet: only the cells that
// exist are read, and the rest count as zeros without being listed.
TEST(TableFormula, HugeRangesAndDeepNesting) {
    const model::Table t = table({{"2", "3"}, {"4", "5"}});
    const tableContext ctx{&t, 1, 1};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(eval("SUM(A1:XFD1048576)", &ctx), "14");
    // 16,384 columns times 1,048,576 rows, a count too large for 32 bits.
    EXPECT_EQ(eval("COUNT(A1:XFD1048576)", &ctx), "17179869184");
    EXPECT_EQ(eval("MAX(A1:XFD1048576)", &ctx), "5");
    // The cells outside the table take part as zeros, so the minimum is 0 rather than 2, and the
    // product below is 0 as well.
    EXPECT_EQ(eval("MIN(A1:XFD1048576)", &ctx), "0");
    EXPECT_EQ(eval("PRODUCT(A1:XFD1048576)", &ctx), "0");
    // Column and row are both too large for 64 bits; the range must still cover the four real
    // cells, 2+3+4+5.
    EXPECT_EQ(eval("SUM(A1:ZZZZZZZZZZZZZZZZ99999999999999999999)", &ctx), "14");
    // A range fills several parameters at once: this is ROUND(2,3), and the next line is MOD(4,5).
    EXPECT_EQ(eval("ROUND(A1:B1)", &ctx), "2");
    EXPECT_EQ(eval("MOD(A2:B2)", &ctx), "4");
    // Outside a range, a reference to a cell that does not exist fails instead of counting as
    // zero.
    EXPECT_EQ(eval("ZZZZZZZZZZZZZZZZZZZZ1", &ctx), "fails");
    // The limit spans all the evaluations above; visiting each of the 17 billion named cells would
    // exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, tessaro::test::timeBudget(1));

    // Moderate nesting evaluates, while extreme depth must come back as an ordinary failure. A
    // long chain of minus signs counts as depth just as parentheses do.
    EXPECT_EQ(eval(std::string(50, '(') + "1" + std::string(50, ')')), "1");
    EXPECT_EQ(eval(std::string(100'000, '(') + "1" + std::string(100'000, ')')), "fails");
    EXPECT_EQ(eval(std::string(100'000, '-') + "1"), "fails");
}

// Letters are base-26 digits from A=1 to Z=26, less one at the end: XFD is 24*676 + 6*26 + 4 - 1 =
// 16383.
TEST(TableFormula, ColumnLetters) {
    EXPECT_EQ(a1ColToIndex("A"), 0);
    EXPECT_EQ(a1ColToIndex("z"), 25);
    EXPECT_EQ(a1ColToIndex("AA"), 26);
    EXPECT_EQ(a1ColToIndex("XFD"), 16383);
    // Too many letters saturate at the 64-bit maximum before the one is taken off, so the index
    // never wraps to a negative column.
    EXPECT_EQ(a1ColToIndex(std::string(30, 'Z')), std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_FALSE(a1ColToIndex(""));
    EXPECT_FALSE(a1ColToIndex("A1"));
}

// Parentheses negate and a percent sign divides by 100, so "(10) %" becomes -10 and then -0.1.
// Text without a digit, or with a second decimal point, has no value, which is distinct from 0.
TEST(TableFormula, CellNumbers) {
    const struct {
        const char* text;
        std::optional<double> want;
    } cases[] = {
        {"(1,234.50)", -1234.5}, {"15%", 0.15},   {"$5", 5},        {" -3 ", -3},
        {"+2.5", 2.5},           {"12abc34", 1234}, {"1.2.3", std::nullopt}, {"abc", std::nullopt},
        {"-", std::nullopt},     {".", std::nullopt}, {"", std::nullopt},    {"5-3", 53},
        {"(10) %", -0.1},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCellNumber(c.text), c.want) << c.text;
}

// The expression comes from the instruction, or from the code when the instruction is empty. A
// number format or MERGEFORMAT switch is cut off, but "\* Upper" stays in the text.
TEST(TableFormula, ExpressionOfTheInstruction) {
    const struct {
        const char* code;
        const char* instr;
        const char* want;
    } cases[] = {
        {"=SUM(ABOVE)", " =SUM(ABOVE) \\# \"#,##0.00\" ", "=SUM(ABOVE)"},
        {"=", "= 2 * 3 \\* MERGEFORMAT", "= 2 * 3"},
        {"=A1", "", "=A1"},
        {"FORMULA", " FORMULA 1+2 \\# 0", "1+2"},
        {"FORMULA", "formula 1+2", "1+2"},
        {"FORMULA", "Formula 1+2", "Formula 1+2"},
        {"FORMULA", "FORMULA 3 \\* Upper", "3 \\* Upper"},
    };
    for (const auto& c : cases) EXPECT_EQ(formulaExpression(c.code, c.instr), c.want) << c.instr;
    EXPECT_TRUE(isFormulaCode("=A1"));
    EXPECT_TRUE(isFormulaCode("formula"));
    EXPECT_FALSE(isFormulaCode(""));
    EXPECT_FALSE(isFormulaCode("SUM"));
}

TEST(TableFormula, FieldValue) {
    const model::Table t = table({{"10"}, {"20"}, {""}});
    fieldVars fv;
    // The value comes back without the number format applied: "4", not "4.00".
    EXPECT_EQ(formulaFieldValue("= 2+2 \\# \"0.00\"", fv), "4");
    EXPECT_EQ(formulaFieldValue("=A1", fv), std::nullopt);
    // The switch left in the expression does not parse, so the field has no value.
    EXPECT_EQ(formulaFieldValue("FORMULA 3 \\* Upper", fv), std::nullopt);
    // The context points at `t` without owning it, so `t` has to outlive `fv`. Row 2 is the empty
    // cell below 10 and 20.
    fv.tableCtx = std::make_shared<tableContext>(tableContext{&t, 2, 0});
    EXPECT_EQ(formulaFieldValue("=SUM(ABOVE)", fv), "30");
    EXPECT_EQ(formulaFieldValue("=AVERAGE(A1:A2)", fv), "15");
}

}  // namespace
}  // namespace tessaro::render
