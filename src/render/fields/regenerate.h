// Generated tables (tables of contents, indexes, tables of authorities, bibliographies) laid
// out as entry paragraphs.
//
// A word processor stores such a field with its result spread over many paragraphs, one per
// entry, the field's end in a later paragraph than its begin. The render entry rebuilds every
// block list of the body before laying it out: from the field's separator to its end, the
// stored result gives way to the entries the document holds now (generated_fields.h), each a
// paragraph of its own in the entry's built-in style. What stands in the same paragraphs
// before the field's begin and after its end stays; a paragraph that holds nothing but the
// field's end stays as the empty paragraph it shows. An entry whose number is followed by a
// tab keeps the tab stops the stored entries of its style hold (the stop its title stands at);
// when they hold none, its title goes to the style's hanging indent or the next default stop.
#pragma once

#include <vector>

#include "model/document.h"
#include "render/field_state.h"
#include "render/fields/generated_line.h"

namespace tessaro::render {

// The runs showing one line in `props`: its text, then, where it shows pages, its separator
// (or a positional tab that puts the pages right-aligned at the margin, filled by the line's
// leader, else by `leader`) and its pages. With an anchor every run links to it.
std::vector<model::Run> generatedLineRuns(const generatedLine& line, const model::RunProps& props,
                                          model::TabLeader leader);

// `blocks` with every generated table whose result the list holds from its separator to its
// end regenerated into entry paragraphs; tables' cells are rebuilt the same way. Blocks that
// do not change are shared with `blocks`; a field that would show no value (nothing to list,
// "\!") keeps its stored result, and so does one whose end lies outside the list. Reads the
// document's styles; never fails.
model::Blocks regenerateTables(const model::Blocks& blocks, const fieldVars& fv,
                               const model::Document& doc);

}  // namespace tessaro::render
