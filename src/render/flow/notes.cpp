// The footnote area: measuring notes for the room their page keeps, and drawing the area at
// the bottom of the page when the layout leaves it, carrying what does not fit to the next
// page.
#include "render/flow/notes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "render/field_state.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/table.h"

namespace tessaro::render {

namespace {

constexpr double kNoteSize = 9;   // notes are small print: runs without a size of their own
constexpr double kAreaGap = 6;    // kept between the body and the separator
constexpr double kRuleAdvance = 2;   // the separator rule and the space below it
constexpr double kStoryAdvance = 8;  // a separator story's line

// One block of a note as the area draws it: a paragraph of its own (the label, or a copy of the
// note's paragraph at the note size), or one of the note's tables.
struct noteBlock {
    model::Paragraph para;
    const model::Table* table = nullptr;
};

// A one-run paragraph "LABEL. " in bold 9 pt.
model::Paragraph noteLabelParagraph(const std::string& label) {
    model::Paragraph p;
    model::Run run;
    run.Text = label + ". ";
    run.Props.Bold = true;
    run.Props.FontSize = kNoteSize;
    p.Runs.push_back(std::move(run));
    return p;
}

// The blocks the area draws for the note: its label paragraph (unless the reference carries a
// custom mark, which the note's own text repeats), then its paragraphs and tables. The order
// and the indices are the same on every page, so a note cut between pages resumes by index.
std::vector<noteBlock> noteBlocks(const renderer& r, const pendingNote& note) {
    std::vector<noteBlock> out;
    if (!note.customMark) {
        const auto& labels = r.notes.footnoteLabels;
        const auto lit = labels.find(note.id);
        out.push_back({noteLabelParagraph(
            lit != labels.end() && !lit->second.empty() ? lit->second : note.id)});
    }
    const auto it = r.doc.Footnotes.find(note.id);
    if (it == r.doc.Footnotes.end()) return out;
    for (const auto& block : it->second) {
        if (!block) continue;
        if (const auto* t = std::get_if<model::Table>(block.get())) {
            out.push_back({{}, t});
        } else if (const auto* p = std::get_if<model::Paragraph>(block.get())) {
            // The paragraph is shared with the document, so the size is set on a copy.
            noteBlock b{*p};
            for (auto& run : b.para.Runs) {
                if (run.Props.FontSize == 0) run.Props.FontSize = kNoteSize;
            }
            out.push_back(std::move(b));
        }
    }
    return out;
}

// The height a note paragraph takes when drawn in the current text box: its spacing and its
// lines filled as the line breaker fills them (each line's height appended to `lines` when
// given). Counts nothing (list items, fields).
double paragraphHeight(renderer& r, const model::Paragraph& p,
                       std::vector<double>* lines = nullptr) {
    return measureParagraphIn(r, p, r.page.contentW, lines);
}

double blockHeight(renderer& r, const noteBlock& b) {
    if (b.table == nullptr) return paragraphHeight(r, b.para);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    return measureTable(r, *b.table);
}

double blocksHeight(renderer& r, const std::vector<noteBlock>& blocks, std::size_t from) {
    double h = 0;
    for (std::size_t k = from; k < blocks.size(); ++k) h += blockHeight(r, blocks[k]);
    return h;
}

// Measures a note not yet drawn: its whole height, and the least of it that must stand on the
// page of its reference (the rest may go on on the next page): the label, and of its first
// block two lines when two more follow (a paragraph is not cut leaving one line alone on
// either side), else the whole block.
void measureNote(renderer& r, pendingNote& note) {
    const std::vector<noteBlock> blocks = noteBlocks(r, note);
    note.height = 0;
    note.leastHeight = 0;
    bool leastKnown = false;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const noteBlock& b = blocks[k];
        std::vector<double> lines;
        const double h = b.table ? blockHeight(r, b) : paragraphHeight(r, b.para, &lines);
        note.height += h;
        if (leastKnown) continue;
        const bool label = k == 0 && !note.customMark;
        if (!label && lines.size() >= 4) {
            note.leastHeight += std::max(0.0, b.para.SpacingBefore) + lines[0] + lines[1];
        } else {
            note.leastHeight += h;
        }
        leastKnown = !label;
    }
}

// The text box of the note area: the current column of the section, whatever paragraph indent
// or table cell narrows the box when the page is left.
columnRect noteAreaBox(const renderer& r) {
    if (r.cols.numColumns > 1) return columnBox(r, r.cols.colIdx);
    return {r.cols.colBaseX, r.page.pageW - r.page.marR - r.cols.colBaseX};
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

// The document's separator story above an area (w:separator), or above an area that begins
// with a note continued from the page before (w:continuationSeparator); null for the plain
// rule.
const model::Blocks* separatorStory(const renderer& r, bool continued) {
    const auto it =
        r.doc.FootnoteSeparators.find(continued ? "continuationSeparator" : "separator");
    if (it == r.doc.FootnoteSeparators.end() || it->second.empty() ||
        onlySeparatorMarks(it->second)) {
        return nullptr;
    }
    return &it->second;
}

// The room an area needs above its notes: the gap below the body and the separator.
double areaOverhead(const renderer& r, bool continued) {
    return kAreaGap + (separatorStory(r, continued) ? kStoryAdvance : kRuleAdvance);
}

bool continues(const pendingNote& note) { return note.fromBlock > 0 || note.fromLine > 0; }

// The separator at `top`; the cursor goes below it. A continued area's rule spans the column.
void drawSeparator(renderer& r, bool continued, double top) {
    if (const model::Blocks* story = separatorStory(r, continued)) {
        try {
            drawAt(r, *story, r.page.marL, top, r.page.contentW);
        } catch (const std::exception& e) {
            r.dropped(fmt::format("footnote: separator: {}", e.what()));
        }
        r.page.cursorY = top + kStoryAdvance;
        return;
    }
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({120, 120, 120});
    r.pdf.line(r.page.marL, top, r.page.marL + (continued ? 1.0 : 0.3) * r.page.contentW, top);
    r.page.cursorY = top + kRuleAdvance;
}

// Whether a block of height h may still start at the cursor: it fits above the area's bottom
// (within a rounding slack: the room was reserved with the same heights), or nothing has been
// drawn yet in an area that already starts at the top of the page's text, which no later page
// would offer more room than.
bool blockFits(const renderer& r, const noteLineWindow& w, double h) {
    constexpr double kSlack = 0.01;
    return r.page.cursorY + h <= w.bottom + kSlack || (w.drawn == 0 && w.atTextTop) ||
           (w.startInside && r.page.cursorY < w.bottom);
}

// Draws what the area can hold of one note; what it cannot goes to `carried`.
void drawNote(renderer& r, const pendingNote& note, noteLineWindow& window,
              std::vector<pendingNote>& carried) {
    std::vector<noteBlock> blocks = noteBlocks(r, note);
    // The note from block k on waits for the next page.
    auto carryFrom = [&](std::size_t k) {
        if (k == note.fromBlock) {
            carried.push_back(note);  // nothing of it was drawn here: it waits as it came
        } else {
            carried.push_back({note.id, note.customMark, k, 0, blocksHeight(r, blocks, k)});
        }
    };
    for (std::size_t k = note.fromBlock; k < blocks.size(); ++k) {
        if (window.full) return carryFrom(k);
        noteBlock& b = blocks[k];
        if (b.table != nullptr) {
            if (!blockFits(r, window, blockHeight(r, b))) {
                window.full = true;
                return carryFrom(k);
            }
            try {
                // Drawn whole: the window is for the note's own lines, not for its cells'.
                const saved whole(r.notes.window, nullptr);
                drawTable(r, *b.table);
            } catch (const std::exception& e) {
                r.dropped(fmt::format("footnote: body {}: {}", note.id, e.what()));
            }
            ++window.drawn;
            continue;
        }
        // A paragraph resumed below its first lines goes on as one: no spacing before, and its
        // list item and fields, counted where it began, are not counted again.
        const bool resumed = k == note.fromBlock && note.fromLine > 0;
        if (resumed) b.para.SpacingBefore = 0;
        std::optional<saved<std::map<int, std::map<int, std::int64_t>>>> keepLists;
        std::optional<keptFieldCounters> keepFields;
        if (resumed) {
            keepLists.emplace(r.numbering.counters);
            keepFields.emplace(r.fields);
        }
        // A list paragraph none of whose lines fits is counted on the page that draws it.
        std::optional<std::map<int, std::map<int, std::int64_t>>> listsBefore;
        if (!resumed && b.para.List) listsBefore = r.numbering.counters;
        window.skip = resumed ? note.fromLine : 0;
        window.placed = 0;
        window.stopLine = -1;
        window.armed = true;
        try {
            drawParagraph(r, b.para);
        } catch (const std::exception& e) {
            r.dropped(fmt::format("footnote: {} {}: {}", k == 0 && !note.customMark ? "marker" : "body",
                              note.id, e.what()));
        }
        window.armed = false;
        if (window.stopLine >= 0) {
            if (window.stopLine == 0 && listsBefore) r.numbering.counters = std::move(*listsBefore);
            const double rest = r.page.cursorY - window.stopY + blocksHeight(r, blocks, k + 1);
            carried.push_back({note.id, note.customMark, k, window.stopLine, rest});
            return;
        }
    }
}

}  // namespace

std::vector<pendingNote> notesReferencedBy(renderer& r, std::span<const atom> atoms) {
    std::vector<pendingNote> notes;
    if (r.notes.drawingFootnotes) return notes;
    for (const atom& a : atoms) {
        if (a.extraRef && !a.extraRef->noteID.empty()) {
            notes.push_back({a.extraRef->noteID, a.extraRef->noteCustomMark});
        }
    }
    if (notes.empty()) return notes;
    const columnRect box = noteAreaBox(r);
    const saved left(r.page.marL, box.x);
    const saved width(r.page.contentW, box.w);
    for (auto& note : notes) measureNote(r, note);
    return notes;
}

double noteRoom(const renderer& r, const std::vector<pendingNote>& notes, bool least) {
    if (notes.empty()) return 0;
    double h = r.notes.pendingFootnotes.empty() ? areaOverhead(r, continues(notes.front())) : 0;
    for (const auto& note : notes) h += note.height;
    if (least) h -= notes.back().height - notes.back().leastHeight;
    return h;
}

void queueNotes(renderer& r, std::vector<pendingNote> notes) {
    r.notes.reservedPt += noteRoom(r, notes);
    r.notes.pendingFootnotes.insert(r.notes.pendingFootnotes.end(),
                                    std::make_move_iterator(notes.begin()),
                                    std::make_move_iterator(notes.end()));
}

noteLineWindow* takeNoteLineWindow(renderer& r) {
    noteLineWindow* w = r.notes.window;
    if (w == nullptr || !w->armed) return nullptr;
    w->armed = false;
    return w;
}

noteLineFate placeNoteLine(const renderer& r, noteLineWindow& w, double h) {
    const int index = w.placed++;
    if (index < w.skip) return noteLineFate::Skip;
    if (!w.full && !blockFits(r, w, h)) {
        w.full = true;
        w.stopLine = index;
        w.stopY = r.page.cursorY;
    }
    if (w.full) return noteLineFate::Carry;
    ++w.drawn;
    return noteLineFate::Draw;
}

void drawFootnotesAtBottom(renderer& r) {
    // Notes referenced in a row taller than a page wait for the row's last page.
    if (r.notes.drawingFootnotes || r.notes.pendingFootnotes.empty() || r.page.revisitPages) return;
    const saved frame(r.page);
    const saved drawing(r.notes.drawingFootnotes, true);
    const saved backdrop(r.drawing.backdrop, r.drawing.pageBackdrop);  // notes stand on the page
    // Taken out first: a note paragraph cannot queue new notes while drawingFootnotes is on,
    // and what the area cannot hold is queued again at the end.
    const auto pending = std::exchange(r.notes.pendingFootnotes, {});
    r.notes.reservedPt = 0;

    const columnRect box = noteAreaBox(r);
    r.page.marL = box.x;
    r.page.contentW = box.w;
    r.page.noPageBreak = true;

    const bool continued = continues(pending.front());
    double height = areaOverhead(r, continued) - kAreaGap;
    for (const auto& note : pending) height += note.height;
    noteLineWindow window;
    window.bottom = r.page.pageH - r.page.marB;
    const double top = std::max(r.page.cursorY + kAreaGap, window.bottom - height);
    window.atTextTop = top <= r.page.marT + kAreaGap;
    drawSeparator(r, continued, top);

    std::vector<pendingNote> carried;
    {
        const saved active(r.notes.window, &window);
        for (const auto& note : pending) drawNote(r, note, window, carried);
    }
    // What the area could not hold opens the next page's area, whose room it takes at once.
    r.notes.reservedPt = noteRoom(r, carried);
    r.notes.pendingFootnotes = std::move(carried);
}

void drawRemainingFootnotes(renderer& r) {
    drawFootnotesAtBottom(r);
    while (!r.notes.pendingFootnotes.empty() && !r.page.revisitPages) {
        newPage(r);
        drawFootnotesAtBottom(r);
    }
}

}  // namespace tessaro::render
