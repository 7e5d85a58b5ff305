// Interim page flow, measuring, placement and paragraph drawing, so that the render pass runs
// end to end before the text layout lands: a paragraph is drawn as one text cell holding its
// run texts (no wrapping, tabs or per-run formatting), measured as one line per break. The
// text layout replaces this whole file.
#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "platform/error.h"
#include "render/fonts.h"
#include "render/layout.h"
#include "render/table_draw.h"

namespace tessaro::render {

namespace {

// Puts the text box into column `idx` of the current layout.
void enterColumn(renderer& r, int idx) {
    // A column without a spec of its own is placed by the equal-width rule: with colBaseX 72, colW
    // 200 and colGap 20, index 1 starts at 72 + 220 = 292. The cursor is left alone, so the caller
    // sets it when the new column starts higher up.
    r.colIdx = idx;
    if (idx >= 0 && static_cast<std::size_t>(idx) < r.colSpecs.size()) {
        r.marL = r.colSpecs[static_cast<std::size_t>(idx)].x;
        r.contentW = r.colW = r.colSpecs[static_cast<std::size_t>(idx)].w;
    } else {
        r.marL = r.colBaseX + idx * (r.colGap + r.colW);
        r.contentW = r.colW;
    }
}

// The text a paragraph shows: its runs' texts without field codes and hidden runs.
std::string paragraphText(const docx::Paragraph& p, const docx::RunProps** first) {
    // `*first` must be null on entry. It ends up pointing at the properties of the first run that
    // adds text, inside `p`, and stays null when the paragraph shows nothing.
    std::string text;
    for (const auto& run : p.Runs) {
        if (run.FieldBegin || run.FieldSep || run.FieldEnd || !run.InstrText.empty() ||
            !run.Bookmark.empty() || run.Props.Vanish || run.IsBreak) {
            continue;
        }
        if (run.Text.empty()) continue;
        if (*first == nullptr) *first = &run.Props;
        text += run.Text;
    }
    return text;
}

double runSize(const renderer& r, const docx::RunProps* props) {
    return props != nullptr && props->FontSize != 0 ? props->FontSize : r.opts.DefaultFontSize;
}

}  // namespace

// With pageH 792 and marB 72 the limit is 720: at cursorY 700 a height of 20 still fits, 21 does
// not. The move happens once and is not checked again, so content taller than a page is drawn past
// the limit instead of adding pages forever.
void ensureRoom(renderer& r, double h) {
    if (r.noPageBreak || r.cursorY + h <= r.pageH - r.marB) return;
    if (r.numColumns > 1 && r.colIdx < static_cast<int>(std::floor(r.numColumns - 1))) {
        enterColumn(r, r.colIdx + 1);
        r.cursorY = r.marT;
        return;
    }
    // Pending notes must be drawn before newPage, while the page they belong to is still the
    // current one. A move to the next column leaves them pending.
    drawFootnotesAtBottom(r);
    newPage(r);
    if (r.numColumns > 1) enterColumn(r, 0);
}

void newPage(renderer& r) {
    r.pdf.addPage(r.pageW, r.pageH);
    r.cursorY = r.marT;
    // The band's bottom is a position on the page just ended and means nothing on the new one.
    r.floatBand.reset();
    r.suppressedLineNumRanges.clear();
    primeContentStream(r.pdf);
}

void primeContentStream(pdf::Writer& w) {
    // Leaves the line width at 0, so code that draws visible lines sets its own width first, as
    // the footnote rule and column separators do.
    w.setLineWidth(0);
    w.line(0, 0, 0, 0);
}

void drawFootnotesAtBottom(renderer& r) {
    if (r.drawingFootnotes || r.pendingFootnotes.empty()) return;
    const double savedY = r.cursorY;
    const bool savedNoBreak = r.noPageBreak;
    r.drawingFootnotes = true;
    // The loop runs over a copy, so it stays valid even if drawing a note changes the pending
    // list; the clear at the end empties that list whatever was added.
    const auto pending = r.pendingFootnotes;
    const double n = static_cast<double>(pending.size());
    // Reserves 14 pt per note plus 6. With pageH 792, marB 72 and two notes the rule stands at
    // 686; if the text already reaches 700, it moves down to 706 to stay clear of it.
    const double top = std::max(r.cursorY + 6, r.pageH - r.marB - (14 * n + 6));
    // Without this, ensureRoom could start a new page in the middle of the notes.
    r.noPageBreak = true;
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({120, 120, 120});
    r.pdf.line(r.marL, top, r.marL + 0.3 * r.contentW, top);
    r.cursorY = top + 2;
    for (const auto& note : pending) {
        const auto& table = note.endnote ? r.doc.Endnotes : r.doc.Footnotes;
        const auto it = table.find(note.id);
        if (it == table.end()) continue;
        for (const auto& block : it->second) {
            const auto* para = std::get_if<docx::Paragraph>(block.get());
            if (para == nullptr) continue;
            // A note that fails is logged and the others still follow; the saved state below is
            // then restored as usual.
            try {
                drawParagraph(r, *para);
            } catch (const std::exception& e) {
                r.log(fmt::format("footnote: body {}: {}", note.id, e.what()));
            }
        }
    }
    r.cursorY = savedY;
    r.noPageBreak = savedNoBreak;
    r.drawingFootnotes = false;
    r.pendingFootnotes.clear();
}

void setupColumns(renderer& r, const docx::Section& s) {
    // The page size and margins must be set before this, since the widths below derive from them.
    // Twips are twentieths of a point, so a space of 720 gives a 36 pt gap.
    r.numColumns = s.Columns < 1 ? 1 : s.Columns;
    r.colGap = s.ColumnSpaceTwips / 20.0;
    r.colDrawSep = s.ColumnSeparator;
    r.colSpecs.clear();
    r.colIdx = 0;
    if (r.numColumns > 1) {
        // Individual widths count when there is exactly one spec per column; otherwise the columns
        // are equal: pageW 612, margins of 72 and a 36 pt gap give two columns of (468 - 36) / 2 =
        // 216.
        if (s.ColumnEqualWidth || static_cast<double>(s.ColumnSpecs.size()) != r.numColumns) {
            r.colW = (r.pageW - r.marL - r.marR - (r.numColumns - 1) * r.colGap) / r.numColumns;
            r.contentW = r.colW;
            r.colBaseX = r.marL;
        } else {
            double x = r.marL;
            for (std::size_t i = 0; i < s.ColumnSpecs.size(); ++i) {
                if (i > 0) {
                    x += s.ColumnSpecs[i - 1].WidthTwips / 20.0 +
                         s.ColumnSpecs[i - 1].SpaceTwips / 20.0;
                }
                r.colSpecs.push_back({x, s.ColumnSpecs[i].WidthTwips / 20.0});
            }
            r.colW = r.contentW = r.colSpecs.front().w;
            r.colBaseX = r.colSpecs.front().x;
        }
        if (r.colDrawSep) drawColumnSeparators(r, s);
    } else {
        r.colW = 0;
        r.colBaseX = r.marL;
    }
}

void drawColumnSeparators(renderer& r, const docx::Section& s) {
    if (!s.ColumnSeparator || s.Columns <= 1) return;
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({128, 128, 128});
    const int whole = static_cast<int>(std::floor(r.numColumns));
    auto draw = [&](double x) { r.pdf.line(x, r.marT, x, r.pageH - r.marB); };
    // Equal columns leave colSpecs empty and take the other branch. Here the line stands midway
    // between neighbours: a column ending at 272 and the next starting at 308 put it at 290.
    if (static_cast<std::size_t>(whole) == r.colSpecs.size()) {
        for (std::size_t i = 1; i < r.colSpecs.size(); ++i) {
            const auto& a = r.colSpecs[i - 1];
            draw((a.x + a.w + r.colSpecs[i].x) / 2);
        }
    } else {
        for (int i = 1; i < r.numColumns; ++i) {
            draw(r.colBaseX + i * (r.colW + r.colGap) - r.colGap / 2);
        }
    }
}

double applyLineHeight(const renderer& r, double natural) {
    const auto& lh = r.lineHeight;
    double v = natural;
    // A multiplier or exact height of 0, or an unknown rule, keeps the natural height.
    if (lh.Rule == "auto") {
        if (lh.Mul > 0) v = natural * lh.Mul;
    } else if (lh.Rule == "exact") {
        if (lh.Pt > 0) v = lh.Pt;
    } else if (lh.Rule == "atLeast") {
        v = std::max(natural, lh.Pt);
    }
    const auto& g = r.activeDocGrid;
    // On a line grid the height is rounded up to whole pitches: 19.8 pt on a pitch of 360 twips
    // (18 pt) becomes 36. Exact heights stay off the grid, and the lower bound on the pitch
    // prevents a division by zero.
    if ((g.Type == "lines" || g.Type == "linesAndChars") && g.LinePitch >= 1 &&
        lh.Rule != "exact") {
        const double pitch = g.LinePitch / 20.0;
        v = std::ceil(v / pitch) * pitch;
    }
    return v;
}

double measureBlocks(renderer& r, const docx::Blocks& blocks) {
    double total = 0;
    for (const auto& block : blocks) {
        if (const auto* t = std::get_if<docx::Table>(block.get())) {
            total += measureTable(r, *t);
        } else if (const auto* p = std::get_if<docx::Paragraph>(block.get())) {
            total += measureParagraph(r, *p);
        }
    }
    return total;
}

double measureParagraph(renderer& r, const docx::Paragraph& p) {
    const double d = r.opts.DefaultFontSize;
    if (p.Runs.empty() && !p.List) return 1.2 * d;
    const auto saved = r.lineHeight;
    // applyLineHeight reads the rule from the renderer, so the paragraph's own is swapped in for
    // the call. Two breaks at size 11 with no rule or grid give 3 x 13.2 = 39.6 pt plus spacing.
    r.lineHeight = p.LineHeight;
    int lines = 1;
    for (const auto& run : p.Runs) lines += run.IsBreak ? 1 : 0;
    const double h = p.SpacingBefore + p.SpacingAfter + lines * applyLineHeight(r, 1.2 * d);
    r.lineHeight = saved;
    return h;
}

double measureTable(renderer& r, const docx::Table& t) {
    const double d = r.opts.DefaultFontSize;
    double total = 0;
    for (const auto& row : t.Rows) {
        if (!row) continue;
        double c = 0;
        for (const auto& cell : row->Cells) {
            // Nested tables come back here through measureBlocks. Cells continuing a vertical
            // merge do not add to the row's height.
            if (cell && cell->VMerge != "continue") c = std::max(c, measureBlocks(r, cell->Blocks));
        }
        double h = std::max(1.4 * d, c);
        if (row->HeightTwips > 0) {
            const double min = static_cast<double>(row->HeightTwips) / 20.0;
            // A height of 400 twips (20 pt) raises a 15.4 pt row to 20; a 30 pt row keeps its
            // height unless the rule is exact, which cuts it to 20.
            if (row->HeightRuleExact || h < min) h = min;
        }
        total += h;
    }
    return total;
}

void drawAt(renderer& r, const docx::Blocks& blocks, double x, double y, double width) {
    const double savedY = r.cursorY, savedL = r.marL, savedW = r.contentW;
    const bool savedNoBreak = r.noPageBreak;
    auto restore = [&] {
        r.cursorY = savedY;
        r.marL = savedL;
        r.contentW = savedW;
        r.noPageBreak = savedNoBreak;
    };
    r.cursorY = y;
    r.marL = x;
    r.contentW = width;
    r.noPageBreak = true;
    // The state is restored on failure too, or a caller that catches the error would carry on with
    // this box's margins and page breaks switched off.
    try {
        for (const auto& block : blocks) {
            if (const auto* t = std::get_if<docx::Table>(block.get())) {
                drawTable(r, *t);
            } else if (const auto* p = std::get_if<docx::Paragraph>(block.get())) {
                drawParagraph(r, *p);
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

void drawParagraph(renderer& r, const docx::Paragraph& p) {
    clearExpiredFloatBand(r);
    if (p.PageBreak && !r.noPageBreak) {
        drawFootnotesAtBottom(r);
        newPage(r);
    }
    const docx::RunProps* props = nullptr;
    const std::string text = paragraphText(p, &props);
    const double size = runSize(r, props);
    const auto savedLine = r.lineHeight;
    r.lineHeight = p.LineHeight;
    const double h = applyLineHeight(r, 1.2 * size);
    r.lineHeight = savedLine;
    // Added before the room check, so a paragraph that moves to a new column or page starts at the
    // top margin without its spacing.
    r.cursorY += p.SpacingBefore;
    ensureRoom(r, h);
    if (!text.empty()) {
        applyRunFont(r, props != nullptr ? *props : docx::RunProps{});
        r.pdf.setX(r.marL + std::max(0.0, p.IndentLeftPt));
        // Extra line height goes above the text: at size 11 and h 19.8 the cell starts 6.6 pt
        // below the cursor.
        r.pdf.setY(r.cursorY + h - 1.2 * size);
        r.pdf.textCell(text);
    }
    // Also advances for a paragraph without text, which so keeps its empty line.
    r.cursorY += h + p.SpacingAfter;
    r.prevStyleID = p.StyleID;
}

void clearExpiredFloatBand(renderer& r) {
    if (r.floatBand && r.cursorY >= r.floatBand->bottomY) r.floatBand.reset();
}

double activeCharSpacePt(const renderer& r) {
    if (r.activeDocGrid.Type == "linesAndChars" && r.activeDocGrid.CharSpace > 0) {
        return r.activeDocGrid.CharSpace / 100.0;
    }
    return 0;
}

}  // namespace tessaro::render
