// One embedded chart as plain data, filled from a chart part and its colour-style and style
// side parts. Colours are six upper-case hexadecimal digits without "#"; texts are empty,
// numbers 0 and flags false when the part does not give them. A series value that is NaN is
// a blank point; values read from a part may also be infinite, so every drawer screens out
// values that are not finite numbers.
//
// A stored model is never changed after the loader stores it: every chart frame that shows it
// shares it read-only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/xml_names.h"

namespace tessaro::model {

// The chart kinds (ChartData::Kind), as the readers set them and the chart frame dispatches
// on them (exact, case-sensitive texts).
namespace chartKind {
// c:barChart and c:bar3DChart, any direction but "bar"; "bar" with c:barDir "bar"
inline constexpr std::string_view Column = "column";
inline constexpr std::string_view Bar = "bar";
inline constexpr std::string_view Line = "line";            // c:lineChart, c:line3DChart
inline constexpr std::string_view Area = "area";            // c:areaChart, c:area3DChart
inline constexpr std::string_view Pie = "pie";              // c:pieChart, c:pie3DChart
inline constexpr std::string_view Doughnut = "doughnut";    // c:doughnutChart
inline constexpr std::string_view OfPie = "ofPie";          // c:ofPieChart
inline constexpr std::string_view Radar = "radar";          // c:radarChart
inline constexpr std::string_view Stock = "stock";          // c:stockChart
inline constexpr std::string_view Scatter = "scatter";      // c:scatterChart
inline constexpr std::string_view Bubble = "bubble";        // c:bubbleChart
inline constexpr std::string_view Surface = "surface";      // c:surfaceChart, c:surface3DChart
// Layout ids of extended charts (cx:chartSpace).
inline constexpr std::string_view Waterfall = "waterfall";
inline constexpr std::string_view Treemap = "treemap";
inline constexpr std::string_view Sunburst = "sunburst";
inline constexpr std::string_view Funnel = "funnel";
inline constexpr std::string_view Histogram = "histogram";  // drawn as a column chart
inline constexpr std::string_view RegionMap = "regionMap";  // no plot: title and legend only
inline constexpr std::string_view BoxWhisker = "boxWhisker";  // no plot: title and legend only
}  // namespace chartKind

// Data-label flags; readers only ever turn a flag on.
struct DataLabelOptions {
    bool ShowVal = false;
    bool ShowCatName = false;
    bool ShowSerName = false;
    bool ShowPercent = false;
    bool ShowLegendKey = false;
    bool ShowBubbleSize = false;
};

// c:trendlineType. A name not known reads as Linear, as does a trendline that names none.
enum class TrendlineKind : std::uint8_t { Linear, Exp, Log, MovingAvg, Poly, Power };
inline constexpr XmlName<TrendlineKind> kTrendlineKindNames[] = {
    {TrendlineKind::Linear, "linear"},       {TrendlineKind::Exp, "exp"},
    {TrendlineKind::Log, "log"},             {TrendlineKind::MovingAvg, "movingAvg"},
    {TrendlineKind::Poly, "poly"},           {TrendlineKind::Power, "power"}};
constexpr std::span<const XmlName<TrendlineKind>> xmlNames(TrendlineKind) {
    return kTrendlineKindNames;
}

// c:errDir. A name not known reads as Y, as do bars that name none.
enum class ErrBarDir : std::uint8_t { Y, X };
inline constexpr XmlName<ErrBarDir> kErrBarDirNames[] = {{ErrBarDir::Y, "y"}, {ErrBarDir::X, "x"}};
constexpr std::span<const XmlName<ErrBarDir>> xmlNames(ErrBarDir) { return kErrBarDirNames; }

// c:errValType: how an error bar's amount is found. A name not known reads as FixedVal, as do
// bars that name none.
enum class ErrValType : std::uint8_t { FixedVal, Percentage, StdDev, StdErr, Cust };
inline constexpr XmlName<ErrValType> kErrValTypeNames[] = {
    {ErrValType::FixedVal, "fixedVal"}, {ErrValType::Percentage, "percentage"},
    {ErrValType::StdDev, "stdDev"},     {ErrValType::StdErr, "stdErr"},
    {ErrValType::Cust, "cust"}};
constexpr std::span<const XmlName<ErrValType>> xmlNames(ErrValType) { return kErrValTypeNames; }

// c:grouping. `Other` is a name not known: drawn as clustered bars, yet it still keeps a later
// chart-type element's grouping out (the first grouping given wins).
enum class ChartGrouping : std::uint8_t {
    NotGiven,
    Standard,
    Clustered,
    Stacked,
    PercentStacked,
    Other
};
inline constexpr XmlName<ChartGrouping> kChartGroupingNames[] = {
    {ChartGrouping::Standard, "standard"},
    {ChartGrouping::Clustered, "clustered"},
    {ChartGrouping::Stacked, "stacked"},
    {ChartGrouping::PercentStacked, "percentStacked"}};
constexpr std::span<const XmlName<ChartGrouping>> xmlNames(ChartGrouping) {
    return kChartGroupingNames;
}

// c:legendPos. A name not known reads as Bottom, where a legend with no position goes.
enum class LegendPos : std::uint8_t { NotGiven, Bottom, Top, Left, Right, TopRight };
inline constexpr XmlName<LegendPos> kLegendPosNames[] = {{LegendPos::Bottom, "b"},
                                                         {LegendPos::Top, "t"},
                                                         {LegendPos::Left, "l"},
                                                         {LegendPos::Right, "r"},
                                                         {LegendPos::TopRight, "tr"}};
constexpr std::span<const XmlName<LegendPos>> xmlNames(LegendPos) { return kLegendPosNames; }

// c:dispBlanksAs: how a line chart shows a blank point. A name not known reads as Gap, which
// is also what a chart that names none shows.
enum class BlanksAs : std::uint8_t { NotGiven, Gap, Span, Zero };
inline constexpr XmlName<BlanksAs> kBlanksAsNames[] = {
    {BlanksAs::Gap, "gap"}, {BlanksAs::Span, "span"}, {BlanksAs::Zero, "zero"}};
constexpr std::span<const XmlName<BlanksAs>> xmlNames(BlanksAs) { return kBlanksAsNames; }

struct ChartTrendline {
    TrendlineKind Kind = TrendlineKind::Linear;
    int Order = 0;     // polynomial order or moving-average period
    std::string Color;
};

struct ChartErrBars {
    ErrBarDir Direction = ErrBarDir::Y;
    model::ErrValType ErrValType = model::ErrValType::FixedVal;
    double Value = 0;
};

struct ChartSeries {
    std::string Name;
    std::vector<double> Values;  // document order; NaN is a blank point
    std::string Color;           // explicit colour; empty = palette colour
    bool Smooth = false;
    std::string MarkerSymbol;    // as written; empty = default marker
    std::optional<ChartTrendline> Trendline;
    std::optional<ChartErrBars> ErrBars;
    // Plotted against the secondary value axis: its chart-type element names that axis.
    bool Secondary = false;
    std::optional<DataLabelOptions> DataLabels;  // used instead of the chart's when present
};

// Font sizes in points from the chart style part; 0 = not given.
struct ChartStyleSummary {
    double TitleFontSizePt = 0;
    double CatAxisFontSizePt = 0;
    double ValAxisFontSizePt = 0;
    double AxisTitleFontSizePt = 0;
    double DataLabelFontSizePt = 0;

    bool HasAny() const {
        return TitleFontSizePt > 0 || CatAxisFontSizePt > 0 || ValAxisFontSizePt > 0 ||
               AxisTitleFontSizePt > 0 || DataLabelFontSizePt > 0;
    }
};

struct ChartData {
    std::string Kind;  // "column", "bar", "line", "pie", ...; empty = no recognised kind
    std::string Title;
    std::vector<ChartSeries> Series;
    std::vector<std::string> Categories;
    ChartGrouping Grouping = ChartGrouping::NotGiven;
    std::string XAxisTitle;
    std::string YAxisTitle;
    bool CategoryAxisDeleted = false;
    bool ValueAxisDeleted = false;
    DataLabelOptions DataLabels;
    model::LegendPos LegendPos = model::LegendPos::NotGiven;
    bool LegendDeleted = false;
    bool VaryColors = false;
    int GapWidthPct = 0;
    int OverlapPct = 0;      // negative for a gap
    BlanksAs DispBlanksAs = BlanksAs::NotGiven;
    bool PlotVisOnly = false;
    double ValMin = 0;       // valid when HasValMin
    double ValMax = 0;       // valid when HasValMax
    bool HasValMin = false;
    bool HasValMax = false;
    double LogBase = 0;      // 0 for a linear axis
    double MajorUnit = 0;
    double MinorUnit = 0;
    double CrossesAt = 0;    // valid when HasCrossesAt
    bool HasCrossesAt = false;
    bool HasSecondaryAxis = false;
    // The number format codes (c:numFmt formatCode) as written of the primary value axis and
    // of the secondary one; empty when the axis names none. Each axis's gridline labels are
    // printed through its own.
    std::string ValNumFmt;
    std::string SecondaryValNumFmt;
    bool HasUpDownBars = false;
    bool HasHiLowLines = false;
    bool HasDropLines = false;
    std::vector<int> WaterfallSubtotals;  // zero-based point indexes, in document order
    std::vector<std::string> Palette;     // RRGGBB, or "scheme:" + an undefined theme colour
    std::string PaletteMethod;
    ChartStyleSummary StyleSummary;
};

}  // namespace tessaro::model
