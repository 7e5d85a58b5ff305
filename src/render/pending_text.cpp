// Interim versions of the text services that later stages own: field evaluation keeps the
// cached results, revisions are shown accepted, lists have no markers, headings make no
// outline entries, tabs use no stops, text keeps its logical order, words are not hyphenated,
// underlines are single lines and the other run decorations and change marks draw nothing.
// Each stage replaces its section of this file.
#include "render/text_services.h"

#include <utility>

namespace tessaro::render {

// ---- fields: the cached result runs stand --------------------------------------------------

std::vector<docx::Run> flattenFields(const std::vector<docx::Run>& runs, fieldVars) {
    std::vector<docx::Run> out;
    out.reserve(runs.size());
    // One entry per open field: true once its separator was met (its result runs follow).
    std::vector<bool> open;
    std::size_t inCode = 0;  // open fields still in their instruction part
    for (const auto& run : runs) {
        if (run.FieldBegin) {
            open.push_back(false);
            ++inCode;
            continue;
        }
        if (run.FieldSep) {
            if (!open.empty() && !open.back()) {
                open.back() = true;
                --inCode;
            }
            continue;
        }
        if (run.FieldEnd) {
            if (!open.empty()) {
                if (!open.back()) --inCode;
                open.pop_back();
            }
            continue;
        }
        if (!run.InstrText.empty() || inCode > 0) continue;
        out.push_back(run);
    }
    return out;
}

// ---- revisions: the accepted view ----------------------------------------------------------

std::vector<docx::Run> applyRevisionPolicy(const renderer& r, std::vector<docx::Run> runs) {
    if (r.opts.ShowRevisions) return runs;
    std::erase_if(runs, [](const docx::Run& run) {
        return run.RevisionType == "del" || run.RevisionType == "moveFrom";
    });
    return runs;
}

void drawRevisionChangeBar(renderer&, double, double) {}
void drawPrChangeBadge(renderer&, const std::string&, const docx::PrChange&, double) {}

// ---- lists and headings --------------------------------------------------------------------

listMarker resolveListMarker(renderer&, int, int) { return {}; }

std::string headingTitle(const renderer&, const docx::Paragraph&) { return {}; }
int outlineLevelFromStyle(const renderer&, const docx::Paragraph&) { return 1; }

// ---- tabs and drop caps --------------------------------------------------------------------

tabStopHit nextTabAfterWithAlign(const renderer&, double, const docx::RunProps&) { return {}; }
void drawBarTabsForLine(renderer&, double, double, double) {}
void drawTabLeader(renderer&, const std::string&, double, double, double, double,
                   const docx::RunProps&) {}
std::vector<docx::Run> applyDropCap(renderer&, const std::vector<docx::Run>& runs, int) {
    return runs;
}

// ---- bidirectional text and hyphenation ----------------------------------------------------

std::string reorderBidi(const std::string& text, bool) { return text; }
std::string shapeArabic(const std::string& text) { return text; }
std::vector<std::size_t> hyphenateForLang(const std::string&, const std::string&) { return {}; }

// ---- run decorations -----------------------------------------------------------------------

void drawUnderline(renderer& r, double x, double baseline, const atom& a) {
    r.pdf.setLineWidth(0.5);
    r.pdf.line(x, baseline + 1, x + a.width, baseline + 1);
}
void drawEmphasisMark(renderer&, double, double, const atom&) {}
void drawRunTextBorder(renderer&, const std::string&, const std::string&, const std::string&,
                       double, double, double, double, double) {}

}  // namespace tessaro::render
