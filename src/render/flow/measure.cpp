// Block measuring (for keep-with-next and vertical alignment) and placement of blocks at a
// fixed position outside the body flow (headers, footers, note separators). Paragraphs are
// measured by the paragraph layout (measureParagraphIn), tables by the table code
// (render/table/table_measure.cpp).
#include "render/layout.h"

#include <variant>

#include "render/field_state.h"
#include "render/scope_guard.h"
#include "render/table/table.h"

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
    // One below another from the cursor, each paragraph beside the floating objects of those
    // above it, as they are drawn.
    const saved cursor(r.page.cursorY);
    const saved bands(r.para.floatBands);
    const double top = r.page.cursorY;
    for (const auto& block : blocks) {
        if (!block) continue;
        if (const auto* t = std::get_if<model::Table>(block.get())) {
            r.page.cursorY += measureTable(r, *t);
        } else if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            measureParagraphOn(r, *p, r.page.contentW);
        }
    }
    return r.page.cursorY - top;
}

double measureParagraph(renderer& r, const model::Paragraph& p) {
    return measureParagraphIn(r, p, r.page.contentW);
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
