// Shape text: paragraphs wrapped word by word, with the pictures and shapes among their
// runs, and tables summed up as grids.
#include "render/shapes/shape_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "render/image/images.h"
#include "render/scope_guard.h"
#include "render/shapes/shapes.h"
#include "render/text/fonts.h"

namespace tessaro::render {

namespace {

// Rounding in the sums of line heights, far below anything visible.
constexpr double kFitTolerance = 1e-6;

double defaultSize(const renderer& r) {
    return r.opts.DefaultFontSize > 0 ? r.opts.DefaultFontSize : 11;
}

// One item of a shape paragraph's lines: a word of text, or a picture or shape standing in
// the line as one box (object set, with its size).
struct word {
    std::string text;
    const model::RunProps* props;
    const model::Run* object = nullptr;
    double objectW = 0, objectH = 0;
};

struct lineRun {
    const word* w;
    double width;
};

// The size a picture or shape run takes in a shape paragraph `width` wide: its shape's size
// (grown to hold its text when it fits itself to it), or the picture's given size, else its
// own at 96 pixels per inch; narrowed to the width with its proportions kept. 0 x 0 for a
// picture that was not loaded.
std::pair<double, double> objectSize(renderer& r, const model::Run& run, double width) {
    const model::RunExtra& e = run.extra();
    double w = 0, h = 0;
    if (e.VMLShape) {
        w = e.VMLShape->WidthPt > 0 ? e.VMLShape->WidthPt : 48;
        h = e.VMLShape->HeightPt > 0 ? e.VMLShape->HeightPt : 24;
    } else if (e.ImageWidthPt > 0 && e.ImageHeightPt > 0) {
        w = e.ImageWidthPt;
        h = e.ImageHeightPt;
    } else if (const auto it = r.doc.Images.find(e.ImageID);
               it != r.doc.Images.end() && it->second) {
        const SizePt fit = fitImage(r, *it->second);
        w = fit.w;
        h = fit.h;
    }
    if (!(w > 0) || !(h > 0)) return {0, 0};
    if (width > 0 && w > width) {
        h *= width / w;
        w = width;
    }
    if (e.VMLShape) h = autoFitHeight(r, *e.VMLShape, w, h);
    return {w, h};
}

// The paragraph's words: every run text cut after each space and tab (kept at the end of the
// word before it), field codes and field markers left out; a picture or shape run is one
// word of its own.
std::vector<word> paragraphWords(renderer& r, const model::Paragraph& p, double width) {
    std::vector<word> words;
    for (const model::Run& run : p.Runs) {
        if (run.extra().VMLShape || !run.extra().ImageID.empty()) {
            auto [w, h] = objectSize(r, run, width);
            if (w > 0) words.push_back({{}, &run.Props, &run, w, h});
            continue;
        }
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

// Draws a picture or shape run into its box; a picture the writer refuses is logged.
void drawObject(renderer& r, const model::Run& run, double x, double y, double w, double h) {
    const model::RunExtra& e = run.extra();
    if (e.VMLShape) {
        drawVMLShape(r, *e.VMLShape, x, y, w, h);
        return;
    }
    drawPictureInBox(r,
                     model::ShapePicture{e.ImageID, e.CropTopPct, e.CropBottomPct, e.CropLeftPct,
                                         e.CropRightPct},
                     x, y, w, h);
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

double layOutShapeParagraph(renderer& r, double left, double top, double right, double bottom,
                            const model::Paragraph& p, bool draw, bool keepFirstLine);

// The blocks within the area less the padding, as stampShapeBlocks; drawn only with `draw`.
// Returns the top below the last block laid out.
double layOutShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area,
                         bool draw) {
    const double left = area.x0 + kShapeBlockPadding, right = area.x1 - kShapeBlockPadding;
    double top = area.y0 + kShapeBlockPadding;
    if (!(left < right) || r.drawing.shapeTextDepth >= limits::kMaxShapeTextNesting) return top;
    const saved depth(r.drawing.shapeTextDepth, r.drawing.shapeTextDepth + 1);
    const double bottom = area.y1 - kShapeBlockPadding;
    bool first = true;
    for (const auto& block : blocks) {
        if (!(top < bottom) && !first) break;
        if (!block) continue;
        if (const auto* p = std::get_if<model::Paragraph>(block.get()))
            top = layOutShapeParagraph(r, left, top, right, bottom, *p, draw, first);
        else if (const auto* t = std::get_if<model::Table>(block.get()))
            top = layOutShapeTable(r, left, top, right, bottom, *t, draw);
        first = false;
    }
    return top;
}

// A line's items, its width and how far it reaches above and below its baseline.
struct shapeLine {
    std::vector<lineRun> items;
    double width = 0;
    double above = 0, below = 0;
};

// One line: its items from its left edge (by the alignment), text cells and objects on one
// baseline `above` below its top.
void drawShapeLine(renderer& r, const shapeLine& line, model::Alignment alignment, double left,
                   double right, double top) {
    const double defSize = defaultSize(r);
    const double width = right - left;
    double x = left;
    if (alignment == model::Alignment::Center)
        x = left + (width - line.width) / 2;
    else if (alignment == model::Alignment::Right)
        x = right - line.width;
    x = std::max(x, left);
    const double baseline = top + line.above;
    for (const lineRun& lr : line.items) {
        const word& w = *lr.w;
        if (w.object) {
            drawObject(r, *w.object, x, baseline - w.objectH, w.objectW, w.objectH);
            x += lr.width;
            continue;
        }
        try {
            applyFontFamily(r, "", *w.props);
        } catch (const Error& e) {
            r.dropped("shape text: " + std::string(e.what()));  // the word is left out
            continue;
        }
        const double size = w.props->FontSize != 0 ? w.props->FontSize : defSize;
        r.pdf.setX(x);
        r.pdf.setY(baseline - 0.8 * size);
        try {
            r.pdf.textCell(w.text);
        } catch (const Error& e) {
            r.dropped("shape text: " + std::string(e.what()));
        }
        x += lr.width;
    }
}

// drawShapeParagraph, drawing only with `draw`; with `keepFirstLine` the first line is laid
// out even when it passes the bottom.
double layOutShapeParagraph(renderer& r, double left, double top, double right, double bottom,
                            const model::Paragraph& p, bool draw, bool keepFirstLine) {
    const double width = right - left;
    if ((!(top < bottom) && !keepFirstLine) || !(width > 0)) return top;
    const double defSize = defaultSize(r);

    std::vector<word> words = paragraphWords(r, p, width);
    static const model::RunProps kNoProps;
    if (p.List) words.insert(words.begin(), {"• ", words.empty() ? &kNoProps : words[0].props});
    if (words.empty()) return top + defSize * 1.2;

    // Greedy lines. A text cell's baseline lies 0.8 x its size below its top and its line
    // takes 0.4 x the size below that; a picture or shape stands on the baseline.
    std::vector<shapeLine> lines(1);
    for (const word& w : words) {
        const double ww = w.object ? w.objectW : measureRunText(r, w.text, *w.props);
        if (!lines.back().items.empty() && lines.back().width + ww > width) lines.emplace_back();
        shapeLine& line = lines.back();
        line.items.push_back({&w, ww});
        line.width += ww;
        if (w.object) {
            line.above = std::max(line.above, w.objectH);
        } else {
            const double size = w.props->FontSize != 0 ? w.props->FontSize : defSize;
            line.above = std::max(line.above, 0.8 * size);
            line.below = std::max(line.below, 0.4 * size);
        }
    }

    for (const shapeLine& line : lines) {
        const double height = line.above + line.below;
        // A line that ends on the bottom fits (the anchor puts the last line exactly there).
        if (top + height > bottom + kFitTolerance && !(keepFirstLine && &line == &lines[0]))
            return top;
        if (draw) drawShapeLine(r, line, p.Alignment, left, right, top);
        top += height;
    }
    if (p.SpacingAfter > 0) top += p.SpacingAfter;
    return top;
}

}  // namespace

void stampShapeBlocks(renderer& r, const model::Blocks& blocks, const shapeBox& area) {
    layOutShapeBlocks(r, blocks, area, true);
}

double measureShapeBlocks(renderer& r, const model::Blocks& blocks, double width) {
    constexpr double kUnbounded = 1e9;
    const double bottom =
        layOutShapeBlocks(r, blocks, shapeBox{0, 0, width, kUnbounded}, false);
    return bottom + kShapeBlockPadding;
}

double drawShapeParagraph(renderer& r, double left, double top, double right, double bottom,
                          const model::Paragraph& p) {
    return layOutShapeParagraph(r, left, top, right, bottom, p, true, false);
}

double drawShapeTableSummary(renderer& r, double left, double top, double right, double bottom,
                             const model::Table& t) {
    return layOutShapeTable(r, left, top, right, bottom, t, true);
}

}  // namespace tessaro::render
