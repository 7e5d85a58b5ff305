// Shape text: paragraphs wrapped word by word and tables summed up as grids.
#include "render/shapes/shape_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/strings.h"
#include "render/text/fonts.h"

namespace tessaro::render {

namespace {

// Rounding in the sums of line heights, far below anything visible.
constexpr double kFitTolerance = 1e-6;

double defaultSize(const renderer& r) {
    return r.opts.DefaultFontSize > 0 ? r.opts.DefaultFontSize : 11;
}

struct word {
    std::string text;
    const model::RunProps* props;
};

struct lineRun {
    const word* w;
    double width;
};

// The paragraph's words: every run text cut after each space and tab (kept at the end of the
// word before it), field codes and field markers left out.
std::vector<word> paragraphWords(const model::Paragraph& p) {
    std::vector<word> words;
    for (const model::Run& run : p.Runs) {
        if (run.Text.empty() || run.FieldBegin || run.FieldSep || run.FieldEnd ||
            !run.extra().InstrText.empty())
            continue;
        std::size_t start = 0;
        for (std::size_t i = 0; i < run.Text.size(); ++i) {
            if (run.Text[i] == ' ' || run.Text[i] == '\t') {
                words.push_back({run.Text.substr(start, i + 1 - start), &run.Props});
                start = i + 1;
            }
        }
        if (start < run.Text.size()) words.push_back({run.Text.substr(start), &run.Props});
    }
    return words;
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

}  // namespace

void stampShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area) {
    const double left = area.x0 + kShapeBlockPadding, right = area.x1 - kShapeBlockPadding;
    if (!(left < right)) return;
    double top = area.y0 + kShapeBlockPadding;
    const double bottom = area.y1 - kShapeBlockPadding;
    for (const auto& block : blocks) {
        if (!(top < bottom)) return;
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get()))
            top = drawShapeParagraph(r, left, top, right, bottom, *p);
        else if (const auto* t = std::get_if<model::Table>(block.get()))
            top = drawShapeTableSummary(r, left, top, right, bottom, *t);
    }
}

double drawShapeParagraph(renderer& r, double left, double top, double right, double bottom,
                          const model::Paragraph& p) {
    const double width = right - left;
    if (!(top < bottom) || !(width > 0)) return top;
    const double defSize = defaultSize(r);

    std::vector<word> words = paragraphWords(p);
    static const model::RunProps kNoProps;
    if (p.List) words.insert(words.begin(), {"• ", words.empty() ? &kNoProps : words[0].props});
    if (words.empty()) return top + defSize * 1.2;

    // Greedy lines.
    std::vector<std::vector<lineRun>> lines(1);
    double lineWidth = 0;
    for (const word& w : words) {
        const double ww = measureRunText(r, w.text, *w.props);
        if (!lines.back().empty() && lineWidth + ww > width) {
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back().push_back({&w, ww});
        lineWidth += ww;
    }

    for (const auto& line : lines) {
        double height = 0, used = 0;
        for (const lineRun& lr : line) {
            const double size = lr.w->props->FontSize != 0 ? lr.w->props->FontSize : defSize;
            height = std::max(height, size * 1.2);
            used += lr.width;
        }
        // A line that ends on the bottom fits (the anchor puts the last line exactly there).
        if (top + height > bottom + kFitTolerance) return top;
        double x = left;
        if (p.Alignment == model::Alignment::Center)
            x = left + (width - used) / 2;
        else if (p.Alignment == model::Alignment::Right)
            x = right - used;
        x = std::max(x, left);
        for (const lineRun& lr : line) {
            try {
                applyFontFamily(r, "", *lr.w->props);
            } catch (const Error& e) {
                r.dropped("shape text: " + std::string(e.what()));  // the word is left out
                continue;
            }
            r.pdf.setX(x);
            r.pdf.setY(top);
            try {
                r.pdf.textCell(lr.w->text);
            } catch (const Error& e) {
                r.dropped("shape text: " + std::string(e.what()));
            }
            x += lr.width;
        }
        top += height;
    }
    if (p.SpacingAfter > 0) top += p.SpacingAfter;
    return top;
}

double drawShapeTableSummary(renderer& r, double left, double top, double right, double bottom,
                             const model::Table& t) {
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
    r.pdf.setStrokeColor({128, 128, 128});
    r.pdf.setLineWidth(0.4);

    for (const auto& row : t.Rows) {
        if (top + rowH > bottom) break;
        const std::size_t n = row ? row->Cells.size() : 0;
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

}  // namespace tessaro::render
