// The walk over a classic chart part (c:chartSpace) and its chart-type elements.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "docx/chart/chart.h"
#include "docx/chart/chart_elements.h"
#include "docx/package/read_notes.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

bool chartOnValue(pugi::xml_node el) {
    const pugi::xml_attribute a = xml::attr(el, "val");
    const std::string_view v = a ? std::string_view(a.value()) : std::string_view();
    return v.empty() || v == "1" || v == "true";
}

std::optional<double> parseChartReal(std::string_view textIn) {
    std::string_view t = text::trimSpace(textIn);
    bool negative = false;
    std::string_view body = t;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    const std::string word = text::asciiLower(body);
    if (word == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (word == "inf" || word == "infinity") {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    return xml::parseFloat(t);
}

std::optional<int> chartIntValue(pugi::xml_node el) {
    const auto v = xml::intAttr(el, "val");
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

namespace {

// The chart-type elements read, with the kind each sets. A 3-D kind is read as its flat
// kind and drawn flat: its series, categories and settings are those of the flat element.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kChartTypes{{
    {"barChart", chartKind::Column},
    {"bar3DChart", chartKind::Column},
    {"lineChart", chartKind::Line},
    {"line3DChart", chartKind::Line},
    {"areaChart", chartKind::Area},
    {"area3DChart", chartKind::Area},
    {"pieChart", chartKind::Pie},
    {"pie3DChart", chartKind::Pie},
    {"doughnutChart", chartKind::Doughnut},
    {"ofPieChart", chartKind::OfPie},
    {"radarChart", chartKind::Radar},
    {"stockChart", chartKind::Stock},
    {"scatterChart", chartKind::Scatter},
    {"bubbleChart", chartKind::Bubble},
    {"surfaceChart", chartKind::Surface},
    {"surface3DChart", chartKind::Surface},
}};

std::optional<std::string_view> kindOfElement(std::string_view name) {
    for (const auto& [element, kind] : kChartTypes)
        if (element == name) return kind;
    return std::nullopt;
}

// The number format of one value axis and the id that names it.
struct axisFormat {
    std::int64_t id = 0;
    std::string numFmt;
};

// The first two value axes of distinct ids standing at one place: the left or right, or the
// top or bottom.
struct axisPair {
    std::optional<axisFormat> first, second;
    void add(const valAxisInfo& a) {
        if (!first)
            first = axisFormat{a.axisID, a.numFmt};
        else if (!second && a.axisID != first->id)
            second = axisFormat{a.axisID, a.numFmt};
    }
};

// The series a chart-type element added (indexes from..to in ChartData::Series) and the axes
// it names (its c:axId, at most three: 3-D kinds name a series axis too).
struct seriesGroup {
    std::size_t from = 0, to = 0;
    std::array<std::int64_t, 3> axes{};
};

// What the merge of the value axes of one part remembers between axes.
struct valueAxesSeen {
    std::set<std::int64_t> ids;  // non-zero axis ids
    axisPair vertical;           // axes at the left or right
    axisPair horizontal;         // axes at the top or bottom, or placed nowhere
    std::vector<seriesGroup> groups;
};

// Merges one value axis into the chart: the first title, minimum, maximum, log base, units
// and crossing value that an axis gives win; two distinct non-zero axis ids mean a secondary
// axis. Number formats are settled once every axis is known (settleValueAxes).
void mergeValueAxis(const valAxisInfo& a, ChartData& chart, valueAxesSeen& seen) {
    if (chart.YAxisTitle.empty()) chart.YAxisTitle = a.title;
    if (a.deleted) chart.ValueAxisDeleted = true;
    if (a.hasMin && !chart.HasValMin) {
        chart.ValMin = a.min;
        chart.HasValMin = true;
    }
    if (a.hasMax && !chart.HasValMax) {
        chart.ValMax = a.max;
        chart.HasValMax = true;
    }
    if (!(chart.LogBase > 0) && a.logBase > 0) chart.LogBase = a.logBase;
    if (!(chart.MajorUnit > 0) && a.majorUnit > 0) chart.MajorUnit = a.majorUnit;
    if (!(chart.MinorUnit > 0) && a.minorUnit > 0) chart.MinorUnit = a.minorUnit;
    if (a.hasCrossesAt && !chart.HasCrossesAt) {
        chart.CrossesAt = a.crossesAt;
        chart.HasCrossesAt = true;
    }
    (a.vertical ? seen.vertical : seen.horizontal).add(a);
    if (a.axisID != 0) {
        seen.ids.insert(a.axisID);
        if (seen.ids.size() > 1) chart.HasSecondaryAxis = true;
    }
}

// The axes a chart-type element names.
std::array<std::int64_t, 3> namedAxes(pugi::xml_node chartType) {
    std::array<std::int64_t, 3> ids{};
    std::size_t n = 0;
    for (pugi::xml_node el = chartType.first_child(); el && n < ids.size(); el = el.next_sibling())
        if (el.type() == pugi::node_element && xml::localName(el) == "axId")
            if (auto id = xml::intAttr(el, "val")) ids[n++] = *id;
    return ids;
}

// The primary value axis is the first one at the left or right (a scatter chart's x axis,
// at the bottom, comes first), else the first one; the secondary is the next one of another
// id at the same place. Each gives its own number format, and the series of a chart-type
// element that names the secondary axis are plotted against it, unless that would leave no
// series on the primary axis.
void settleValueAxes(ChartData& chart, const valueAxesSeen& seen) {
    const axisPair& axes = seen.vertical.first ? seen.vertical : seen.horizontal;
    if (axes.first) chart.ValNumFmt = axes.first->numFmt;
    if (!axes.second || !chart.HasSecondaryAxis) return;
    chart.SecondaryValNumFmt = axes.second->numFmt;
    const std::int64_t secondary = axes.second->id;
    if (secondary == 0) return;
    std::vector<bool> onSecondary(chart.Series.size(), false);
    for (const seriesGroup& g : seen.groups) {
        if (std::find(g.axes.begin(), g.axes.end(), secondary) == g.axes.end()) continue;
        for (std::size_t i = g.from; i < g.to && i < onSecondary.size(); ++i) onSecondary[i] = true;
    }
    if (std::all_of(onSecondary.begin(), onSecondary.end(), [](bool b) { return b; })) return;
    for (std::size_t i = 0; i < chart.Series.size(); ++i)
        if (onSecondary[i]) chart.Series[i].Secondary = true;
}

}  // namespace

void parseChartTypeBody(pugi::xml_node chartType, ChartData& chart, correctionNotes* notes) {
    for (pugi::xml_node el = chartType.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(el);
        const std::string_view val = xml::attrValue(el, "val");
        if (name == "ser") {
            ChartSeries series;
            std::vector<std::string> categories = parseChartSeries(el, chart, series, notes);
            if (!series.Name.empty() || !series.Values.empty()) {
                if (chart.Series.size() < limits::kMaxChartSeries) {
                    chart.Series.push_back(std::move(series));
                } else {
                    noteCorrection(notes, fmt::format("chart series past the first {} left out",
                                                      limits::kMaxChartSeries));
                }
            }
            if (categories.size() > chart.Categories.size())
                chart.Categories = std::move(categories);
        } else if (name == "dLbls") {
            parseDLbls(el, chart.DataLabels);
        } else if (name == "barDir") {
            if (val == "bar" && chart.Kind == chartKind::Column) chart.Kind = chartKind::Bar;
        } else if (name == "smooth") {
            if (chartOnValue(el))
                for (ChartSeries& s : chart.Series) s.Smooth = true;
        } else if (name == "overlap") {
            if (auto v = chartIntValue(el)) chart.OverlapPct = *v;
        } else if (name == "gapWidth") {
            if (auto v = chartIntValue(el)) chart.GapWidthPct = *v;
        } else if (name == "grouping") {
            if (chart.Grouping == model::ChartGrouping::NotGiven)
                chart.Grouping = model::fromXmlGiven(val, model::ChartGrouping::Other);
        } else if (name == "dropLines") {
            chart.HasDropLines = true;
        } else if (name == "hiLowLines") {
            chart.HasHiLowLines = true;
        } else if (name == "upDownBars") {
            chart.HasUpDownBars = true;
        } else if (name == "varyColors") {
            if (chartOnValue(el)) chart.VaryColors = true;
        }
    }
}

void extractChartStruct(const zip::Entry& entry, ChartData& chart, correctionNotes* notes) {
    const xml::Part part(entry);
    valueAxesSeen axes;
    // A malformed part still gives what was parsed before the fault; the error is reported
    // after it, and the loader keeps nothing.
    scanElements(part.document(), [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        const std::string_view val = xml::attrValue(el, "val");
        if (name == "title") {
            chart.Title = extractChartTitle(el);
        } else if (name == "valAx") {
            mergeValueAxis(parseValAxScaling(el), chart, axes);
        } else if (name == "catAx") {
            catAxisInfo axis = parseAxisInfo(el);
            if (!axis.title.empty()) chart.XAxisTitle = std::move(axis.title);
            if (axis.deleted) chart.CategoryAxisDeleted = true;
        } else if (name == "dLbls") {
            parseDLbls(el, chart.DataLabels);
        } else if (name == "legend") {
            legendInfo legend = parseLegendInfo(el);
            if (!legend.pos.empty())
                chart.LegendPos = model::fromXml(legend.pos, model::LegendPos::Bottom);
            if (legend.deleted) chart.LegendDeleted = true;
        } else if (name == "plotVisOnly") {
            // Only an explicit "0" turns it off: "false" counts as on.
            if (val != "0") chart.PlotVisOnly = true;
        } else if (name == "dispBlanksAs") {
            if (!val.empty()) chart.DispBlanksAs = model::fromXml(val, model::BlanksAs::Gap);
        } else if (auto kind = kindOfElement(name)) {
            chart.Kind = *kind;
            const std::size_t from = chart.Series.size();
            parseChartTypeBody(el, chart, notes);
            if (chart.Series.size() > from)
                axes.groups.push_back({from, chart.Series.size(), namedAxes(el)});
        } else {
            return false;  // entered: its children meet the same walk
        }
        return true;
    });
    settleValueAxes(chart, axes);
    part.throwIfError();
}

}  // namespace tessaro::docx
