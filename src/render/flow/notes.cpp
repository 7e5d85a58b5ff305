// The footnote area: measuring notes for the room their page keeps, and drawing the area at
// the bottom of the page when the layout leaves it, carrying what does not fit to the next
// page.
//
// A note is measured once, when its reference is placed, and the measure goes with it from
// page to page. A note paragraph cut between two pages is laid out once: its lines are kept
// and each later page draws the next of them, so a note costs its length once however many
// pages it fills.
#include "render/flow/notes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "render/field_state.h"
#include "render/layout.h"
#include "render/scope_guard.h"
#include "render/table/table.h"
#include "render/text/line_layout.h"

namespace tessaro::render {

// One block of a note as the area draws it: a paragraph of its own (the label, or a copy of the
// note's paragraph at the note size), or one of the note's tables.
struct noteBlock {
    model::Paragraph para;
    const model::Table* table = nullptr;
};

// A note paragraph cut between two pages: the paragraph as the later pages draw it (without
// its spacing before), and its lines as the page that began it laid them out.
struct resumedParagraph {
    model::Paragraph para;
    std::vector<laidLine> lines;
};

// A note as the area draws it, measured in one text box: its blocks, the height each takes
// there, what of it must stand on the page that begins it, and the lines of the paragraphs
// that a page cut.
struct noteLayout {
    columnRect box;
    std::vector<noteBlock> blocks;
    std::vector<double> heights;  // of each block
    std::vector<double> from;     // of the blocks from each index on (one more entry: 0)
    bool labelled = false;        // block 0 is the label paragraph
    // The least of the note that must stand on its reference's page: the label, and of its
    // first block of text two lines when two more follow (a paragraph is not cut leaving one
    // line alone on either side), else the whole block.
    double leastHeight = 0;
    // What of the first block of text must stand below the label: its spacing before and
    // first line, or the whole block when it has no lines to cut (a table); 0 without one.
    double firstLine = 0;
    // Block index -> the paragraph's lines, once a page cut it.
    std::map<std::size_t, resumedParagraph> cut;

    // The height of the blocks from block k on.
    double heightFrom(std::size_t k) const { return k < from.size() ? from[k] : 0; }
};

namespace {

constexpr double kNoteSize = 9;   // notes are small print: runs without a size of their own
constexpr double kAreaGap = 6;    // kept between the body and the separator
constexpr double kRuleAdvance = 2;   // the separator rule and the space below it
constexpr double kStoryAdvance = 8;  // a separator story's line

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
std::vector<noteBlock> noteBlocks(const renderer& r, const std::string& id, bool customMark) {
    std::vector<noteBlock> out;
    if (!customMark) {
        const auto& labels = r.notes.footnoteLabels;
        const auto lit = labels.find(id);
        out.push_back({noteLabelParagraph(
            lit != labels.end() && !lit->second.empty() ? lit->second : id)});
    }
    const auto it = r.doc.Footnotes.find(id);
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

// The height a note block takes when drawn in the current text box: a paragraph's spacing and
// its lines filled as the line breaker fills them (each line's height appended to `lines` when
// given), or a table's rows. Counts nothing (list items, fields).
double blockHeight(renderer& r, const noteBlock& b, std::vector<double>* lines = nullptr) {
    if (b.table == nullptr) return measureParagraphIn(r, b.para, r.page.contentW, lines);
    const saved lists(r.numbering.counters);
    const keptFieldCounters counted(r.fields);
    return measureTable(r, *b.table);
}

bool sameBox(const columnRect& a, const columnRect& b) { return a.x == b.x && a.w == b.w; }

// A note paragraph as the pages after the one that began it draw it: one paragraph going on,
// without its spacing before.
model::Paragraph goingOn(const model::Paragraph& p) {
    model::Paragraph rest = p;
    rest.SpacingBefore = 0;
    return rest;
}

// The note measured in `box`.
std::shared_ptr<noteLayout> layOutNote(renderer& r, const std::string& id, bool customMark,
                                       const columnRect& box) {
    const saved left(r.page.marL, box.x);
    const saved width(r.page.contentW, box.w);
    auto note = std::make_shared<noteLayout>();
    note->box = box;
    note->blocks = noteBlocks(r, id, customMark);
    note->labelled = !customMark;
    bool leastKnown = false;
    for (std::size_t k = 0; k < note->blocks.size(); ++k) {
        const noteBlock& b = note->blocks[k];
        std::vector<double> lines;
        const double h = blockHeight(r, b, &lines);
        note->heights.push_back(h);
        if (leastKnown) continue;
        const bool label = k == 0 && note->labelled;
        if (label) {
            note->leastHeight += h;
            continue;
        }
        const double before = b.table ? 0 : std::max(0.0, b.para.SpacingBefore);
        note->leastHeight += lines.size() >= 4 ? before + lines[0] + lines[1] : h;
        note->firstLine = lines.empty() ? h : before + lines[0];
        leastKnown = true;
    }
    note->from.assign(note->heights.size() + 1, 0);
    for (std::size_t k = note->heights.size(); k-- > 0;) {
        note->from[k] = note->from[k + 1] + note->heights[k];
    }
    return note;
}

// The note measured in `box`: the one measured for another reference to it while that is still
// pending, else measured here.
std::shared_ptr<noteLayout> noteLayoutFor(renderer& r, const std::string& id, bool customMark,
                                          const columnRect& box) {
    std::weak_ptr<noteLayout>& known = r.notes.layouts[{id, customMark, box.x, box.w}];
    if (auto shared = known.lock()) return shared;
    auto made = layOutNote(r, id, customMark, box);
    known = made;
    return made;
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
    noteLayout& laid = *note.layout;
    // Only a label's own first line of text is kept with it, not another note's.
    window.keepNext = false;
    // The note from block k on waits for the next page.
    auto carryFrom = [&](std::size_t k) {
        if (k == note.fromBlock) {
            carried.push_back(note);  // nothing of it was drawn here: it waits as it came
        } else {
            carried.push_back({note.id, note.customMark, k, 0, laid.heightFrom(k), 0, note.layout});
        }
    };
    for (std::size_t k = note.fromBlock; k < laid.blocks.size(); ++k) {
        if (window.full) return carryFrom(k);
        const noteBlock& b = laid.blocks[k];
        const bool label = k == 0 && laid.labelled;
        // The label stands above the note's first line, never alone at the foot of a page.
        if (label && !blockFits(r, window, laid.heights[0] + laid.firstLine)) {
            window.full = true;
            return carryFrom(k);
        }
        if (b.table != nullptr) {
            if (!window.keepNext && !blockFits(r, window, laid.heights[k])) {
                window.full = true;
                return carryFrom(k);
            }
            window.keepNext = false;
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
        // A paragraph resumed below its first lines goes on as one: no spacing before, its
        // lines those a page laid out when it cut them, and its list item and fields, counted
        // where it began, not counted again. A paragraph none has cut yet keeps its lines.
        const bool resumed = k == note.fromBlock && note.fromLine > 0;
        const auto known = laid.cut.find(k);
        const resumedParagraph* from =
            resumed && known != laid.cut.end() ? &known->second : nullptr;
        std::optional<resumedParagraph> kept;
        if (known == laid.cut.end()) kept.emplace();
        model::Paragraph goingOnHere;
        if (resumed && from == nullptr) goingOnHere = goingOn(b.para);
        const model::Paragraph* para = from != nullptr ? &from->para
                                       : resumed      ? &goingOnHere
                                                      : &b.para;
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
        window.replay = from != nullptr ? &from->lines : nullptr;
        window.record = kept ? &kept->lines : nullptr;
        window.armed = true;
        try {
            drawParagraph(r, *para);
        } catch (const std::exception& e) {
            r.dropped(fmt::format("footnote: {} {}: {}", label ? "marker" : "body", note.id,
                                  e.what()));
        }
        window.armed = false;
        window.replay = nullptr;
        window.record = nullptr;
        // After the label, its first line of text is drawn with it.
        window.keepNext = label;
        if (window.stopLine >= 0) {
            if (window.stopLine == 0 && listsBefore) r.numbering.counters = std::move(*listsBefore);
            // What is left: the paragraph's lines from the first not drawn, its spacing after
            // and the blocks after it.
            const std::vector<laidLine>& lines =
                known != laid.cut.end() ? known->second.lines : kept->lines;
            double rest = std::max(0.0, b.para.SpacingAfter) + laid.heightFrom(k + 1);
            for (auto i = static_cast<std::size_t>(window.stopLine); i < lines.size(); ++i) {
                rest += lines[i].placedHeight;
            }
            if (kept && window.stopLine > 0) {
                kept->para = resumed ? std::move(goingOnHere) : goingOn(b.para);
                laid.cut.emplace(k, std::move(*kept));
            }
            carried.push_back({note.id, note.customMark, k, window.stopLine, rest, 0, note.layout});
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
    const columnRect box = noteAreaBox(r);
    for (auto& note : notes) {
        note.layout = noteLayoutFor(r, note.id, note.customMark, box);
        note.height = note.layout->heightFrom(0);
        note.leastHeight = note.layout->leastHeight;
    }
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
    if (!w.full && !w.keepNext && !blockFits(r, w, h)) {
        w.full = true;
        w.stopLine = index;
        w.stopY = r.page.cursorY;
    }
    if (w.full) return noteLineFate::Carry;
    w.keepNext = false;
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
    auto pending = std::exchange(r.notes.pendingFootnotes, {});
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
        for (auto& note : pending) {
            // Measured for another column's box (its reference's), the note is measured again
            // in this one.
            if (!note.layout || !sameBox(note.layout->box, box)) {
                note.layout = noteLayoutFor(r, note.id, note.customMark, box);
            }
            drawNote(r, note, window, carried);
        }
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
