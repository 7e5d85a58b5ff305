// Chart services the package and run readers call: chart parts of the classic and the newer
// kinds and their colour and style siblings.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package/part_index.h"
#include "docx/parse_state.h"
#include "platform/zip/zip.h"

namespace tessaro::docx {

// Fills `chart` from a classic chart part (c:chartSpace) in one pass over its elements:
// kind, title, series (names, categories, values, colours, labels, markers, smoothing, error
// bars, trendlines), axes (titles, bounds, log base, units, crossing), legend, data labels,
// plotVisOnly and dispBlanksAs. The part's cached texts and numbers are taken, each point at
// its c:pt idx within the cache's c:ptCount (a point not given is blank); nothing of the
// workbook behind it is read. Throws Error when the part cannot be read or is malformed, after
// filling what was parsed before the fault (the caller then keeps nothing). A 3-D chart-type
// element is read as its flat kind. A part whose chart-type elements are all unrecognised
// leaves Kind empty; the last recognised one sets it, and the series of all of them accumulate.
// Series and points past the limits are left out and noted in `notes` (null: not kept).
void extractChartStruct(const zip::Entry& part, model::ChartData& chart, correctionNotes* notes);

// Fills `chart` from an extended chart part (cx:chartSpace): the kind from the last series'
// layoutId (funnel, treemap, sunburst, waterfall; histogram and pareto as "histogram";
// regionMap; boxWhisker), the last title, and one series from the first data set (in document
// order) with values: its "val" numbers, else its "size" numbers, named by the last series'
// cached name, with the set's "cat" texts as categories. Points stay in document order;
// numbers that do not parse are dropped. A waterfall keeps its subtotal indexes. Kind stays
// empty, with no series, for a missing or unknown layout id. Throws Error when the part cannot
// be read or is malformed (the caller then keeps nothing).
void extractChartExStruct(const zip::Entry& part, model::ChartData& chart);

// The bytes of model that `chart` holds: its record, its series with their names and values,
// its categories with their texts (what a stored chart charges to the model budget).
std::uint64_t chartModelBytes(const model::ChartData& chart);

// True for a relationship type ending "/chartEx" or containing "chartex" (as written).
bool isChartExRel(std::string_view type);

// The colours or style part beside a chart part: "word/" is prefixed when `chartName` does
// not begin with it; a file name (without ".xml") beginning "chart" has that replaced by
// `kind` ("colors" or "style") and ".xml" appended. Nothing when no such entry exists.
const zip::Entry* chartSibling(const partIndex& parts, std::string_view chartName,
                               std::string_view kind);

struct ChartColorStyle {
    std::vector<std::string> Palette;  // in document order
    std::string Method;
};
// The palette of a chart colour-style part: every a:srgbClr value (upper-cased, modifiers not
// applied) and a:schemeClr (the theme's colour, upper-cased, else "scheme:" and its name) at
// any depth in document order, and the last colorStyle meth. Empty when it cannot be read; a
// malformed part gives what came before the fault. Never throws.
ChartColorStyle extractChartColorStyle(const zip::Entry& part,
                                       const std::map<std::string, std::string>& themeColors,
                                       const std::map<std::string, std::string>& themeFonts);

// The five font sizes of a chart style part (title, category axis, value axis, axis title,
// data label), in points, 0 when absent: the last defRPr sz (hundredths of a point) inside the
// section element (title, catAxis or categoryAxis, valAxis or valueAxis, axisTitle, dataLabel)
// opened last and not yet closed; a defRPr outside every section counts for none. Never throws.
model::ChartStyleSummary extractChartStyleSummary(const zip::Entry& part);

}  // namespace tessaro::docx
