// Page flow: turning columns and pages, starting every page's content stream at once, and the
// line rule. The note area at the page bottom is in notes.cpp.
//
// Page order matters beyond this file: the decoration pass selects page i again as the i-th
// content stream, so every operation that adds a page primes its stream immediately.
#include "render/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "render/flow/page_stories.h"

namespace tessaro::render {

double bodyBottom(const renderer& r) { return r.page.pageH - r.page.marB - r.notes.reservedPt; }

void ensureRoom(renderer& r, double h) {
    if (r.page.noPageBreak || r.page.cursorY + h <= bodyBottom(r)) return;
    if (r.cols.numColumns > 1 && r.cols.colIdx < std::floor(r.cols.numColumns - 1)) {
        r.cols.colBottom = std::max(r.cols.colBottom, r.page.cursorY);
        moveToColumn(r, r.cols.colIdx + 1);
        r.page.cursorY = r.cols.colTop;
        return;  // notes of all columns are drawn together at the page bottom
    }
    drawFootnotesAtBottom(r);
    newPage(r);
    if (r.cols.numColumns > 1) moveToColumn(r, 0);
}

void newPage(renderer& r) {
    // A cell of a row taller than a page goes on over the pages an earlier cell of the row made.
    const bool revisit = r.page.revisitPages && r.pdf.currentPage() < r.pdf.pageCount();
    if (revisit) {
        r.pdf.selectPage(r.pdf.currentPage() + 1);
    } else {
        if (r.pdf.pageCount() >= limits::kMaxPages) {
            throw Error(limits::tooManyPagesMessage());
        }
        r.pdf.addPage(r.page.pageW, r.page.pageH);
    }
    fitBodyBetweenStories(r);
    r.page.cursorY = r.page.marT;
    r.cols.colTop = r.cols.colBottom = r.page.marT;
    r.para.floatBands.clear();
    if (!revisit) primeContentStream(r.pdf);
}

void primeContentStream(pdf::Writer& w) {
    w.setLineWidth(0);
    w.line(0, 0, 0, 0);
}

double applyLineHeight(const renderer& r, double natural) {
    const auto& lh = r.para.lineHeight;
    double v = natural;
    switch (lh.Rule) {
    case model::HeightRule::Auto:
        if (lh.Mul > 0) v = natural * lh.Mul;
        break;
    case model::HeightRule::Exact:
        if (lh.Pt > 0) v = lh.Pt;
        break;
    case model::HeightRule::AtLeast: v = std::max(natural, lh.Pt); break;
    case model::HeightRule::Unset: break;
    }
    const auto& g = r.para.activeDocGrid;
    if ((g.Type == model::DocGridType::Lines || g.Type == model::DocGridType::LinesAndChars) &&
        g.LinePitch >= 1 && lh.Rule != model::HeightRule::Exact && std::isfinite(v)) {
        const double pitch = g.LinePitch / 20.0;
        v = std::ceil(v / pitch) * pitch;
    }
    return v;
}

}  // namespace tessaro::render
