// Page flow: turning columns and pages, starting every page's content stream at once, the note
// area at the page bottom and the line rule.
//
// Page order matters beyond this file: the decoration pass selects page i again as the i-th
// content stream, so every operation that adds a page primes its stream immediately.
#include "render/layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <variant>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "render/scope_guard.h"
#include "render/table/table.h"

namespace tessaro::render {

void ensureRoom(renderer& r, double h) {
    if (r.page.noPageBreak || r.page.cursorY + h <= r.page.pageH - r.page.marB) return;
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
            throw Error(fmt::format("too many pages (more than {})", limits::kMaxPages));
        }
        r.pdf.addPage(r.page.pageW, r.page.pageH);
    }
    r.page.cursorY = r.page.marT;
    r.cols.colTop = r.cols.colBottom = r.page.marT;
    r.para.floatBand.reset();
    if (!revisit) primeContentStream(r.pdf);
}

void primeContentStream(pdf::Writer& w) {
    w.setLineWidth(0);
    w.line(0, 0, 0, 0);
}

namespace {

// A one-run paragraph "LABEL. " in bold 9 pt.
model::Paragraph noteLabelParagraph(const std::string& label) {
    model::Paragraph p;
    model::Run run;
    run.Text = label + ". ";
    run.Props.Bold = true;
    run.Props.FontSize = 9;
    p.Runs.push_back(std::move(run));
    return p;
}

// Whether a separator story holds nothing but separator marks (U+23AF, the character the
// reader gives w:separator and w:continuationSeparator) and white space. Fonts rarely have
// the mark, so drawn as text it would be a missing-glyph box; such a story is the plain rule.
bool onlySeparatorMarks(const model::Blocks& blocks) {
    constexpr std::string_view kMark = "\u23AF";
    bool mark = false;
    for (const auto& block : blocks) {
        const auto* para = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
        if (para == nullptr) return false;
        for (const auto& run : para->Runs) {
            std::string_view text = run.Text;
            while (!text.empty()) {
                if (text.starts_with(kMark)) {
                    mark = true;
                    text.remove_prefix(kMark.size());
                } else if (text.front() == ' ' || text.front() == '\t') {
                    text.remove_prefix(1);
                } else {
                    return false;
                }
            }
        }
    }
    return mark;
}

}  // namespace

void drawFootnotesAtBottom(renderer& r) {
    // Notes referenced in a row taller than a page wait for the row's last page.
    if (r.notes.drawingFootnotes || r.notes.pendingFootnotes.empty() || r.page.revisitPages) return;
    const saved frame(r.page);
    const saved drawing(r.notes.drawingFootnotes, true);
    const saved backdrop(r.drawing.backdrop, r.drawing.pageBackdrop);  // notes stand on the page
    // Taken out first, so the list is empty afterwards whatever happens: a note paragraph
    // cannot queue new notes while drawingFootnotes is on.
    const auto pending = std::exchange(r.notes.pendingFootnotes, {});

    const double n = static_cast<double>(pending.size());
    const double top = std::max(r.page.cursorY + 6, r.page.pageH - r.page.marB - (14 * n + 6));
    r.page.noPageBreak = true;

    const auto sep = r.doc.FootnoteSeparators.find("separator");
    if (sep != r.doc.FootnoteSeparators.end() && !sep->second.empty() &&
        !onlySeparatorMarks(sep->second)) {
        try {
            drawAt(r, sep->second, r.page.marL, top, r.page.contentW);
        } catch (const std::exception& e) {
            r.dropped(fmt::format("footnote: separator: {}", e.what()));
        }
        r.page.cursorY = top + 8;
    } else {
        r.pdf.setLineWidth(0.5);
        r.pdf.setStrokeColor({120, 120, 120});
        r.pdf.line(r.page.marL, top, r.page.marL + 0.3 * r.page.contentW, top);
        r.page.cursorY = top + 2;
    }

    for (const auto& note : pending) {
        const auto& table = note.endnote ? r.doc.Endnotes : r.doc.Footnotes;
        const auto& labels = note.endnote ? r.notes.endnoteLabels : r.notes.footnoteLabels;
        const auto lit = labels.find(note.id);
        const std::string label =
            lit != labels.end() && !lit->second.empty() ? lit->second : note.id;
        // A note with a custom mark begins with that mark in its own text.
        if (!note.customMark) {
            try {
                drawParagraph(r, noteLabelParagraph(label));
            } catch (const std::exception& e) {
                r.dropped(fmt::format("footnote: marker {}: {}", note.id, e.what()));
            }
        }
        const auto it = table.find(note.id);
        if (it == table.end()) continue;
        for (const auto& block : it->second) {
            if (const auto* nested = block ? std::get_if<model::Table>(block.get()) : nullptr) {
                try {
                    drawTable(r, *nested);
                } catch (const std::exception& e) {
                    r.dropped(fmt::format("footnote: body {}: {}", note.id, e.what()));
                }
                continue;
            }
            const auto* para = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
            if (para == nullptr) continue;
            // Notes are small print: runs without a size of their own are drawn at 9 pt. The
            // paragraph is shared with the document, so the size is set on a copy.
            model::Paragraph sized = *para;
            for (auto& run : sized.Runs) {
                if (run.Props.FontSize == 0) run.Props.FontSize = 9;
            }
            try {
                drawParagraph(r, sized);
            } catch (const std::exception& e) {
                r.dropped(fmt::format("footnote: body {}: {}", note.id, e.what()));
            }
        }
    }
}

double applyLineHeight(const renderer& r, double natural) {
    const auto& lh = r.para.lineHeight;
    double v = natural;
    if (lh.Rule == "auto") {
        if (lh.Mul > 0) v = natural * lh.Mul;
    } else if (lh.Rule == "exact") {
        if (lh.Pt > 0) v = lh.Pt;
    } else if (lh.Rule == "atLeast") {
        v = std::max(natural, lh.Pt);
    }
    const auto& g = r.para.activeDocGrid;
    if ((g.Type == "lines" || g.Type == "linesAndChars") && g.LinePitch >= 1 &&
        lh.Rule != "exact" && std::isfinite(v)) {
        const double pitch = g.LinePitch / 20.0;
        v = std::ceil(v / pitch) * pitch;
    }
    return v;
}

}  // namespace tessaro::render
