// Paragraph layout: the paragraph-level decisions (frames, horizontal rules, page break
// before, spacing, keep moves, outline entry, widow moves, list marker, indents, drop caps,
// shading, borders, change marks, which lines count for the line numbers) around the line
// breaker.
//
// State discipline: from the paragraph switches on, every way out resets the four switches and
// restores activeTabs; after the lines, on success and failure, the line rule, the text box,
// the pending marker and the first-line hang are put back.
#include "render/layout.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "render/field_state.h"
#include "render/scope_guard.h"
#include "render/text/atom_cache.h"
#include "render/text/atoms.h"
#include "render/text/bidi.h"
#include "render/text/border_lines.h"
#include "render/text/called_above.h"
#include "render/text/colours.h"
#include "render/text/line_layout.h"
#include "render/text/lists.h"
#include "render/text/revisions.h"
#include "render/text/tabs.h"

namespace tessaro::render {

namespace {

bool isRuleParagraph(const model::Paragraph& p) {
    bool content = false;
    for (const auto& run : p.Runs) {
        if (run.extra().HorizontalRule) return true;
        if (!run.Text.empty() || !run.extra().ImageID.empty()) content = true;
    }
    return drawsLine(p.Borders.Bottom) && !content;
}


// The start indent of the paragraph's text (from the left, from the right in a right-to-left
// paragraph). A list paragraph takes it from its own w:ind, else from its numbering level,
// else from its style, else the level's default; it never starts before its box.
double textIndent(const model::Paragraph& p, const listMarker& marker) {
    if (!p.List) return p.IndentLeftPt > 0 ? p.IndentLeftPt : 0;
    if (p.OwnIndentLeft) return std::max(p.IndentLeftPt, 0.0);
    if (marker.leftGiven) return marker.leftIndent;
    return p.IndentLeftPt > 0 ? p.IndentLeftPt : marker.leftIndent;
}

// The first-line indent of the paragraph's text, negative for a hanging one. A list paragraph
// takes it from its own w:ind, else from its numbering level's hanging width, else from its
// style, else the level's default hanging width.
double firstLineIndent(const model::Paragraph& p, const listMarker& marker) {
    if (!p.List || p.OwnIndentFirstLine) return p.IndentFirstLinePt;
    if (marker.hangingGiven || p.IndentFirstLinePt == 0) return -marker.hanging;
    return p.IndentFirstLinePt;
}

// The marker drawn with the first line of a list paragraph whose text box (before its indents)
// runs from `left`, `width` wide, its label in display order; nothing when the paragraph shows
// none. Its column ends where the text starts, within the box: in a right-to-left paragraph at
// the right, mirrored.
std::optional<pendingMarker> markerToDraw(const model::Paragraph& p, const listMarker& marker,
                                          double left, double width) {
    if (!p.List || (marker.text.empty() && !marker.image)) return std::nullopt;
    pendingMarker pm;
    pm.text = displayWord(marker.text, p.Bidi);
    pm.image = marker.image;
    // The marker stands where the first line starts, in a column as wide as the hanging indent
    // (none without one).
    const double firstLine = firstLineIndent(p, marker);
    const double hanging = std::max(-firstLine, 0.0);
    const double start = textIndent(p, marker) + firstLine;
    if (p.Bidi) {
        const double right = left + width;
        pm.x = std::min(right, right - start) - hanging;
        pm.rtl = true;
    } else {
        pm.x = std::max(left, left + start);
    }
    pm.props = marker.props;
    pm.fontFamily = marker.fontFamily;
    pm.jc = marker.jc;
    pm.colWidth = hanging;
    return pm;
}

// The paragraph's atoms as its lines take them, in the text box narrowed by its indents: its
// first-line indent as a leading space (a hanging one becomes r.para.firstLineHangPt, which the
// caller puts back), the atoms of its runs (the drop cap's letter made large), and room after a
// pending list marker wider than its column.
std::vector<atom> paragraphLineAtoms(renderer& r, const model::Paragraph& p,
                                     const listMarker& marker) {
    std::vector<atom> atoms;
    const double firstLine = firstLineIndent(p, marker);
    if (firstLine > 0) {
        atom spacer;
        spacer.kind = atomSpace;
        spacer.text = " ";
        spacer.width = firstLine;
        atoms.push_back(std::move(spacer));
    } else if (firstLine < 0 && !p.List) {
        r.para.firstLineHangPt = -firstLine;
    }
    {
        auto built = !p.DropCap.empty()
                         ? runsToAtoms(r, applyDropCap(r, p.Runs, p.DropCapLines))
                         : r.para.storyAtoms ? r.para.storyAtoms->atomsOf(r, p)
                                             : runsToAtoms(r, p.Runs);
        if (atoms.empty()) {
            atoms = std::move(built);
        } else {
            atoms.insert(atoms.end(), std::make_move_iterator(built.begin()),
                         std::make_move_iterator(built.end()));
        }
    }

    // A marker wider than its column pushes the first line's text away (right, left in a
    // right-to-left paragraph) instead of being drawn over it.
    if (r.para.pendingMarker) {
        const bool indented = !atoms.empty() && firstLine > 0;
        const double indent = indented ? atoms.front().width : 0;
        const double textStart =
            p.Bidi ? r.page.marL + r.page.contentW - indent : r.page.marL + indent;
        if (const double push = markerOverlap(r, *r.para.pendingMarker, marker.suff, textStart);
            push > 0) {
            if (indented) {
                atoms.front().width += push;
            } else {
                atom spacer;
                spacer.kind = atomSpace;
                spacer.text = " ";
                spacer.width = push;
                atoms.insert(atoms.begin(), std::move(spacer));
            }
        }
    }
    return atoms;
}

// The paragraph's indents from the left and right edges of its box, its start indent being
// `startIndent`: a right-to-left paragraph starts at the right, so its indents are mirrored.
struct sideIndents {
    double left = 0;
    double right = 0;
};
sideIndents indentsOf(const model::Paragraph& p, double startIndent) {
    if (p.Bidi) return {p.IndentRightPt, startIndent};
    return {startIndent, p.IndentRightPt};
}

// Narrows the text box by the paragraph's indents, its start indent being `startIndent`.
void indentTextBox(renderer& r, const model::Paragraph& p, double startIndent) {
    const sideIndents in = indentsOf(p, startIndent);
    if (in.left > 0) {
        r.page.marL += in.left;
        r.page.contentW -= in.left;
    }
    if (in.right > 0) r.page.contentW -= in.right;
}

// Before the lines of a paragraph (`lineHeights`, as they will be drawn) are drawn from cursorY:
// a paragraph kept whole that does not fit goes to the next page (one taller than a page is
// treated as not kept whole). With widow control, a paragraph of which only the first line
// would fit goes there whole, and one of which all lines but the last would fit leaves its last
// two lines to the next page, or goes whole when that would leave a single line behind.
// Returns how many lines stay in this column: 0 for as many as fit.
std::size_t keepLinesTogether(renderer& r, const model::Paragraph& p,
                              const std::vector<double>& lineHeights) {
    const double bottom = bodyBottom(r);
    // Added up in the order the lines are placed, so that a line fits here exactly when it
    // fits there.
    double y = r.page.cursorY;
    std::size_t fit = 0;
    for (const double h : lineHeights) {
        if (y + h > bottom) break;
        y += h;
        ++fit;
    }
    const std::size_t lines = lineHeights.size();
    if (fit == lines || fit == 0) return 0;
    const double fullPage = r.page.pageH - r.page.marT - r.page.marB;
    double height = 0;
    for (const double h : lineHeights) height += h;
    if (p.KeepLines && height <= fullPage) {
        ensureRoom(r, fullPage + 1);
        return 0;
    }
    if (!p.WidowControl.value_or(true)) return 0;
    if (fit == 1 || (lines - fit == 1 && lines - 2 < 2)) {
        ensureRoom(r, fullPage + 1);
        return 0;
    }
    return lines - fit == 1 ? lines - 2 : 0;
}

// Lays out and draws the paragraph's lines in the text box narrowed by its start indent (the
// list marker's when it has none) and its end indent. The line rule, the text box, the
// pending marker and the first-line hang are put back on every way out: the box as it was when
// the lines stayed in their column, else as the box of the column they ended in.
void drawParagraphLines(renderer& r, const model::Paragraph& p, const listMarker& marker,
                        int alignment) {
    const double startIndent = textIndent(p, marker);

    const int startCol = r.cols.colIdx;
    const double startL = r.page.marL;
    const double startW = r.page.contentW;
    const saved box(r.para.box, paragraphBox{startL, startW, startCol});
    const scopeExit restoreBox([&r, startCol, startL, startW] {
        if (r.cols.colIdx == startCol) {
            r.page.marL = startL;
            r.page.contentW = startW;
        } else {
            moveToColumn(r, r.cols.colIdx);
        }
        r.para.pendingMarker.reset();
        r.para.firstLineHangPt = 0;
    });

    r.para.pendingMarker = markerToDraw(p, marker, r.page.marL, r.page.contentW);
    const saved rule(r.para.lineHeight, p.LineHeight);
    indentTextBox(r, p, startIndent);

    // The shading lies behind every line (filled by each line as it is placed) and is the
    // backdrop of the text in automatic colour.
    std::optional<paragraphFill> fill;
    if (!p.Shading.empty()) {
        const sideIndents in = indentsOf(p, startIndent);
        fill = paragraphFill{parseHexColor(p.Shading), std::max(0.0, in.left),
                             std::max(0.0, in.right)};
    }
    const saved shading(r.para.fill, fill);
    const saved backdrop(r.drawing.backdrop, fill ? fill->colour : r.drawing.backdrop);

    // A note paragraph going on from the page before draws the lines that page laid out.
    if (replayLaidLines(r, alignment)) return;
    std::vector<atom> atoms = paragraphLineAtoms(r, p, marker);
    std::size_t keptLines = 0;
    // A page break splits the paragraph where it stands: the lines on either side of it are
    // not kept together (a break at its start would otherwise move the paragraph to a page of
    // its own first, and leave that page empty).
    const bool breaksPage = std::any_of(atoms.begin(), atoms.end(),
                                        [](const atom& a) { return a.kind == atomPageBreak; });
    if (!r.page.noPageBreak && !breaksPage) {
        std::vector<double> lineHeights;
        {
            // Measured where they will be drawn; the bands their objects make are made again.
            const saved cursor(r.page.cursorY);
            const saved bands(r.para.floatBands);
            measureAtomsHeight(r, atoms, r.page.contentW, &lineHeights);
        }
        keptLines = keepLinesTogether(r, p, lineHeights);
    }
    layoutLine(r, std::move(atoms), alignment, keptLines);
}

// What the paragraph shows around its lines, drawn for each part of it (each page or column its
// lines reached) on that part's page: the border box, open where the paragraph goes on from the
// part before or on to the part after; the change bar, and the change badge at the top of the
// first part, with revisions shown.
void drawParagraphParts(renderer& r, const model::Paragraph& p,
                        const std::vector<paragraphPart>& parts) {
    const char* badge = "";
    const model::PrChange* change = nullptr;
    bool tracked = false;
    if (r.opts.ShowRevisions) {
        tracked = p.PrChange.has_value();
        const model::PrChange* runChange = nullptr;
        for (const auto& run : p.Runs) {
            if (run.extra().RevisionType != model::RevisionKind::None) tracked = true;
            if (run.extra().PrChange) {
                tracked = true;
                if (runChange == nullptr) runChange = &*run.extra().PrChange;
            }
        }
        if (p.PrChange) {
            badge = "P";
            change = &*p.PrChange;
        } else if (runChange != nullptr) {
            badge = "R";
            change = runChange;
        }
    }
    const int page = r.pdf.currentPage();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const paragraphPart& part = parts[i];
        // The text box restored after the lines is the box of the column they ended in; a part
        // in an earlier column is drawn in that column's box.
        const columnRect box = part.column == r.cols.colIdx
                                   ? columnRect{r.page.marL, r.page.contentW}
                                   : columnBox(r, part.column);
        const saved left(r.page.marL, box.x);
        const saved width(r.page.contentW, box.w);
        if (part.page != r.pdf.currentPage()) r.pdf.selectPage(part.page);
        const scopeExit back([&r, page] {
            if (r.pdf.currentPage() != page) r.pdf.selectPage(page);
        });
        drawParagraphFrameBorders(r, part.top, part.bottom, p, i > 0, i + 1 < parts.size());
        if (tracked) {
            drawRevisionChangeBar(r, part.top, part.bottom);
            if (i == 0 && change != nullptr) drawPrChangeBadge(r, badge, *change, part.top);
        }
    }
}

// A framed paragraph, drawn by the frame. A framed drop cap is the letter alone at the size
// its document gave it; the frame draws a copy without the frame, so the letter is made here,
// where the frame is known.
void drawFramedParagraph(renderer& r, const model::Paragraph& p) {
    if (p.DropCap.empty()) {
        drawFrame(r, p);
        return;
    }
    model::Paragraph letter = p;
    letter.Runs = applyDropCap(r, p.Runs, p.DropCapLines, true);
    letter.DropCap.clear();
    drawFrame(r, letter);
}

// A page break before the paragraph. A nested story stays on its page (see layoutLine); a
// paragraph already at the top of a fresh page (a heading style's page break after a
// section's own) needs no second one.
void breakPageBefore(renderer& r, const model::Paragraph& p) {
    const bool atPageTop = r.page.cursorY <= r.page.marT && r.cols.colIdx == 0;
    if (p.PageBreak && !r.page.noPageBreak && !atPageTop) {
        drawFootnotesAtBottom(r);
        newPage(r);
    }
}

// The space before the paragraph (none between paragraphs of one style with contextual
// spacing), then the room it keeps with its own lines or the next block.
void spaceAndKeepBefore(renderer& r, const model::Paragraph& p) {
    const double d = r.opts.DefaultFontSize;
    const bool contextual =
        p.ContextualSpacing && !p.StyleID.empty() && p.StyleID == r.para.prevStyleID;
    const double before = contextual ? 0 : p.SpacingBefore;
    if (before > 0) r.page.cursorY += before;

    if (p.KeepNext || p.KeepLines) {
        double want = 2.4 * d;
        if (p.KeepNext && r.page.nextBlockMinHeight > want) want = r.page.nextBlockMinHeight;
        ensureRoom(r, want);
    }
}

// Where a heading stands and its number, for the tables of contents that list it.
void recordHeadingMark(renderer& r, const model::Paragraph& p, const listMarker& marker) {
    headingMark& mark = (*r.fields.headingMarks)[&documentParagraph(r, p)];
    mark.page = {r.pdf.currentPage(), {}};
    mark.number.clear();
    if (!marker.text.empty()) {
        mark.number = marker.text + (marker.suff == model::ListSuffix::Space     ? " "
                                     : marker.suff == model::ListSuffix::Nothing ? ""
                                                                                 : "\t");
    }
}

// A paragraph that shows nothing: one line of the default size, with its shading.
void drawEmptyParagraph(renderer& r, const model::Paragraph& p) {
    const double d = r.opts.DefaultFontSize;
    ensureRoom(r, 1.2 * d);
    if (!p.Shading.empty()) {
        r.pdf.setFillColor(parseHexColor(p.Shading));
        r.pdf.rect(r.page.marL, r.page.cursorY, r.page.contentW, 1.2 * d, pdf::Paint::Fill);
    }
    recordNumberedLine(r, r.page.cursorY + 0.8 * 1.2 * d);
    r.page.cursorY += 1.2 * d;
}

// Whether the lines of `p` count for the line numbers: a paragraph of the body of a section
// that numbers its lines, drawn in the body's own flow (not in a table, a text box, a frame or
// the note area), and not one that suppresses them.
bool countsLines(const renderer& r, const model::Paragraph& p) {
    return r.lineNums.countingSection && !p.SuppressLineNumbers && r.drawing.tableDepth == 0 &&
           r.drawing.shapeTextDepth == 0 && !r.page.noPageBreak && !r.notes.drawingFootnotes;
}

}  // namespace

void recordLinePart(renderer& r, double top, double bottom) {
    std::vector<paragraphPart>* parts = r.para.parts;
    if (parts == nullptr) return;
    const int page = r.pdf.currentPage();
    if (!parts->empty() && parts->back().page == page && parts->back().column == r.cols.colIdx) {
        parts->back().bottom = std::max(parts->back().bottom, bottom);
        return;
    }
    parts->push_back({page, r.cols.colIdx, top, bottom});
}

void recordNumberedLine(renderer& r, double baseline) {
    if (!r.lineNums.paragraphCounts || !r.lineNums.countingSection) return;
    r.lineNums.lines[r.pdf.currentPage()].push_back(
        {baseline, columnBox(r, r.cols.colIdx).x, *r.lineNums.countingSection});
}

void clearExpiredFloatBand(renderer& r) {
    std::erase_if(r.para.floatBands,
                  [&r](const floatWrapBand& b) { return r.page.cursorY >= b.bottomY; });
}

double activeCharSpacePt(const renderer& r) {
    if (r.para.activeDocGrid.Type == model::DocGridType::LinesAndChars &&
        r.para.activeDocGrid.CharSpace > 0) {
        return r.para.activeDocGrid.CharSpace / 100.0;
    }
    return 0;
}

void drawHorizontalRule(renderer& r, const model::Paragraph& p) {
    if (p.SpacingBefore > 0) r.page.cursorY += p.SpacingBefore;
    ensureRoom(r, 13);
    double width = 0.6;
    pdf::Rgb colour{160, 160, 160};
    if (drawsLine(p.Borders.Bottom)) {
        const auto& b = p.Borders.Bottom;
        width = b.Sz > 0 ? b.Sz : 0.6;
        colour = b.Color.empty() || b.Color == "auto" ? pdf::Rgb{} : parseHexColor(b.Color);
    }
    r.pdf.setLineWidth(width);
    r.pdf.setStrokeColor(colour);
    const double y = r.page.cursorY + 6;
    r.pdf.line(r.page.marL, y, r.page.marL + r.page.contentW, y);
    r.page.cursorY = y + 6;
    if (p.SpacingAfter > 0) r.page.cursorY += p.SpacingAfter;
}

double paragraphLineWidth(const model::Paragraph& p, double width) {
    return width - std::max(0.0, p.IndentLeftPt) - std::max(0.0, p.IndentRightPt);
}

void drawParagraphFrameBorders(renderer& r, double top, double bottom, const model::Paragraph& p,
                               bool openTop, bool openBottom) {
    const auto& b = p.Borders;
    const double left = r.page.marL;
    const double right = r.page.marL + r.page.contentW;
    if (!openTop) drawCellEdge(r, b.Top, left, top, right, top);
    if (!openBottom) drawCellEdge(r, b.Bottom, left, bottom, right, bottom);
    drawCellEdge(r, b.Left, left, top, left, bottom);
    drawCellEdge(r, b.Right, right, top, right, bottom);
}

void drawParagraph(renderer& r, const model::Paragraph& p) {
    clearExpiredFloatBand(r);
    if (p.Frame) {
        drawFramedParagraph(r, p);
        return;
    }
    if (isRuleParagraph(p)) {
        drawHorizontalRule(r, p);
        return;
    }
    breakPageBefore(r, p);
    const saved counted(r.lineNums.paragraphCounts, countsLines(r, p));

    // The paragraph's switches hold until it ends, when they return to their defaults; the tab
    // stops in force before it come back.
    const saved outerTabs(r.para.activeTabs);
    r.para.paragraphRTL = p.Bidi;
    r.para.paragraphKinsoku = p.Kinsoku.value_or(true);
    r.para.paragraphOverflowPunct = p.OverflowPunct.value_or(true);
    r.para.paragraphWordWrap = p.WordWrap.value_or(true);
    const scopeExit resetSwitches([&r] {
        r.para.paragraphRTL = false;
        r.para.paragraphKinsoku = false;
        r.para.paragraphOverflowPunct = true;
        r.para.paragraphWordWrap = true;
    });

    int alignment = static_cast<int>(p.Alignment);
    if (p.Bidi && alignment == 0) alignment = 2;

    spaceAndKeepBefore(r, p);

    // After the keep move, so that a heading carried to the next page opens there.
    const int headingLvl = headingLevel(p, r.doc);
    if (headingLvl > 0) appendOutline(r, headingText(p), headingLvl);

    r.para.activeTabs = p.Tabs;

    listMarker marker;
    if (p.List) marker = resolveListMarker(r, p.List->NumID, p.List->Level);
    if (headingLvl > 0 && r.fields.headingMarks) recordHeadingMark(r, p, marker);

    if (showsNoRuns(r, p) && !p.List) {
        drawEmptyParagraph(r, p);
        return;
    }

    std::vector<paragraphPart> parts;
    {
        const saved recording(r.para.parts, &parts);
        drawParagraphLines(r, p, marker, alignment);
    }
    drawParagraphParts(r, p, parts);
    if (p.SpacingAfter > 0) r.page.cursorY += p.SpacingAfter;
    r.para.prevStyleID = p.StyleID;
}

double measureParagraphIn(renderer& r, const model::Paragraph& p, double width,
                          std::vector<double>* lines) {
    const saved cursor(r.page.cursorY);
    const saved bands(r.para.floatBands);
    return measureParagraphOn(r, p, width, lines);
}

double measureParagraphOn(renderer& r, const model::Paragraph& p, double width,
                          std::vector<double>* lines) {
    const double top = r.page.cursorY;
    clearExpiredFloatBand(r);
    const double before = std::max(0.0, p.SpacingBefore);
    const double after = std::max(0.0, p.SpacingAfter);
    if (isRuleParagraph(p)) {
        r.page.cursorY += before + 12 + after;
        return r.page.cursorY - top;
    }
    if (showsNoRuns(r, p) && !p.List) {
        r.page.cursorY += before + 1.2 * r.opts.DefaultFontSize;
        return r.page.cursorY - top;
    }
    // Building atoms evaluates fields (and queues the note of a reference that shows nothing)
    // and resolving the marker counts the list item: all of it is done again when the
    // paragraph is drawn.
    const saved lists(r.numbering.counters);
    const saved queued(r.notes.pendingFootnotes);
    const keptFieldCounters counted(r.fields);
    const saved rtl(r.para.paragraphRTL, p.Bidi);
    const saved kinsoku(r.para.paragraphKinsoku, p.Kinsoku.value_or(true));
    const saved overflow(r.para.paragraphOverflowPunct, p.OverflowPunct.value_or(true));
    const saved wordWrap(r.para.paragraphWordWrap, p.WordWrap.value_or(true));
    const saved tabs(r.para.activeTabs, p.Tabs);

    listMarker marker;
    if (p.List) marker = resolveListMarker(r, p.List->NumID, p.List->Level);
    const saved box(r.page.contentW, width);
    const saved pending(r.para.pendingMarker, markerToDraw(p, marker, r.page.marL, width));
    const saved rule(r.para.lineHeight, p.LineHeight);
    const saved hang(r.para.firstLineHangPt, 0.0);
    const saved left(r.page.marL);
    indentTextBox(r, p, textIndent(p, marker));
    const std::vector<atom> atoms = paragraphLineAtoms(r, p, marker);
    r.page.cursorY += before;
    measureAtomsHeight(r, atoms, r.page.contentW, lines);
    r.page.cursorY += after;
    return r.page.cursorY - top;
}

}  // namespace tessaro::render
