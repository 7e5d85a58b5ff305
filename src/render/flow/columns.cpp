// Text columns of a section: set-up, moving the text box into a column, separator lines.
#include "render/layout.h"

#include <cmath>
#include <cstddef>

#include "platform/base/limits.h"

namespace tessaro::render {

// Places a section's text columns in points, turning twips into points by dividing by 20.
// setupColumns records count, gap and either one shared width or a list of individual boxes, and
// columnBox turns an index into a box from that state. moveToColumn then makes the box the current
// text area by overwriting the left margin and content width. So setupColumns needs the section's
// own left margin back in place before it runs.
columnRect columnBox(const renderer& r, int idx) {
    if (idx >= 0 && static_cast<std::size_t>(idx) < r.cols.colSpecs.size()) {
        return r.cols.colSpecs[static_cast<std::size_t>(idx)];
    }
    return {r.cols.colBaseX + idx * (r.cols.colGap + r.cols.colW), r.cols.colW};
}

void moveToColumn(renderer& r, int idx) {
    r.cols.colIdx = idx;
    const columnRect box = columnBox(r, idx);
    r.page.marL = box.x;
    r.page.contentW = r.cols.colW = box.w;
}

void setupColumns(renderer& r, const model::Section& s) {
    r.cols.numColumns = s.Columns < 1 ? 1 : s.Columns;
    r.cols.colGap = s.ColumnSpaceTwips / 20.0;
    r.cols.colDrawSep = s.ColumnSeparator;
    // Boxes left from an earlier section would otherwise be picked up by columnBox.
    r.cols.colSpecs.clear();
    r.cols.colIdx = 0;
    // Set before the separators are drawn, as their lines start at colTop.
    r.cols.colTop = r.cols.colBottom = r.page.cursorY;
    if (r.cols.numColumns > 1) {
        // Individual widths count only when there is exactly one per column; otherwise the text
        // width is shared equally: 468 points, two columns and a 36-point gap give 216 each.
        if (s.ColumnEqualWidth || static_cast<double>(s.ColumnSpecs.size()) != r.cols.numColumns) {
            const double textW = r.page.pageW - r.page.marL - r.page.marR;
            r.cols.colW = (textW - (r.cols.numColumns - 1) * r.cols.colGap) / r.cols.numColumns;
            r.page.contentW = r.cols.colW;
            r.cols.colBaseX = r.page.marL;
        } else {
            double x = r.page.marL;
            r.cols.colSpecs.reserve(s.ColumnSpecs.size());
            for (std::size_t i = 0; i < s.ColumnSpecs.size(); ++i) {
                if (i > 0) {
                    // With a margin of 72, a first column of 4000 twips and a space of 400 put the
                    // second at 72 + 200 + 20 = 292.
                    x += s.ColumnSpecs[i - 1].WidthTwips / 20.0 +
                         s.ColumnSpecs[i - 1].SpaceTwips / 20.0;
                }
                r.cols.colSpecs.push_back({x, s.ColumnSpecs[i].WidthTwips / 20.0});
            }
            r.cols.colW = r.page.contentW = r.cols.colSpecs.front().w;
            r.cols.colBaseX = r.cols.colSpecs.front().x;
        }
        if (r.cols.colDrawSep) drawColumnSeparators(r, s);
    } else {
        r.cols.colW = 0;
        r.cols.colBaseX = r.page.marL;
    }
}

void drawColumnSeparators(renderer& r, const model::Section& s) {
    if (!s.ColumnSeparator || s.Columns <= 1) return;
    r.pdf.setLineWidth(0.5);
    r.pdf.setStrokeColor({128, 128, 128});
    auto draw = [&](double x) { r.pdf.line(x, r.cols.colTop, x, r.page.pageH - r.page.marB); };
    if (std::floor(r.cols.numColumns) == static_cast<double>(r.cols.colSpecs.size())) {
        for (std::size_t i = 1; i < r.cols.colSpecs.size(); ++i) {
            const auto& a = r.cols.colSpecs[i - 1];
            // Halfway across the gap: between 272 and 292 the line stands at 282.
            draw((a.x + a.w + r.cols.colSpecs[i].x) / 2);
        }
        return;
    }
    // The column count comes from the document: columns that do not fit (zero or negative
    // width) get no separators, and the loop is bounded and ends at the page edge.
    if (!(r.cols.colW > 0)) return;
    const double step = r.cols.colW + r.cols.colGap;
    if (r.cols.numColumns - 1 > limits::kMaxColumnSeparators)
        r.clamped("column separators beyond the first " +
                  std::to_string(limits::kMaxColumnSeparators) + " not drawn");
    for (int i = 1; i < r.cols.numColumns && i <= limits::kMaxColumnSeparators; ++i) {
        // Column i's left edge less half a gap: 72 + 252 - 18 = 306 for i = 1.
        const double x = r.cols.colBaseX + i * step - r.cols.colGap / 2;
        if (x > r.page.pageW) break;
        draw(x);
    }
}

}  // namespace tessaro::render
