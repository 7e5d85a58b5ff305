// Field results generated from whole-document lists: tables of contents (toc.h), indexes
// (index_field.h), tables of authorities (toa.h), bibliographies (bibliography.h), and the "="
// formulas of table cells (table_formula.h). Each gives no value when its list is empty (or,
// for a formula, when it fails), so the field keeps its cached result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/field_state.h"
#include "render/fields/generated_line.h"

namespace tessaro::render {

// True for the codes whose result is a generated table: TOC, INDEX, TOA and BIBLIOGRAPHY.
bool isGeneratedTable(std::string_view code);

// The lines of a generated table (`code` upper-cased, `instr` its whole instruction): a TOC
// from the headings and TC entries, an INDEX from the XE entries and a TOA from the TA
// citations, with the pages fv.bookmarkPages and fv.fieldPageLabels hold, a BIBLIOGRAPHY from
// the sources. Nothing when there is nothing to list (the field keeps its cached result) or
// the code is no generated table; a TOA whose category holds no citation gives no lines.
std::optional<std::vector<generatedLine>> generatedTableLines(std::string_view code,
                                                              std::string_view instr,
                                                              const fieldVars& fv);

// The lines as one text: each line's text, then, where it shows pages, its separator (a tab
// where the pages stand right-aligned) and the pages; lines joined by line feeds.
std::string generatedTableText(const std::vector<generatedLine>& lines);

// A formula ("=" code or FORMULA) evaluated against the table being drawn (or no table);
// nothing for an empty expression or a failed evaluation.
std::optional<std::string> formulaFieldValue(std::string_view instr, const fieldVars& fv);

}  // namespace tessaro::render
