// One series of a classic chart part: its name, categories, values, colour, labels, marker,
// smoothing, error bars and trendline, and the cached texts and numbers behind them.
#include "docx/chart/chart_elements.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "docx/package/read_notes.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// Calls `fn` with each trimmed, non-empty c:v text below `el`, in document order, until it has
// been called `cap` times (a text past that is noted as cut).
template <class Fn>
void forEachCachedText(pugi::xml_node el, std::size_t cap, correctionNotes* notes, Fn&& fn) {
    std::size_t count = 0;
    bool cut = false;
    scanElements(el, [&](pugi::xml_node v) {
        if (cut) return true;
        if (xml::localName(v) != "v") return false;
        const std::string_view t = text::trimSpace(v.child_value());
        if (t.empty()) return true;
        if (count >= cap) {
            cut = true;
            noteChartPointsCut(notes);
            return true;
        }
        fn(t);
        ++count;
        return true;
    });
}

// The element below `el` (document order) whose children are the points of a data reference:
// a string or number cache or literal (c:strCache, c:numCache, c:strLit, c:numLit), or the
// first level of a multi-level cache; without any c:pt, the first one that states a
// c:ptCount. Empty when neither stands below `el`.
pugi::xml_node pointList(pugi::xml_node el) {
    pugi::xml_node found, counted;
    scanElements(el, [&](pugi::xml_node n) {
        if (found) return true;
        const std::string_view name = xml::localName(n);
        if (name == "pt") found = n.parent();
        if (name == "ptCount" && !counted) counted = n.parent();
        return name == "pt" || name == "ptCount";
    });
    return found ? found : counted;
}

// Calls `fn(index, text)` for each point of a point list, `text` its trimmed c:v (empty for a
// point without one), and returns the number of points the list has: its c:ptCount (or the
// one of the cache that holds a multi-level list), raised to hold every point given, at most
// `cap`. A point without an idx follows the one before it; points at or past the cap are not
// passed, and are noted as cut. A count stated past the cap is taken as the cap: it gives
// blanks only, so nothing given is lost.
template <class Fn>
std::size_t forEachPoint(pugi::xml_node list, std::size_t cap, correctionNotes* notes, Fn&& fn) {
    pugi::xml_node count = xml::child(list, "ptCount");
    if (!count) count = xml::child(list.parent(), "ptCount");
    const std::int64_t declared = xml::intAttr(count, "val").value_or(0);
    std::size_t n = declared > 0 ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                       static_cast<std::uint64_t>(declared), cap))
                                 : 0;
    std::size_t next = 0;
    for (pugi::xml_node pt : list.children()) {
        if (pt.type() != pugi::node_element || xml::localName(pt) != "pt") continue;
        const std::optional<std::int64_t> idx = xml::intAttr(pt, "idx");
        if (idx && *idx < 0) continue;
        const std::size_t at =
            idx ? static_cast<std::size_t>(std::min<std::int64_t>(*idx, limits::kMaxChartPoints))
                : next;
        next = at + 1;
        if (at >= cap) {
            noteChartPointsCut(notes);
            continue;
        }
        n = std::max(n, at + 1);
        fn(at, text::trimSpace(xml::child(pt, "v").child_value()));
    }
    return n;
}

}  // namespace

void noteChartPointsCut(correctionNotes* notes) {
    noteCorrection(notes, fmt::format("chart points past the first {} left out",
                                      limits::kMaxChartPoints));
}

std::string extractSeriesName(pugi::xml_node tx, correctionNotes* notes) {
    std::string name;
    forEachCachedText(tx, limits::kMaxChartPoints, notes, [&](std::string_view t) {
        if (name.empty()) name = t;
    });
    return name.empty() ? extractFirstText(tx) : name;
}

std::vector<std::string> parseChartRefStrings(pugi::xml_node el, correctionNotes* notes,
                                              std::size_t cap, std::size_t longerThan) {
    std::vector<std::string> out;
    if (pugi::xml_node list = pointList(el)) {
        std::vector<std::pair<std::size_t, std::string>> points;
        const std::size_t n =
            forEachPoint(list, cap, notes, [&](std::size_t at, std::string_view t) {
                points.emplace_back(at, t);
            });
        if (n <= longerThan) return out;
        out.resize(n);
        for (auto& [at, t] : points) out[at] = std::move(t);
        return out;
    }
    forEachCachedText(el, cap, notes, [&](std::string_view t) { out.emplace_back(t); });
    if (out.size() <= longerThan) out.clear();
    return out;
}

std::vector<double> parseChartRefNumbers(pugi::xml_node el, correctionNotes* notes,
                                         std::size_t cap) {
    std::vector<double> out;
    if (pugi::xml_node list = pointList(el)) {
        std::vector<std::pair<std::size_t, double>> points;
        const std::size_t n =
            forEachPoint(list, cap, notes, [&](std::size_t at, std::string_view t) {
                // An empty point is a blank; a text that is not a number reads 0.
                points.emplace_back(at, t.empty() ? std::numeric_limits<double>::quiet_NaN()
                                                  : parseChartReal(t).value_or(0));
            });
        out.assign(n, std::numeric_limits<double>::quiet_NaN());
        for (const auto& [at, v] : points) out[at] = v;
        return out;
    }
    forEachCachedText(el, cap, notes, [&](std::string_view t) {
        out.push_back(parseChartReal(t).value_or(0));
    });
    return out;
}

std::string parseFirstSolidFill(pugi::xml_node spPr) {
    // The srgbClr of a solid fill, or of the first stop of a gradient.
    const auto colourOf = [](pugi::xml_node fill) -> std::string {
        if (xml::localName(fill) == "gradFill") fill = xml::child(xml::child(fill, "gsLst"), "gs");
        const std::string_view val = xml::attrValue(xml::child(fill, "srgbClr"), "val");
        return text::asciiUpper(val);
    };
    pugi::xml_node outline;
    for (pugi::xml_node el = spPr.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(el);
        if (name == "solidFill" || name == "gradFill" || name == "pattFill" ||
            name == "blipFill" || name == "grpFill")
            return colourOf(el);
        if (name == "ln" && !outline) outline = el;
    }
    return colourOf(xml::child(outline, "solidFill"));
}

std::string parseSeriesMarker(pugi::xml_node marker) {
    std::string symbol;
    scanElements(marker, [&](pugi::xml_node el) {
        if (xml::localName(el) == "symbol") {
            if (std::string_view val = xml::attrValue(el, "val"); !val.empty()) symbol = val;
        }
        return false;
    });
    return symbol;
}

ChartTrendline parseTrendline(pugi::xml_node trendline) {
    ChartTrendline t;
    scanElements(trendline, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        if (name == "spPr") {
            t.Color = parseFirstSolidFill(el);
            return true;
        }
        if (name == "order" || name == "period") {
            if (auto v = chartIntValue(el)) t.Order = *v;
        } else if (name == "trendlineType") {
            if (std::string_view val = xml::attrValue(el, "val"); !val.empty())
                t.Kind = model::fromXml(val, model::TrendlineKind::Linear);
        }
        return false;
    });
    return t;
}

ChartErrBars parseErrBars(pugi::xml_node errBars) {
    ChartErrBars e;
    scanElements(errBars, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        const std::string_view val = xml::attrValue(el, "val");
        if (name == "errDir" && !val.empty())
            e.Direction = model::fromXml(val, model::ErrBarDir::Y);
        else if (name == "errValType" && !val.empty())
            e.ErrValType = model::fromXml(val, model::ErrValType::FixedVal);
        else if (name == "val")
            if (auto v = parseChartReal(val)) e.Value = *v;
        return false;
    });
    return e;
}

std::vector<std::string> parseChartSeries(pugi::xml_node ser, const ChartData& chart,
                                          ChartSeries& series, correctionNotes* notes) {
    std::size_t values = 0;
    for (const ChartSeries& s : chart.Series) values += s.Values.size();
    std::vector<std::string> categories;
    for (pugi::xml_node el = ser.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element) continue;
        const std::string_view name = xml::localName(el);
        if (name == "tx")
            series.Name = extractSeriesName(el, notes);
        else if (name == "cat" || name == "xVal")
            categories = parseChartRefStrings(el, notes, limits::kMaxChartPoints,
                                              chart.Categories.size());
        else if (name == "val" || name == "yVal")
            series.Values = parseChartRefNumbers(el, notes, limits::kMaxChartPoints - values);
        else if (name == "spPr")
            series.Color = parseFirstSolidFill(el);
        else if (name == "dLbls")
            parseDLbls(el, series.DataLabels.emplace());
        else if (name == "marker")
            series.MarkerSymbol = parseSeriesMarker(el);
        else if (name == "smooth") {
            if (chartOnValue(el)) series.Smooth = true;
        } else if (name == "errBars")
            series.ErrBars = parseErrBars(el);
        else if (name == "trendline")
            series.Trendline = parseTrendline(el);
    }
    return categories;
}

}  // namespace tessaro::docx
