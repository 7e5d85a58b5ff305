// Block measuring (a quick estimate for keep-with-next and vertical alignment) and placement
// of blocks at a fixed position outside the body flow (headers, footers, note separators).
// Tables are measured by the table code (render/table/table_measure.cpp).
#include "render/layout.h"

#include <algorithm>
#include <variant>

#include "render/flow/frames.h"
#include "render/scope_guard.h"
#include "render/table/table.h"
#include "render/text/atoms.h"
#include "render/text/revisions.h"

namespace tessaro::render {

double measureBlocks(renderer& r, const model::Blocks& blocks) {
    // Measuring builds atoms, which evaluates fields (and queues the note of a reference that
    // shows nothing): a measured paragraph must not queue its notes, and the numbers it counts
    // (list items, SEQ, AUTONUM, LISTNUM, the merge position) are counted again when it is
    // drawn.
    const saved rule(r.para.lineHeight);
    const saved queued(r.notes.pendingFootnotes);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    double total = 0;
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* t = std::get_if<model::Table>(block.get())) {
            total += measureTable(r, *t);
        } else if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            total += measureParagraph(r, *p);
        }
    }
    return total;
}

double measureParagraph(renderer& r, const model::Paragraph& p) {
    const double d = r.opts.DefaultFontSize;
    if (showsNoRuns(r, p) && !p.List) return 1.2 * d;
    const saved rule(r.para.lineHeight, p.LineHeight);
    const saved queued(r.notes.pendingFootnotes);  // as in measureBlocks
    const keptFieldCounters counted(r.fields);
    const auto atoms = runsToAtoms(r, p.Runs);

    double avail = paragraphLineWidth(p, r.page.contentW);
    if (!(avail > 0)) avail = r.page.contentW;

    const double base = applyLineHeight(r, 1.2 * d);
    double total = p.SpacingBefore + p.SpacingAfter;
    double line = base;
    double used = 0;
    bool hasAtom = false;
    for (const auto& a : atoms) {
        // An object placed at its own place takes no room in the lines.
        if (a.kind == atomBookmark || placedByReference(a)) continue;
        if (a.kind == atomLineBreak || a.kind == atomPageBreak) {
            total += line;
            line = base;
            used = 0;
            hasAtom = false;
            continue;
        }
        const double h = atomNaturalHeight(r, a);
        if (used > 0 && used + a.width > avail) {
            total += line;
            line = base;
            used = 0;
            hasAtom = false;
            if (a.kind == atomSpace) continue;  // the space that wraps is dropped
        }
        line = std::max(line, applyLineHeight(r, h));
        used += a.width;
        hasAtom = true;
    }
    if (hasAtom || used > 0 || atoms.empty()) total += line;
    return total;
}

void drawAt(renderer& r, const model::Blocks& blocks, double x, double y, double width) {
    const saved frame(r.page);
    const saved backdrop(r.drawing.backdrop, r.drawing.pageBackdrop);  // blocks stand on the page
    r.page.cursorY = y;
    r.page.marL = x;
    r.page.contentW = width;
    r.page.noPageBreak = true;
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* t = std::get_if<model::Table>(block.get())) {
            drawTable(r, *t);
        } else if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            drawParagraph(r, *p);
        }
    }
}

}  // namespace tessaro::render
