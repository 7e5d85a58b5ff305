// Run decorations: every underline style is one thin line; emphasis marks and text borders
// are not drawn yet.
#include "render/text/run_decorations.h"

namespace tessaro::render {

void drawUnderline(renderer& r, double x, double baseline, const atom& a) {
    r.pdf.setLineWidth(0.5);
    r.pdf.line(x, baseline + 1, x + a.width, baseline + 1);
}
void drawEmphasisMark(renderer&, double, double, const atom&) {}
void drawRunTextBorder(renderer&, const std::string&, const std::string&, const std::string&,
                       double, double, double, double, double) {}

}  // namespace tessaro::render
