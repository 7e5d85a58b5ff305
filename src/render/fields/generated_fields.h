// Field results generated from whole-document lists: indexes, tables of authorities,
// bibliographies, and the "=" formulas of table cells (tables of contents: toc.h).
//
// Not built yet: each gives no value, so these fields keep their cached results.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "render/fields/field_state.h"

namespace tessaro::render {

// INDEX: the XE entries, without page numbers; nothing without entries.
std::optional<std::string> indexFieldValue(std::string_view instr, const fieldVars& fv);

// TOA: the TA entries chosen by the instruction's switches; nothing without entries.
std::optional<std::string> toaFieldValue(std::string_view instr, const fieldVars& fv);

// BIBLIOGRAPHY: the document's sources; nothing without sources.
std::optional<std::string> bibliographyFieldValue(const fieldVars& fv);

// A formula ("=" code or FORMULA) evaluated against the table being drawn (or no table);
// nothing for an empty expression or a failed evaluation.
std::optional<std::string> formulaFieldValue(std::string_view instr, const fieldVars& fv);

}  // namespace tessaro::render
