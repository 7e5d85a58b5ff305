// Trendlines (see the header).
#include "render/chart/trendline.h"

#include <algorithm>
#include <cmath>

#include "render/chart/chart_text.h"
#include "render/text/colours.h"

namespace tessaro::render {

std::optional<trendFit> linearTrend(const std::vector<double>& values) {
    double n = 0, si = 0, sv = 0, siv = 0, sii = 0;
    // A blank point is skipped but k still advances, so the others keep their index as x. For {1,
    // blank, 3} the sums are n = 2, si = 2, sv = 4, siv = 6 and sii = 4, so denom is 4, the slope
    // (12 - 8) / 4 = 1 and the intercept (4 - 2) / 2 = 1.
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double v = values[k];
        if (!usableValue(v)) continue;
        const double i = static_cast<double>(k);
        n += 1;
        si += i;
        sv += v;
        siv += i * v;
        sii += i * i;
    }
    const double denom = n * sii - si * si;
    if (n < 2 || denom == 0) return std::nullopt;
    const double slope = (n * siv - si * sv) / denom;
    const trendFit fit{(sv - slope * si) / n, slope};
    // Very large finite values can still overflow the sums; such a fit is dropped before it
    // reaches the page coordinates.
    if (!std::isfinite(fit.slope) || !std::isfinite(fit.intercept)) return std::nullopt;
    return fit;
}

void drawTrendline(renderer& r, const chartBox& f, double min, double max,
                   const model::ChartSeries& series) {
    if (!series.Trendline || series.Values.size() < 2) return;
    const model::ChartTrendline& t = *series.Trendline;
    const std::vector<double>& values = series.Values;
    const std::size_t n = values.size();
    r.pdf.setStrokeColor(parseHexColor(t.Color.empty() ? "606060" : t.Color));
    r.pdf.setLineWidth(0.8);
    // The early return for fewer than two values keeps this divisor at 1 or more.
    const double step = f.width() / static_cast<double>(n - 1);
    const auto y = [&](double v) { return valueToY(v, min, max, f.top, f.bottom); };

    if (t.Kind == model::TrendlineKind::MovingAvg) {
        // Order is raised to 2 before the cast, since a negative number would turn into a huge
        // unsigned period.
        const std::size_t period = static_cast<std::size_t>(std::max(t.Order, 2));
        if (period > n) return;
        // The window's mean as a running sum of value / period: no sum of finite values can
        // overflow, and each value is added and taken away once.
        const double p = static_cast<double>(period);
        double mean = 0;
        std::size_t blanks = 0;  // values in the window that are not finite
        std::optional<pdf::Point> prev;
        for (std::size_t i = 0; i < n; ++i) {
            // Blanks are counted, not added: a NaN once in the mean could not be subtracted out
            // again.
            if (usableValue(values[i]))
                mean += values[i] / p;
            else
                ++blanks;
            // With period 3, step i = 3 drops value 0, leaving values 1 to 3 in the window.
            if (i >= period) {
                if (usableValue(values[i - period]))
                    mean -= values[i - period] / p;
                else
                    --blanks;
            }
            if (i + 1 < period) continue;
            if (blanks > 0) {
                // Without a previous point the next full window only sets a new start, so no line
                // crosses the gap.
                prev.reset();  // a gap in the line
                continue;
            }
            const pdf::Point pt{f.left + static_cast<double>(i) * step, y(mean)};
            if (prev) lineWithin(r, f.top, f.bottom, prev->X, prev->Y, pt.X, pt.Y);
            prev = pt;
        }
        return;
    }

    const std::optional<trendFit> fit = linearTrend(values);
    if (!fit) return;
    const double last = static_cast<double>(n - 1);
    lineWithin(r, f.top, f.bottom, f.left, y(fit->intercept), f.left + last * step,
               y(fit->intercept + fit->slope * last));
}

}  // namespace tessaro::render
