// Text columns of a section: set-up, moving the text box into a column, separator lines.
#include "render/layout.h"

#include <cmath>
#include <cstddef>

#include "platform/base/limits.h"

namespace tessaro::render {

void moveToColumn(renderer& r, int idx) {
    r.colIdx = idx;
    if (idx >= 0 && static_cast<std::size_t>(idx) < r.colSpecs.size()) {
        const auto& c = r.colSpecs[static_cast<std::size_t>(idx)];
        r.marL = c.x;
        r.contentW = r.colW = c.w;
    } else {
        r.marL = r.colBaseX + idx * (r.colGap + r.colW);
        r.contentW = r.colW;
    }
}

void setupColumns(renderer& r, const model::Section& s) {
    r.numColumns = s.Columns < 1 ? 1 : s.Columns;
    r.colGap = s.ColumnSpaceTwips / 20.0;
    r.colDrawSep = s.ColumnSeparator;
    r.colSpecs.clear();
    r.colIdx = 0;
    if (r.numColumns > 1) {
        if (s.ColumnEqualWidth || static_cast<double>(s.ColumnSpecs.size()) != r.numColumns) {
            r.colW = (r.pageW - r.marL - r.marR - (r.numColumns - 1) * r.colGap) / r.numColumns;
            r.contentW = r.colW;
            r.colBaseX = r.marL;
        } else {
            double x = r.marL;
            r.colSpecs.reserve(s.ColumnSpecs.size());
            for (std::size_t i = 0; i < s.ColumnSpecs.size(); ++i) {
                if (i > 0) {
                    x += s.ColumnSpecs[i - 1].WidthTwips / 20.0 +
                         s.ColumnSpecs[i - 1].SpaceTwips / 20.0;
                }
                r.colSpecs.push_back({x, s.ColumnSpecs[i].WidthTwips / 20.0});
            }
            r.colW = r.contentW = r.colSpecs.front().w;
            r.colBaseX = r.colSpecs.front().x;
        }
        if (r.colDrawSep) drawColumnSeparators(r, s);
    } else {
        r.colW = 0;
        r.colBaseX = r.marL;
    }
}

void drawColumnSeparators(renderer& r, const model::Section& s) {
    if (!s.ColumnSeparator || s.Columns <= 1) return;
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({128, 128, 128});
    auto draw = [&](double x) { r.pdf.line(x, r.marT, x, r.pageH - r.marB); };
    if (std::floor(r.numColumns) == static_cast<double>(r.colSpecs.size())) {
        for (std::size_t i = 1; i < r.colSpecs.size(); ++i) {
            const auto& a = r.colSpecs[i - 1];
            draw((a.x + a.w + r.colSpecs[i].x) / 2);
        }
        return;
    }
    // The column count comes from the document: columns that do not fit (zero or negative
    // width) get no separators, and the loop is bounded and ends at the page edge.
    if (!(r.colW > 0)) return;
    const double step = r.colW + r.colGap;
    for (int i = 1; i < r.numColumns && i <= limits::kMaxColumnSeparators; ++i) {
        const double x = r.colBaseX + i * step - r.colGap / 2;
        if (x > r.pageW) break;
        draw(x);
    }
}

}  // namespace tessaro::render
