// The reader of extended chart parts (cx:chartSpace): waterfall, treemap, sunburst, funnel,
// histogram, region map and box-and-whisker charts.
#include "docx/chart/chart.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "docx/chart/chart_elements.h"
#include "platform/base/limits.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// One dimension of a data set: its texts (categories) or numbers (values and sizes).
struct dimension {
    std::vector<std::string> strs;
    std::vector<double> nums;
};

// A data set (cx:data): its dimensions by type.
struct dataSet {
    std::map<std::string, dimension, std::less<>> dims;

    dimension* find(std::string_view type) {
        auto it = dims.find(type);
        return it == dims.end() ? nullptr : &it->second;
    }
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kLayouts{{
    {"funnel", chartKind::Funnel},
    {"treemap", chartKind::Treemap},
    {"sunburst", chartKind::Sunburst},
    {"waterfall", chartKind::Waterfall},
    {"histogram", chartKind::Histogram},
    {"pareto", chartKind::Histogram},
    {"regionmap", chartKind::RegionMap},
    {"boxwhisker", chartKind::BoxWhisker},
    {"boxandwhisker", chartKind::BoxWhisker},
}};

// The character data directly inside the element, child elements skipped, untrimmed.
std::string directText(pugi::xml_node el) {
    std::string out;
    for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// All character data below the element, run together, trimmed.
std::string allText(pugi::xml_node el) {
    return std::string(text::trimSpace(xml::subtreeText(el)));
}

// A series name (cx:tx): the cached text (cx:v) when there is one, so a name taken from a cell
// does not show its reference; otherwise all the text inside.
std::string seriesName(pugi::xml_node tx) {
    std::optional<std::string> cached;
    scanElements(tx, [&](pugi::xml_node el) {
        if (xml::localName(el) != "v") return false;
        if (!cached) cached = allText(el);
        return true;
    });
    return cached ? *cached : allText(tx);
}

// What one pass over a cx:chartSpace gathers: the data sets in the order they first appear,
// and where each id's set is; the dimension being read; the series' name and layout; the
// waterfall's subtotal indexes.
struct exScan {
    std::vector<dataSet> sets;
    std::map<std::string, std::size_t, std::less<>> setIndex;
    std::optional<std::size_t> currentSet;
    dimension* currentDim = nullptr;
    std::string currentType;
    std::string pendingName, pendingLayout;
    std::vector<int> subtotals;
    std::size_t points = 0;

    // cx:data: the set of its id becomes current, made on its first appearance.
    void dataSetStart(pugi::xml_node el) {
        currentDim = nullptr;
        const auto [it, fresh] =
            setIndex.try_emplace(std::string(xml::attrValue(el, "id")), sets.size());
        if (fresh) sets.emplace_back();
        currentSet = it->second;
    }

    // cx:numDim or cx:strDim: the dimension its points go to. Returns whether the element's
    // content is done with (a dimension outside every data set belongs to none and is not read).
    bool dimensionStart(pugi::xml_node el, std::string_view name) {
        currentDim = nullptr;
        if (!currentSet) return true;
        currentType = xml::attrValue(el, "type");
        if (currentType.empty()) currentType = name == "numDim" ? "val" : "cat";
        // A later dimension of the same type replaces the earlier one.
        dimension& dim = sets[*currentSet].dims[currentType];
        dim = dimension{};
        currentDim = &dim;
        return false;
    }

    // cx:pt: a number of a value or size dimension, else a text.
    void point(pugi::xml_node el) {
        if (!currentDim || points >= limits::kMaxChartPoints) return;
        ++points;
        std::string t = directText(el);
        if (currentType == "val" || currentType == "size") {
            // A text that is not a number is dropped, not kept as 0.
            if (auto v = parseChartReal(t)) currentDim->nums.push_back(*v);
        } else {
            currentDim->strs.push_back(std::move(t));
        }
    }

    // cx:subtotals: the cx:idx values.
    void subtotalIndexes(pugi::xml_node el) {
        scanElements(el, [&](pugi::xml_node idx) {
            if (xml::localName(idx) != "idx") return false;
            const auto v = chartIntValue(idx);
            if (v && subtotals.size() < limits::kMaxChartPoints) subtotals.push_back(*v);
            return true;
        });
    }
};

// The chart kind of a series layout id; empty for a layout not drawn.
std::string_view layoutKind(std::string_view layoutId) {
    const std::string layout = text::asciiLower(layoutId);
    std::string_view found;
    for (const auto& [id, kind] : kLayouts)
        if (id == layout) found = kind;
    return found;
}

// The chart's series: the values (else the sizes) of the first data set that has any, with
// that set's categories. Data sets are taken in document order, so the same part always gives
// the same series.
void takeFirstSeries(std::vector<dataSet>& sets, const std::string& name, ChartData& chart) {
    for (dataSet& set : sets) {
        dimension* val = set.find("val");
        std::vector<double>* values = val && !val->nums.empty() ? &val->nums : nullptr;
        if (!values)
            if (dimension* size = set.find("size"); size && !size->nums.empty())
                values = &size->nums;
        if (!values) continue;
        ChartSeries& s = chart.Series.emplace_back();
        s.Name = name;
        s.Values = std::move(*values);
        if (dimension* cat = set.find("cat")) chart.Categories = std::move(cat->strs);
        break;
    }
}

}  // namespace

void extractChartExStruct(const zip::Entry& entry, ChartData& chart) {
    const xml::Part part(entry);
    exScan scan;
    scanElements(part.document(), [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        if (name == "data") {
            scan.dataSetStart(el);
            return false;
        }
        if (name == "numDim" || name == "strDim") return scan.dimensionStart(el, name);
        if (name == "pt") {
            scan.point(el);
            return true;
        }
        if (name == "tx") {
            scan.pendingName = seriesName(el);
            return true;
        }
        if (name == "title") {
            chart.Title = extractChartTitle(el);
            return true;
        }
        if (name == "series") {
            scan.pendingLayout = xml::attrValue(el, "layoutId");
            scan.pendingName.clear();
            return false;
        }
        if (name == "subtotals") {
            scan.subtotalIndexes(el);
            return true;
        }
        return false;
    });
    part.throwIfError();

    if (scan.pendingLayout.empty()) return;
    if (const std::string_view kind = layoutKind(scan.pendingLayout); !kind.empty())
        chart.Kind = kind;
    if (chart.Kind.empty()) return;

    takeFirstSeries(scan.sets, scan.pendingName, chart);
    if (chart.Kind == chartKind::Waterfall) {
        // Indexes in document order, each once.
        std::set<int> seen;
        for (int k : scan.subtotals)
            if (seen.insert(k).second) chart.WaterfallSubtotals.push_back(k);
    }
}

}  // namespace tessaro::docx
