// Height prediction for a list of atoms at a given width, filling lines the way the line
// breaker does in outline: no hyphenation, justification, floats or kinsoku.
#include "render/text/atoms.h"

#include <algorithm>
#include <limits>

#include "render/entry_points.h"
#include "render/layout.h"
#include "render/text/line_layout.h"

namespace tessaro::render {

double measureAtomsHeight(renderer& r, const std::vector<atom>& atoms, double w,
                          std::vector<double>* lineHeights) {
    const double base = applyLineHeight(r, 1.2 * r.opts.DefaultFontSize);
    double used = 0;
    double line = base;
    double total = 0;
    bool content = false;
    // Consecutive atoms nearly always share a height; the line rule is a pure function of it.
    double lastNatural = std::numeric_limits<double>::quiet_NaN();
    double lastRuled = 0;
    auto ruled = [&](double natural) {
        if (!(natural == lastNatural)) {
            lastNatural = natural;
            lastRuled = applyLineHeight(r, natural);
        }
        return lastRuled;
    };

    auto endLine = [&] {
        total += line;
        if (lineHeights) lineHeights->push_back(line);
        used = 0;
        line = base;
        content = false;
    };
    auto place = [&](const atom& a) {
        if (used > 0 && w < used + a.width) {
            endLine();
            if (a.kind == atomSpace) return;  // a space does not start the new line
        }
        used += a.width;
        line = std::max(line, ruled(atomNaturalHeight(r, a)));
        content = true;
    };

    for (const auto& a : atoms) {
        // An object placed at its own place takes no room in the lines.
        if (a.kind == atomBookmark || a.kind == atomPageMark || placedByReference(a)) continue;
        if (a.kind == atomLineBreak || a.kind == atomPageBreak) {
            endLine();
            continue;
        }
        if (a.kind == atomWord && !a.text.empty() && w > 0 && a.width > w) {
            if (used > 0) endLine();
            for (const auto& piece : splitWordAtomToWidth(r, a, w)) place(piece);
            continue;
        }
        place(a);
    }
    if (content || used > 0 || atoms.empty()) {
        total += line;
        if (lineHeights) lineHeights->push_back(line);
    }
    return total;
}

}  // namespace tessaro::render
