// The value axis, its ranges and gridlines (see the header).
#include "render/chart/axes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/limits.h"
#include "render/chart/chart_text.h"
#include "render/chart/value_format.h"

namespace tessaro::render {

namespace {

constexpr pdf::Rgb kAxisGrey{160, 160, 160};
constexpr pdf::Rgb kGridGrey{224, 224, 224};
constexpr pdf::Rgb kLabelGrey{120, 120, 120};

// Sums of huge values may overflow; a range end must stay a finite number.
double clampFinite(double v) {
    constexpr double big = std::numeric_limits<double>::max();
    if (std::isnan(v)) return 0;
    return std::clamp(v, -big, big);
}

// Half the width of the range, computed so that it cannot overflow.
double halfSpan(double min, double max) { return max / 2 - min / 2; }

}  // namespace

std::optional<chartBox> axisFrame(const renderer& r, const chartBox& plot) {
    const double fs = chartFontSize(r);
    const chartBox f{plot.left + 28, plot.top + 0.5 * fs, plot.right - 4, plot.bottom - 1.4 * fs};
    if (!(f.width() >= 20) || !(f.height() >= 20)) return std::nullopt;
    return f;
}

std::optional<chartBox> seriesFrame(const renderer& r, const model::ChartData& chart,
                                    const chartBox& plot) {
    if (chart.Series.empty()) return std::nullopt;
    return axisFrame(r, plot);
}

double valueFraction(double v, double min, double max) {
    const double half = halfSpan(min, max);
    if (half == 0 || !std::isfinite(half)) return 0;
    return (v / 2 - min / 2) / half;
}

double valueToY(double v, double min, double max, double top, double bottom) {
    return bottom - valueFraction(v, min, max) * (bottom - top);
}

valueRange effectiveValueRange(const model::ChartData& chart) {
    bool any = false;
    valueRange r{0, 1};
    for (const model::ChartSeries& s : chart.Series) {
        for (double v : s.Values) {
            if (!usableValue(v)) continue;
            if (!any) {
                r = {v, v};
                any = true;
            }
            r.min = std::min(r.min, v);
            r.max = std::max(r.max, v);
        }
    }
    if (chart.HasValMin && usableValue(chart.ValMin)) r.min = chart.ValMin;
    if (chart.HasValMax && usableValue(chart.ValMax)) r.max = chart.ValMax;
    if (r.min == r.max) r.max = r.min + 1;
    return r;
}

valueRange stackedValueRange(const std::vector<model::ChartSeries>& series, bool percent) {
    if (percent) return {0, 100};
    std::size_t n = 0;
    for (const model::ChartSeries& s : series) n = std::max(n, s.Values.size());
    valueRange r{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        double pos = 0, neg = 0;
        for (const model::ChartSeries& s : series) {
            if (i >= s.Values.size() || !usableValue(s.Values[i])) continue;
            (s.Values[i] >= 0 ? pos : neg) += s.Values[i];
        }
        r.min = std::min(r.min, clampFinite(neg));
        r.max = std::max(r.max, clampFinite(pos));
    }
    return r;
}

std::array<double, 4> gridlineValues(double min, double max) {
    // min + k (max - min) / 3, worked in halves so that ends near the largest double cannot
    // overflow (halving and doubling are exact).
    const double halfStep = halfSpan(min, max) / 3;
    return {min, (min / 2 + halfStep) * 2, (min / 2 + 2 * halfStep) * 2, max};
}

std::array<std::string, 4> gridlineLabels(const std::array<double, 4>& values,
                                          std::string_view numFmt, bool* capped) {
    std::array<std::string, 4> labels;
    if (!numFmt.empty()) {
        bool held = false;
        for (std::size_t k = 0; k < values.size(); ++k)
            labels[k] = formatChartNumber(values[k], numFmt, &held);
        if (std::none_of(labels.begin(), labels.end(),
                         [](const std::string& l) { return l.empty(); })) {
            if (held && capped != nullptr) *capped = true;
            return labels;
        }
    }
    // Three significant digits of the step tell neighbours apart without stating more than the
    // axis knows: a step of 1.667 shows two decimals, a step of 1000 none.
    const double step = std::abs(values[1] - values[0]);
    int decimals = 0;
    if (step > 0 && std::isfinite(step))
        decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(step))), 0, 15);
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::string s = fmt::format("{:.{}f}", values[k], decimals);
        if (s.find('.') != std::string::npos) {
            while (s.ends_with('0')) s.pop_back();
            if (s.ends_with('.')) s.pop_back();
        }
        labels[k] = s == "-0" ? "0" : s;
    }
    return labels;
}

void drawAxes(renderer& r, const chartBox& f, double min, double max) {
    auto& pdf = r.pdf;
    const double fs = chartFontSize(r);
    pdf.setStrokeColor(kAxisGrey);
    pdf.setLineWidth(0.5);
    pdf.line(f.left, f.top, f.left, f.bottom);
    pdf.line(f.left, f.bottom, f.right, f.bottom);

    const model::ChartData* chart = r.drawing.curChart;
    const std::array<double, 4> values = gridlineValues(min, max);
    bool capped = false;
    const std::array<std::string, 4> labels = gridlineLabels(
        values, chart ? std::string_view(chart->ValNumFmt) : std::string_view(), &capped);
    if (capped) {
        r.clamped("chart number format padded past " +
                  std::to_string(limits::kMaxNumberLabelBytes) + " digits held to that many");
    }
    selectChartFont(r, 0.7 * fs);
    pdf.setTextColor(kLabelGrey);
    pdf.setStrokeColor(kGridGrey);
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double y = valueToY(values[k], min, max, f.top, f.bottom);
        pdf.line(f.left, y, f.right, y);
        chartTextCell(r, labels[k], f.left - pdf.textWidth(labels[k]) - 2, y - 0.35 * fs);
    }

    if (!chart || !chart->HasSecondaryAxis) return;
    pdf.setStrokeColor(kAxisGrey);
    pdf.line(f.right, f.top, f.right, f.bottom);
    for (std::size_t k = 0; k < values.size(); ++k)
        chartTextCell(r, labels[k], f.right + 2,
                      valueToY(values[k], min, max, f.top, f.bottom) - 0.35 * fs);
}

}  // namespace tessaro::render
