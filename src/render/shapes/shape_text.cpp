// Shape text: the text area, the anchor, plain text and WordArt. Blocks are in
// shape_blocks.cpp.
#include "render/shapes/shape_text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "platform/base/error.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "render/shapes/shape_colours.h"
#include "render/text/colours.h"
#include "render/text/fonts.h"

namespace tessaro::render {

namespace {

constexpr double kLeftInset = 7.2, kTopInset = 3.6, kRightInset = 7.2, kBottomInset = 3.6;
constexpr const char* kRegularFont = "doc";

double defaultSize(const renderer& r) {
    return r.opts.DefaultFontSize > 0 ? r.opts.DefaultFontSize : 11;
}

double insetOr(const std::optional<double>& inset, double fallback) {
    return inset.value_or(fallback);
}

// The largest size fitted WordArt is drawn at before it is stretched: glyphs past it only
// cost the viewer, the stretch makes up the rest.
constexpr double kMaxFittedSize = 400;

// The regular font at `size` and the text colour; false (after logging a drop: the caller
// leaves its text out) when the writer refuses the font.
bool selectRegular(renderer& r, double size, Rgb colour) {
    try {
        r.pdf.setFont(kRegularFont, size);
    } catch (const Error& e) {
        r.dropped("shape text: " + std::string(e.what()));
        return false;
    }
    r.pdf.setTextColor(colour);
    return true;
}

// One text cell with its top-left corner at (x, y).
void textAt(renderer& r, double x, double y, std::string_view text) {
    r.pdf.setX(x);
    r.pdf.setY(y);
    try {
        r.pdf.textCell(text);
    } catch (const Error& e) {
        r.dropped("shape text: " + std::string(e.what()));
    }
}

double paragraphHeight(const model::Paragraph& p, double lineHeight, double defSize,
                       double width) {
    double sum = 0;
    for (const model::Run& run : p.Runs) {
        const double size = run.Props.FontSize != 0 ? run.Props.FontSize : defSize;
        sum += size * static_cast<double>(run.Text.size()) * 0.45;
    }
    const double lines = std::trunc(sum / width) + 1;
    return lineHeight * lines;
}

}  // namespace

double predictShapeContentHeight(const renderer& r, const model::VMLShape& shape, double width) {
    const double defSize = defaultSize(r);
    const double lineHeight = defSize * 1.2;
    if (!shape.TextBoxBlocks.empty()) {
        if (!(width > 0)) width = 100;
        double h = 0;
        for (const auto& block : shape.TextBoxBlocks) {
            const auto* p = block ? std::get_if<model::Paragraph>(block.get()) : nullptr;
            h += p ? paragraphHeight(*p, lineHeight, defSize, width) : lineHeight;
        }
        return h;
    }
    if (shape.TextBox.empty()) return 0;
    return lineHeight * static_cast<double>(1 + std::ranges::count(shape.TextBox, '\n'));
}

double autoFitHeight(renderer& r, const model::VMLShape& shape, double w, double h) {
    if (shape.TextAutoFit != "spAutoFit" || shape.WordArt) return h;
    const double width = w - insetOr(shape.TextLeftInsetPt, kLeftInset) -
                         insetOr(shape.TextRightInsetPt, kRightInset);
    if (!(width > 0)) return h;
    double content = 0;
    if (!shape.TextBoxBlocks.empty())
        content = measureShapeBlocks(r, shape.TextBoxBlocks, width);
    else if (!shape.TextBox.empty())
        content = predictShapeContentHeight(r, shape, width);
    if (!(content > 0)) return h;
    const double needed = content + insetOr(shape.TextTopInsetPt, kTopInset) +
                          insetOr(shape.TextBottomInsetPt, kBottomInset);
    // No taller than the largest page: the layout places the box whole.
    if (needed > limits::kMaxDrawingSidePt) {
        r.clamped("text box taller than " +
                  std::to_string(static_cast<int>(limits::kMaxDrawingSidePt)) +
                  " pt taken at that height");
        return limits::kMaxDrawingSidePt;
    }
    return needed;
}

void drawShapeBoxContent(renderer& r, const model::VMLShape& shape, const shapeBox& b) {
    if (shape.TextBoxBlocks.empty() && shape.TextBox.empty()) return;
    if (shape.TextBoxBlocks.empty() && shape.WordArt) {
        stampWordArtText(r, shape, b);  // the letters are the shape: no insets
        return;
    }
    shapeBox area{b.x0 + insetOr(shape.TextLeftInsetPt, kLeftInset),
                  b.y0 + insetOr(shape.TextTopInsetPt, kTopInset),
                  b.x1 - insetOr(shape.TextRightInsetPt, kRightInset),
                  b.y1 - insetOr(shape.TextBottomInsetPt, kBottomInset)};
    if (!(area.x0 < area.x1) || !(area.y0 < area.y1)) return;

    if (shape.TextAnchor == model::TextAnchor::Center ||
        shape.TextAnchor == model::TextAnchor::Bottom) {
        // Blocks are laid out to measure them (their padding included): a forecast that fell
        // short would push their lines past the bottom, where they are cut.
        const double h = shape.TextBoxBlocks.empty()
                             ? predictShapeContentHeight(r, shape, area.w())
                             : measureShapeBlocks(r, shape.TextBoxBlocks, area.w());
        if (h < area.h()) {
            if (shape.TextAnchor == model::TextAnchor::Bottom)
                area.y0 = area.y1 - h;
            else
                area.y0 += (area.h() - h) / 2;
        }
    }

    if (!shape.TextBoxBlocks.empty())
        stampShapeBlocks(r, shape.TextBoxBlocks, area);
    else
        stampShapeText(r, shape.TextBox, area);
}

void stampShapeText(renderer& r, std::string_view text, const shapeBox& area) {
    const double size = defaultSize(r);
    if (!selectRegular(r, size, autoTextColor(r.drawing.backdrop))) return;
    const double tw = r.pdf.textWidth(text);
    const double x = std::max(area.x0 + 2, area.x0 + (area.w() - tw) / 2);
    const double y = std::max(area.y0 + 2, area.y0 + (area.h() - size) / 2);
    textAt(r, x, y, text);
}

void stampWordArtText(renderer& r, const model::VMLShape& shape, const shapeBox& area) {
    const double w = area.w(), h = area.h();
    if (!(w > 0) || !(h > 0) || shape.TextBox.empty()) return;
    const double defSize = defaultSize(r);

    // VML keeps colours upper-cased, so "auto" arrives as "AUTO".
    const bool noColour = shape.FillColor.empty() || text::asciiLower(shape.FillColor) == "auto";
    Rgb colour = shapeColourOrBlack(noColour ? std::string_view("C00000") : shape.FillColor);
    if (shape.FillOpacity) colour = blendOverWhite(colour, *shape.FillOpacity);

    if (shape.WordArtFitShape || shape.WordArtFitPath) {
        // The letters fill the box: drawn at the box's height, then stretched so that their
        // advance fills its width and the height of a capital (kCapHeight of the size) its
        // height, the baseline on the box's bottom.
        constexpr double kCapHeight = 0.72;
        const double size = std::min(h, kMaxFittedSize);
        if (!selectRegular(r, size, colour)) return;
        const double tw = r.pdf.textWidth(shape.TextBox);
        if (tw > 0) {
            r.pdf.stretch(w / tw, h / (kCapHeight * size), area.x0, area.y0);
            textAt(r, area.x0, area.y0 - (0.8 - kCapHeight) * size, shape.TextBox);
            r.pdf.endRotation();
        }
        selectRegular(r, defSize, Rgb{});
        return;
    }

    const double size = std::clamp(1.6 * defSize, 6.0, 96.0);
    if (!selectRegular(r, size, colour)) return;
    const double tw = r.pdf.textWidth(shape.TextBox);
    textAt(r, std::max(area.x0, area.x0 + (w - tw) / 2), std::max(area.y0, area.y0 + (h - size) / 2),
           shape.TextBox);
    selectRegular(r, defSize, Rgb{});
}

}  // namespace tessaro::render
