#include "render/fields/generated_fields.h"

#include "render/fields/bibliography.h"
#include "render/fields/field_args.h"
#include "render/fields/index_field.h"
#include "render/fields/table_formula.h"
#include "render/fields/toa.h"

namespace tessaro::render {

std::optional<std::string> indexFieldValue(std::string_view, const fieldVars& fv) {
    if (!fv.xeEntries || fv.xeEntries->empty()) return std::nullopt;
    return formatIndexWithPages(*fv.xeEntries, fv.xePages.get());
}

std::optional<std::string> toaFieldValue(std::string_view instr, const fieldVars& fv) {
    if (!fv.taEntries || fv.taEntries->empty()) return std::nullopt;
    return formatTOA(*fv.taEntries, parseTOASwitches(instr));
}

std::optional<std::string> bibliographyFieldValue(const fieldVars& fv) {
    if (!fv.bibliography || fv.bibliography->empty()) return std::nullopt;
    return formatBibliography(*fv.bibliography);
}

std::optional<std::string> formulaFieldValue(std::string_view instr, const fieldVars& fv) {
    const std::string expr = formulaExpression(fieldCodeAndArgs(instr).code, instr);
    if (expr.empty()) return std::nullopt;
    const auto v = evalTableFormula(expr, fv.tableCtx.get());
    if (!v) return std::nullopt;
    return formatFormulaNumber(*v);
}

}  // namespace tessaro::render
