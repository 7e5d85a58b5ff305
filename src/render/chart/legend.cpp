// The chart legend (see the header).
#include "render/chart/legend.h"

#include <algorithm>

#include "render/chart/chart_text.h"
#include "render/chart/palette.h"
#include "render/text/colours.h"

namespace tessaro::render {

namespace {

// Draws the legend as a centred column or a centred row of entries, each a coloured key square
// followed by the series name. Both layouts work out positions and leave the drawing to drawEntry,
// which relies on the font its caller has selected. measureLegendWidth uses the same 0.8 fs font
// as drawChartLegend, so the two sizes must change together.
constexpr pdf::Rgb kNameGrey{60, 60, 60};

// The key of entry i at (x, y + 1) and its name beside it.
void drawEntry(renderer& r, int i, const model::ChartSeries& s, double x, double y) {
    const double fs = chartFontSize(r);
    const double key = 0.6 * fs;
    r.pdf.setFillColor(parseHexColor(themedSeriesColor(r, i, s)));
    r.pdf.rect(x, y + 1, key, key, pdf::Paint::Fill);
    r.pdf.setTextColor(kNameGrey);
    chartTextCell(r, s.Name, x + key + 4, y);
}

}  // namespace

double measureLegendWidth(renderer& r, const std::vector<model::ChartSeries>& series) {
    const double fs = chartFontSize(r);
    selectChartFont(r, 0.8 * fs);
    double widest = 0;
    for (const model::ChartSeries& s : series) widest = std::max(widest, r.pdf.textWidth(s.Name));
    // The key and its gap take 0.6 fs + 4, which leaves 0.4 fs + 2 spare: 6 of the added 16 pt
    // when fs is 10.
    return widest + fs + 6;
}

void drawChartLegend(renderer& r, const std::vector<model::ChartSeries>& series, bool vertical,
                     const chartBox& box) {
    if (series.empty()) return;
    const double fs = chartFontSize(r);
    selectChartFont(r, 0.8 * fs);
    const int n = static_cast<int>(series.size());
    if (vertical) {
        const double pitch = fs + 4;
        // Keeps a list that is too tall from starting above the box: ten entries of 15 pt in 100
        // pt would otherwise start 25 pt higher.
        double y = std::max(box.top, box.top + (box.height() - n * pitch) / 2);
        for (int i = 0; i < n; ++i, y += pitch) drawEntry(r, i, series[i], box.left, y);
        return;
    }
    std::vector<double> widths;
    widths.reserve(series.size());
    double total = 0;
    // The names are measured in a first pass because centring needs the total width before the
    // first entry is drawn.
    for (const model::ChartSeries& s : series) {
        widths.push_back(r.pdf.textWidth(s.Name) + fs + 8);
        total += widths.back();
    }
    double x = std::max(box.left, box.left + (box.width() - total) / 2);
    const double y = box.top + (box.height() - fs) / 2;
    for (int i = 0; i < n; ++i) {
        drawEntry(r, i, series[i], x, y);
        x += widths[i];
    }
}

}  // namespace tessaro::render
