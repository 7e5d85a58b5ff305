#include "render/fields/generated_fields.h"

#include "render/fields/bibliography.h"
#include "render/fields/field_args.h"
#include "render/fields/index_field.h"
#include "render/fields/prescan.h"
#include "render/fields/table_formula.h"
#include "render/fields/toa.h"
#include "render/fields/toc.h"
#include "render/text/atoms.h"

namespace tessaro::render {
namespace {

// The pages the bookmark `name` spans, from the page of its start to the page of its end;
// nothing when its start was not drawn.
std::optional<indexPlace> bookmarkSpan(const fieldVars& fv, const std::string& name) {
    const auto& starts = orEmpty(fv.bookmarkPages);
    const auto start = starts.find(name);
    if (start == starts.end() || start->second <= 0) return std::nullopt;
    indexPlace span;
    span.first.physical = start->second;
    const auto& labels = orEmpty(fv.bookmarkPageLabels);
    if (const auto it = labels.find(name); it != labels.end()) span.first.label = it->second;
    const auto& marks = orEmpty(fv.fieldPageLabels);
    if (const auto end = marks.find(bookmarkEndMark(name));
        end != marks.end() && !end->second.empty()) {
        span.last = end->second.back();
    }
    return span;
}

// Entry text -> the pages of the XE fields with that text, as the pass before found them; an
// XE field with "\r" gives the pages of its bookmark instead of its own.
indexPageTable xePageTable(const fieldVars& fv) {
    indexPageTable out;
    for (const auto& [instr, pages] : orEmpty(fv.fieldPageLabels)) {
        std::string entry = parseXEInstr(instr);
        if (entry.empty()) continue;
        auto& to = out[entry];
        if (const std::string range = parseXERangeBookmark(instr); !range.empty()) {
            if (const auto span = bookmarkSpan(fv, range)) {
                to.push_back(*span);
                continue;
            }
        }
        for (const pageRef& p : pages) to.push_back({p, {}});
    }
    return out;
}

// Long citation -> the pages of the TA fields citing it. A field that gives only a short
// citation cites the authority whose long citation came with that short one.
citationPageTable taPageTable(const fieldVars& fv, const std::vector<taEntry>& entries) {
    citationPageTable out;
    for (const auto& [instr, pages] : orEmpty(fv.fieldPageLabels)) {
        std::string citation;
        if (const auto e = parseTAInstr(instr)) {
            citation = e->Long;
        } else if (const std::string shortCitation = taShortCitation(instr);
                   !shortCitation.empty()) {
            for (const auto& cited : entries) {
                if (cited.Short == shortCitation) {
                    citation = cited.Long;
                    break;
                }
            }
        }
        if (citation.empty()) continue;
        auto& to = out[citation];
        to.insert(to.end(), pages.begin(), pages.end());
    }
    return out;
}

}  // namespace

bool isGeneratedTable(std::string_view code) {
    return code == "TOC" || code == "INDEX" || code == "TOA" || code == "BIBLIOGRAPHY";
}

std::optional<std::vector<generatedLine>> generatedTableLines(std::string_view code,
                                                              std::string_view instr,
                                                              const fieldVars& fv) {
    if (code == "TOC") return tocLines(instr, fv);
    if (code == "INDEX") {
        if (!fv.xeEntries || fv.xeEntries->empty()) return std::nullopt;
        return indexLines(*fv.xeEntries, xePageTable(fv), parseIndexSwitches(instr));
    }
    if (code == "TOA") {
        if (!fv.taEntries || fv.taEntries->empty()) return std::nullopt;
        return toaLines(*fv.taEntries, taPageTable(fv, *fv.taEntries), parseTOASwitches(instr));
    }
    if (code == "BIBLIOGRAPHY") {
        if (!fv.bibliography || fv.bibliography->empty()) return std::nullopt;
        return bibliographyLines(*fv.bibliography);
    }
    return std::nullopt;
}

std::string generatedTableText(const std::vector<generatedLine>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i].number + lines[i].text;
        if (lines[i].pages.empty()) continue;
        out += lines[i].separator.empty() ? std::string("\t") : lines[i].separator;
        out += lines[i].pages;
    }
    return out;
}

std::optional<std::string> formulaFieldValue(std::string_view instr, const fieldVars& fv) {
    const std::string expr = formulaExpression(fieldCodeAndArgs(instr).code, instr);
    if (expr.empty()) return std::nullopt;
    const auto v = evalTableFormula(expr, fv.tableCtx.get());
    if (!v) return std::nullopt;
    return formatFormulaNumber(*v);
}

}  // namespace tessaro::render
