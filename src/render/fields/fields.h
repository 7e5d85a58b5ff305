// Field results inside paragraph layout: every field run sequence (begin, instruction runs,
// separator, cached result runs, end) becomes the runs that show its result.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "render/field_state.h"

namespace tessaro::render {

// The runs with every field resolved, in one pass over the list:
// - instruction runs and the field marks are dropped;
// - a field whose code can be computed (field_codes.h) shows the computed text on a copy of
//   its first cached result run (line feeds become breaks), its other result runs dropped;
// - a field without result runs shows its computed value in its separator's formatting;
// - a field that cannot be computed, or whose instruction holds the word "\!", keeps its
//   cached result runs (with the link of a HYPERLINK, or of a REF, PAGEREF or NOTEREF with
//   "\h"); without result runs it shows nothing, and so does a field without a separator;
// - a generated table (TOC, INDEX, TOA, BIBLIOGRAPHY) shows its lines one below another, each
//   with its pages right-aligned at the margin (regenerate.h lays the tables of the body out
//   as paragraphs of their own before they reach this point); one whose end is not in this
//   list keeps its cached result: its result runs on into later paragraphs, which show their
//   runs as they are;
// - TC, TA, XE, RD, PRIVATE, ADVANCE and SET show nothing (SET stores its variable); an XE or
//   TA field leaves a run that shows nothing and carries its instruction as InstrText, where
//   the line drawer records the page it stands on;
// - legacy form fields show their text, check box or drop-down choice with a grey border.
// Fields nest: a field inside another field's instruction adds its result to that
// instruction. A field left open at the end of the list keeps what followed its separator.
//
// `vars` is this call's copy of the field state; every code evaluation gets a copy of it, so
// counters, variables and bookmark pages persist through the shared tables. Called for every
// measuring and drawing of a paragraph, so counters advance each time (see measuring, which
// puts them back). Never fails.
std::vector<model::Run> flattenFields(const std::vector<model::Run>& runs, fieldVars vars);

// What a legacy form field shows: a text field its default (else a placeholder by text type:
// "0", "=", the date or time of `now`, "MM/DD/YYYY", ten spaces), a check box "☒" or "☐", a
// drop-down its selected choice (the first when the index is out of range) and " ▾". The kind
// comes from the field data, else from `code` (FORMTEXT, FORMCHECKBOX, FORMDROPDOWN). Nothing
// without data or for another kind.
std::optional<std::string> formFieldOutput(const model::FormFieldInfo* info,
                                           const std::string& code, const DateTime& now);

}  // namespace tessaro::render
