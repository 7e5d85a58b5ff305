// Error bars (see the header).
#include "render/chart/error_bars.h"

#include <algorithm>
#include <cmath>

#include "render/chart/chart_text.h"

namespace tessaro::render {

// Draws vertical error bars by turning each value into a reach, mapping the value plus and minus
// that reach to page heights, and drawing a stem with two caps. Values and positions pair by
// index, so a skipped value does not shift the others. The same min and max serve the reach and
// the mapping to the page.
double errorBarAmount(const model::ChartErrBars& bars, double v, double min, double max) {
    switch (bars.ErrValType) {
        case model::ErrValType::Percentage: return std::abs(v) * bars.Value / 100;
        case model::ErrValType::StdDev:
        case model::ErrValType::StdErr:
        case model::ErrValType::Cust:
            // Halving both ends first keeps the difference of huge opposite ends from overflowing.
            // A range of 0 to 200 gives 0.05 * 100 * 2 = 10.
            return bars.Value != 0 ? bars.Value : 0.05 * (max / 2 - min / 2) * 2;
        case model::ErrValType::FixedVal: break;
    }
    return bars.Value;
}

void drawErrorBars(renderer& r, const std::vector<double>& xs, double top, double bottom,
                   double min, double max, const model::ChartSeries& series) {
    if (!series.ErrBars || series.ErrBars->Direction == model::ErrBarDir::X) return;
    r.pdf.setStrokeColor({80, 80, 80});
    r.pdf.setLineWidth(0.5);
    const std::size_t n = std::min(series.Values.size(), xs.size());
    for (std::size_t i = 0; i < n; ++i) {
        const double v = series.Values[i];
        if (!usableValue(v)) continue;
        const double a = errorBarAmount(*series.ErrBars, v, min, max);
        // Written as a negated test so that a NaN amount is dropped too.
        if (!(a > 0) || !std::isfinite(a)) continue;
        const double x = xs[i];
        const double y1 = valueToY(v + a, min, max, top, bottom);
        const double y2 = valueToY(v - a, min, max, top, bottom);
        if (!std::isfinite(y1) || !std::isfinite(y2)) continue;  // v + a beyond a double
        lineWithin(r, top, bottom, x, y1, x, y2);
        lineWithin(r, top, bottom, x - 3, y1, x + 3, y1);
        lineWithin(r, top, bottom, x - 3, y2, x + 3, y2);
    }
}

}  // namespace tessaro::render
