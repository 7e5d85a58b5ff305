// Shared chart text helpers (see the header).
#include "render/chart/chart_text.h"

#include <string>

#include "render/font_choice.h"

namespace tessaro::render {

// Takes the base size from the renderer's options and draws text cells by moving the writer's
// position and printing there. Callers must choose font and colour before chartTextCell, which
// sets neither.
double chartFontSize(const renderer& r) {
    const double fs = r.opts.DefaultFontSize;
    return std::isfinite(fs) && fs > 0 ? fs : 11;
}

void selectChartFont(renderer& r, double size) { r.pdf.setFont(std::string(kFontRegular), size); }

void chartTextCell(renderer& r, std::string_view text, double x, double y) {
    if (text.empty() || !std::isfinite(x) || !std::isfinite(y)) return;
    r.pdf.setX(x);
    r.pdf.setY(y);
    r.pdf.textCell(text);
}

}  // namespace tessaro::render
