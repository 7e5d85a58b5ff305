// The value axis, its ranges and gridlines (see the header).
#include "render/chart/axes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/base/limits.h"
#include "render/chart/chart_text.h"
#include "render/chart/series_points.h"
#include "render/chart/value_format.h"

namespace tessaro::render {

namespace {

constexpr pdf::Rgb kAxisGrey{160, 160, 160};
constexpr pdf::Rgb kGridGrey{224, 224, 224};
constexpr pdf::Rgb kLabelGrey{120, 120, 120};

// Sums of huge values may overflow; a range end must stay a finite number.
double clampFinite(double v) {
    constexpr double big = std::numeric_limits<double>::max();
    // Has to come before the clamp, which would pass NaN through; infinities become the largest
    // finite double of their sign.
    if (std::isnan(v)) return 0;
    return std::clamp(v, -big, big);
}

// Half the width of the range, computed so that it cannot overflow.
double halfSpan(double min, double max) { return max / 2 - min / 2; }

// How far beyond the frame's top and bottom a clipped line or column is drawn.
constexpr double kBeyondFrame = 2;

// A plain label longer than this is printed in exponent form, as a spreadsheet's general
// number format does.
constexpr std::size_t kMostPlainChars = 11;

// Gridline values in exponent form with three significant digits of their step (1E+12,
// 3.33E+11), trailing zeros of the mantissa dropped; 0 as "0".
std::array<std::string, 4> exponentLabels(const std::array<double, 4>& values) {
    double largest = 0;
    for (double v : values)
        if (std::isfinite(v)) largest = std::max(largest, std::abs(v));
    const double step = std::abs(values[1] - values[0]);
    // Decimals follow the gap between the magnitudes of the largest value and the step. For 1E+12
    // to 1.003E+12 the step is 1E+9, so 12 - 9 + 2 = 5 decimals keep neighbouring labels apart.
    // Without a usable step two decimals remain.
    int decimals = 2;
    if (largest > 0 && step > 0 && std::isfinite(step))
        decimals = std::clamp(static_cast<int>(std::floor(std::log10(largest))) -
                                  static_cast<int>(std::floor(std::log10(step))) + 2,
                              0, 6);
    std::array<std::string, 4> labels;
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (values[k] == 0) {
            labels[k] = "0";
            continue;
        }
        std::string s = fmt::format("{:.{}E}", values[k], decimals);
        // The exponent is split off so that trimming cannot touch its zeros: 1.00E+10 becomes
        // 1E+10.
        const std::size_t e = s.find('E');
        std::string mantissa = s.substr(0, e);
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.ends_with('0')) mantissa.pop_back();
            if (mantissa.ends_with('.')) mantissa.pop_back();
        }
        labels[k] = mantissa + s.substr(e);
    }
    return labels;
}

// The width of the widest label in the current font.
double widest(const renderer& r, const std::array<std::string, 4>& labels) {
    double w = 0;
    for (const std::string& l : labels) w = std::max(w, r.pdf.textWidth(l));
    return w;
}

}  // namespace

chartBox axisInsets(const renderer& r, double top) {
    // The chartBox here holds four distances and not the edges of a box, so its width() and
    // height() have no meaning.
    return {28, top, 4, 1.4 * chartFontSize(r)};
}

std::optional<chartBox> axisFrame(const renderer& r, const chartBox& plot) {
    const chartBox in = axisInsets(r, 0.5 * chartFontSize(r));
    const chartBox f{plot.left + in.left, plot.top + in.top, plot.right - in.right,
                     plot.bottom - in.bottom};
    // Written as negated comparisons so that a NaN size is refused as well.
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
    // For 15 in 10 to 20 this is (7.5 - 5) / 5 = 0.5. The result is not clamped: 25 gives 1.5, so
    // data beyond a fixed axis end lands outside the frame and has to be cut by the drawer
    // (lineWithin, heightWithin, frameClip).
    return (v / 2 - min / 2) / half;
}

double valueToY(double v, double min, double max, double top, double bottom) {
    // In a frame from 10 to 110, a quarter of the range lies at 110 - 0.25 x 100 = 85.
    return bottom - valueFraction(v, min, max) * (bottom - top);
}

bool inRange(double v, const valueRange& range) { return v >= range.min && v <= range.max; }

bool hasSecondarySeries(const model::ChartData& chart) {
    return std::any_of(chart.Series.begin(), chart.Series.end(),
                       [](const model::ChartSeries& s) { return s.Secondary; });
}

valueRange effectiveValueRange(const model::ChartData& chart, bool secondary) {
    bool any = false;
    valueRange r{0, 1};
    for (const model::ChartSeries& s : chart.Series) {
        if (s.Secondary != secondary) continue;
        for (double v : s.Values) {
            if (!usableValue(v)) continue;
            // The first value replaces the default 0 to 1, which would otherwise widen the range
            // of, say, 20 to 50 down to 0.
            if (!any) {
                r = {v, v};
                any = true;
            }
            r.min = std::min(r.min, v);
            r.max = std::max(r.max, v);
        }
    }
    // Fixed ends are applied after the scan and replace its result even where that leaves data
    // outside the range.
    if (!secondary && chart.HasValMin && usableValue(chart.ValMin)) r.min = chart.ValMin;
    if (!secondary && chart.HasValMax && usableValue(chart.ValMax)) r.max = chart.ValMax;
    // Comes last because a fixed end can also make both ends equal: values of 5 with a fixed
    // minimum of 5 give 5 to 6.
    if (r.min == r.max) r.max = r.min + 1;
    return r;
}

valueRange stackedValueRange(const std::vector<model::ChartSeries>& series, bool percent) {
    if (percent) return {0, 100};
    std::size_t n = 0;
    for (const model::ChartSeries& s : series) n = std::max(n, s.Values.size());
    valueRange r{0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        // Positive and negative values pile up separately from zero: 3, -2 and 4 in one category
        // give 7 and -2. Without values, or with zeros only, the range stays 0 to 0, which
        // valueFraction maps to 0.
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
    // The ends are returned as given, free of rounding. For 0 to 3000 halfStep is 500, which makes
    // the inner values 1000 and 2000.
    return {min, (min / 2 + halfStep) * 2, (min / 2 + 2 * halfStep) * 2, max};
}

std::array<std::string, 4> gridlineLabels(const std::array<double, 4>& values,
                                          std::string_view numFmt, bool* capped) {
    std::array<std::string, 4> labels;
    if (!numFmt.empty()) {
        bool held = false;
        for (std::size_t k = 0; k < values.size(); ++k)
            labels[k] = formatChartNumber(values[k], numFmt, &held);
        // A single empty label discards all four, so that one axis never mixes two styles.
        // `capped` is reported only when the formatted labels are really used.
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
    // A step of 33.3 has the exponent 1 and gets one decimal, a step of 0.05 has -2 and gets four.
    // The test keeps log10 away from a zero or infinite step, whose result would not fit an int.
    if (step > 0 && std::isfinite(step))
        decimals = std::clamp(2 - static_cast<int>(std::floor(std::log10(step))), 0, 15);
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::string s = fmt::format("{:.{}f}", values[k], decimals);
        // Only digits after a point may be trimmed; without this test 3000 would turn into 3.
        if (s.find('.') != std::string::npos) {
            while (s.ends_with('0')) s.pop_back();
            if (s.ends_with('.')) s.pop_back();
        }
        // A tiny negative value that rounds to zero is trimmed to "-0" and loses its sign here.
        labels[k] = s == "-0" ? "0" : s;
    }
    // One long label moves the whole set to exponent form, so 0 to 3E+12 reads 0, 1E+12, 2E+12,
    // 3E+12.
    if (std::any_of(labels.begin(), labels.end(),
                    [](const std::string& l) { return l.size() > kMostPlainChars; }))
        return exponentLabels(values);
    return labels;
}

valueAxes chartValueAxes(renderer& r, const model::ChartData& chart, const valueRange& primary,
                         const std::optional<valueRange>& secondary, double plotWidth) {
    // Set before any label is measured, in the size drawAxes prints with; otherwise the width test
    // below would judge a different font.
    selectChartFont(r, 0.7 * chartFontSize(r));
    bool capped = false;
    // Both axes share `capped` through the capture, so the clamp is reported at most once per
    // chart.
    const auto scale = [&](const valueRange& range, std::string_view numFmt) {
        valueScale out{range, {}};
        const std::array<double, 4> values = gridlineValues(range.min, range.max);
        out.labels = gridlineLabels(values, numFmt, &capped);
        if (widest(r, out.labels) > plotWidth / 3) out.labels = exponentLabels(values);
        return out;
    };
    valueAxes axes{scale(primary, chart.ValNumFmt), std::nullopt};
    // Without a range of its own the secondary axis copies the finished primary scale, labels
    // included.
    if (chart.HasSecondaryAxis)
        axes.secondary = secondary ? scale(*secondary, chart.SecondaryValNumFmt) : axes.primary;
    if (capped) {
        r.clamped("chart number format padded past " +
                  std::to_string(limits::kMaxNumberLabelBytes) + " digits held to that many");
    }
    return axes;
}

categoryAxis chartCategoryAxis(const model::ChartData& chart, std::size_t count, bool atPoints) {
    // The texts are string views, so the strings they refer to must outlive the axis.
    categoryAxis axis{{}, count, atPoints};
    axis.texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) axis.texts.push_back(categoryText(chart, i));
    return axis;
}

std::optional<framedPlot> framePlot(renderer& r, const chartBox& plot, const chartBox& insets,
                                    std::optional<valueAxes> axes, const categoryAxis& categories) {
    chartBox in = insets;
    if (axes) {
        selectChartFont(r, 0.7 * chartFontSize(r));
        // drawAxes ends the labels 2 pt before the axis, so the 4 pt leave another 2 pt to the
        // plot box's edge. A 40 pt label raises the inset from 28 to 44.
        in.left = std::max(in.left, widest(r, axes->primary.labels) + 4);
        if (axes->secondary) in.right = std::max(in.right, widest(r, axes->secondary->labels) + 4);
    }
    framedPlot out;
    // `axes` is moved from here, so the labels have to be measured before this line.
    out.axes = std::move(axes);
    // Turned labels take at most half of the plot box below the frame's top.
    const double maxHeight = 0.5 * (plot.height() - in.top);
    const double n = static_cast<double>(categories.count);
    // The insets only grow, so a few passes settle them; the frame and the labels of the last
    // pass belong together whatever it found.
    for (int pass = 0; pass < 4; ++pass) {
        out.f = {plot.left + in.left, plot.top + in.top, plot.right - in.right,
                 plot.bottom - in.bottom};
        // Checked on each pass, since the grown insets can shrink a frame that was large enough at
        // first.
        if (!(out.f.width() >= 20) || !(out.f.height() >= 20)) return std::nullopt;
        // Across 200 pt, five points stand 50 pt apart from the left edge on, while five slots are
        // 40 pt wide with the first centre 20 pt in. A single point has no pitch, and max(n, 1)
        // avoids dividing by zero slots.
        if (categories.atPoints) {
            out.pitch = categories.count > 1 ? out.f.width() / (n - 1) : 0;
            out.first = out.f.left;
        } else {
            out.pitch = out.f.width() / std::max(n, 1.0);
            out.first = out.f.left + out.pitch / 2;
        }
        out.categories = setCategoryLabels(r, categories.texts, out.pitch, maxHeight);
        // How far labels stick out past the frame's edges; starting at 0 means a label that stays
        // inside asks for nothing.
        double reachLeft = 0, reachRight = 0;
        for (std::size_t i = 0; i < categories.texts.size(); ++i) {
            const double x = out.first + static_cast<double>(i) * out.pitch;
            reachLeft = std::max(reachLeft, out.f.left - (x - out.categories.reachLeft(i)));
            reachRight = std::max(reachRight, x + out.categories.reachRight(i) - out.f.right);
        }
        // The larger need wins instead of the sum, because value labels stand beside the frame and
        // category labels below it. std::max returns the old inset unchanged when nothing grew,
        // which makes the exact comparison below reliable.
        const chartBox grown{std::max(in.left, reachLeft + 2), in.top,
                             std::max(in.right, reachRight + 2),
                             std::max(in.bottom, out.categories.height + 1)};
        if (grown.left == in.left && grown.right == in.right && grown.bottom == in.bottom) break;
        in = grown;
    }
    return out;
}

void drawAxes(renderer& r, const framedPlot& plot) {
    auto& pdf = r.pdf;
    const chartBox& f = plot.f;
    const double fs = chartFontSize(r);
    pdf.setStrokeColor(kAxisGrey);
    pdf.setLineWidth(0.5);
    pdf.line(f.left, f.top, f.left, f.bottom);
    pdf.line(f.left, f.bottom, f.right, f.bottom);

    if (plot.axes) {
        const valueScale& primary = plot.axes->primary;
        const valueRange& range = primary.range;
        // Recomputed from the same range that chartValueAxes labelled, so label k belongs to line
        // k.
        const std::array<double, 4> values = gridlineValues(range.min, range.max);
        selectChartFont(r, 0.7 * fs);
        pdf.setTextColor(kLabelGrey);
        pdf.setStrokeColor(kGridGrey);
        for (std::size_t k = 0; k < values.size(); ++k) {
            const double y = valueToY(values[k], range.min, range.max, f.top, f.bottom);
            pdf.line(f.left, y, f.right, y);
            const std::string& label = primary.labels[k];
            chartTextCell(r, label, f.left - pdf.textWidth(label) - 2, y - 0.35 * fs);
        }
        // No second set of gridlines is drawn: both axes are divided into thirds, so for ranges
        // with a width these labels stand level with the primary gridlines.
        if (const std::optional<valueScale>& right = plot.axes->secondary) {
            pdf.setStrokeColor(kAxisGrey);
            pdf.line(f.right, f.top, f.right, f.bottom);
            const std::array<double, 4> at = gridlineValues(right->range.min, right->range.max);
            for (std::size_t k = 0; k < at.size(); ++k)
                chartTextCell(
                    r, right->labels[k], f.right + 2,
                    valueToY(at[k], right->range.min, right->range.max, f.top, f.bottom) -
                        0.35 * fs);
        }
    }
    drawCategoryLabels(r, plot.categories, plot.first, plot.pitch, f.bottom);
}

double heightWithin(double y, double top, double bottom) {
    return std::clamp(y, top - kBeyondFrame, bottom + kBeyondFrame);
}

void lineWithin(renderer& r, double top, double bottom, double x0, double y0, double x1,
                double y1) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
        return;
    const double lo = top - kBeyondFrame, hi = bottom + kBeyondFrame;
    // A line wholly above or below the band is dropped. This also guarantees that an end still
    // outside has its partner at another height, so the division in `cut` is never by zero.
    if ((y0 < lo && y1 < lo) || (y0 > hi && y1 > hi)) return;
    // Each end outside the band moves along the line to the band's edge it crossed.
    const auto cut = [&](double& xa, double& ya, double xb, double yb) {
        const double edge = ya < lo ? lo : ya > hi ? hi : ya;
        if (edge == ya) return;
        // In a frame from 10 to 110 the band ends at 112. A line from (0, 12) to (100, 212) has
        // its lower end moved by half of its run, to (50, 112).
        xa += (xb - xa) * ((edge - ya) / (yb - ya));
        ya = edge;
    };
    cut(x0, y0, x1, y1);
    cut(x1, y1, x0, y0);
    // The difference of two huge x values can overflow while cutting, so x is tested again.
    if (std::isfinite(x0) && std::isfinite(x1)) r.pdf.line(x0, y0, x1, y1);
}

frameClip::frameClip(renderer& r, const chartBox& f) : r_(r) {
    // The corners go round the box in order; swapping two neighbours would make the edges cross.
    const pdf::Point corners[] = {
        {f.left, f.top}, {f.right, f.top}, {f.right, f.bottom}, {f.left, f.bottom}};
    r_.pdf.beginClip(corners);
}

// Ends the clip begun by the constructor when the scope is left, early returns included. The
// renderer is held by reference and must outlive this object.
frameClip::~frameClip() { r_.pdf.endClip(); }

}  // namespace tessaro::render
