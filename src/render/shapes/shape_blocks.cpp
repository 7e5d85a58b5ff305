// Shape text blocks: paragraphs laid out by the page's paragraph layout inside the text area,
// and tables summed up as grids.
#include "render/shapes/shape_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "render/layout.h"
#include "render/scope_guard.h"

namespace tessaro::render {

namespace {

// Rounding in the sums of line heights, far below anything visible.
constexpr double kFitTolerance = 1e-6;

double defaultSize(const renderer& r) {
    return r.opts.DefaultFontSize > 0 ? r.opts.DefaultFontSize : 11;
}

// The number of characters (UTF-8 sequences) in `s`.
std::size_t charCount(std::string_view s) {
    return static_cast<std::size_t>(
        std::ranges::count_if(s, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first `n` characters of `s`.
std::string_view firstChars(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (seen++ == n) return s.substr(0, i);
    }
    return s;
}

// A cell's text: the runs of each of its paragraphs, each paragraph followed by a space,
// trimmed.
std::string cellText(const model::TableCell& cell) {
    std::string out;
    for (const auto& block : cell.Blocks) {
        const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
        if (!p) continue;
        for (const model::Run& run : p->Runs) out += run.Text;
        out += ' ';
    }
    return std::string(text::trimSpace(out));
}

// drawShapeTableSummary, drawing only with `draw`.
double layOutShapeTable(renderer& r, double left, double top, double right, double bottom,
                        const model::Table& t, bool draw) {
    if (t.Rows.empty() || !(top < bottom)) return top;
    std::size_t columns = 0;
    for (const auto& row : t.Rows) {
        if (row) columns = std::max(columns, row->Cells.size());
    }
    if (columns == 0) return top;

    const double defSize = defaultSize(r);
    const double colW = (right - left) / static_cast<double>(columns);
    const double rowH = 1.4 * defSize;
    const double textSize = 0.85 * defSize;
    const double maxChars = std::trunc(0.25 * (colW - 4));
    if (draw) {
        r.pdf.setStrokeColor({128, 128, 128});
        r.pdf.setLineWidth(0.4);
    }

    for (const auto& row : t.Rows) {
        if (top + rowH > bottom) break;
        const std::size_t n = row && draw ? row->Cells.size() : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = left + static_cast<double>(i) * colW;
            r.pdf.setStrokeColor({128, 128, 128});
            r.pdf.setLineWidth(0.4);
            r.pdf.rect(x, top, colW, rowH, pdf::Paint::Stroke);
            if (!row->Cells[i] || maxChars < 1) continue;
            std::string text = cellText(*row->Cells[i]);
            if (text.empty()) continue;
            const auto m = static_cast<std::size_t>(std::min(maxChars, 1e9));
            if (charCount(text) > m)
                text = m == 1 ? std::string(firstChars(text, 1))
                              : std::string(firstChars(text, m - 1)) + "…";
            try {
                r.pdf.setFont("doc", textSize);
                r.pdf.setTextColor({0, 0, 0});
                r.pdf.setX(x + 2);
                r.pdf.setY(top + 2);
                r.pdf.textCell(text);
            } catch (const Error& e) {
                r.dropped("shape text: " + std::string(e.what()));
            }
        }
        top += rowH;
    }
    return top;
}

// The paragraph with its anchored pictures and shapes made inline: inside a text box they
// stand in the lines, where the box's author placed them, not on the page around the box.
// Null when it has none.
std::optional<model::Paragraph> objectsInline(const model::Paragraph& p) {
    const auto anchored = [](const model::Run& run) { return run.extra().ImageAnchored; };
    if (std::ranges::none_of(p.Runs, anchored)) return std::nullopt;
    model::Paragraph copy = p;
    for (model::Run& run : copy.Runs) {
        if (anchored(run)) run.editExtra().ImageAnchored = false;
    }
    return copy;
}

// One paragraph through the page's paragraph layout in the text box [left, right] from
// `top`, with no page turns and words wider than the box kept whole: drawn lines stop at
// `window.bottom` (the lines after it are passed over), measured ones are all counted. The
// paragraph state of a paragraph the shape stands in is put back afterwards. Returns the top
// below the paragraph.
double layOutShapeParagraph(renderer& r, double left, double top, double right,
                            const model::Paragraph& p, noteLineWindow* window) {
    const saved frame(r.page);
    paragraphContext inBox;
    inBox.keepWideWords = true;
    const saved para(r.para, std::move(inBox));
    r.page.marL = left;
    r.page.contentW = right - left;
    r.page.cursorY = top;
    r.page.noPageBreak = true;
    const std::optional<model::Paragraph> inlined = objectsInline(p);
    const model::Paragraph& laid = inlined ? *inlined : p;
    if (!window) return top + measureParagraphIn(r, laid, right - left);
    const saved notesWindow(r.notes.window, window);
    window->armed = true;
    window->placed = 0;
    drawParagraph(r, laid);
    window->armed = false;
    return r.page.cursorY;
}

// The blocks within the area, as stampShapeBlocks; drawn only with `draw`. Returns the top
// below the last block laid out.
double layOutShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area,
                         bool draw) {
    const double left = area.x0, right = area.x1, bottom = area.y1;
    double top = area.y0;
    if (!(left < right) || r.drawing.shapeTextDepth >= limits::kMaxShapeTextNesting) return top;
    const saved depth(r.drawing.shapeTextDepth, r.drawing.shapeTextDepth + 1);
    noteLineWindow window{.bottom = bottom + kFitTolerance, .atTextTop = true, .startInside = true};
    bool first = true;
    for (const auto& block : blocks) {
        if (!(top < bottom) && !first) break;
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get()))
            top = layOutShapeParagraph(r, left, top, right, *p, draw ? &window : nullptr);
        else if (const auto* t = std::get_if<model::Table>(block.get()))
            top = layOutShapeTable(r, left, top, right, bottom, *t, draw);
        first = false;
    }
    return top;
}

}  // namespace

void stampShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area) {
    layOutShapeBlocks(r, blocks, area, true);
}

double measureShapeBlocks(renderer& r, const model::Blocks& blocks, double width) {
    constexpr double kUnbounded = 1e9;
    return layOutShapeBlocks(r, blocks, shapeBox{0, 0, width, kUnbounded}, false);
}

double drawShapeTableSummary(renderer& r, double left, double top, double right, double bottom,
                             const model::Table& t) {
    return layOutShapeTable(r, left, top, right, bottom, t, true);
}

}  // namespace tessaro::render
