// The element readers of a classic chart part (c:chartSpace), used by extractChartStruct and
// exposed for their tests.
//
// Each reader is handed one element and reads its whole subtree; elements and attributes are
// matched by local name at any depth the reader owns, so namespace prefixes, alternate content
// and extension lists do not matter. Numbers that do not parse never fail a read: an attribute
// leaves its field unchanged and a cached value becomes 0.
//
// An "on value" is a `val` attribute that is absent or empty, or exactly "1" or "true";
// every other text ("0", "false", "True", "on") is off. Flags only ever turn on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package/part_scan.h"
#include "docx/parse_state.h"
#include "platform/base/limits.h"

namespace tessaro::docx {

// What one c:valAx says, before it is merged into the chart.
struct valAxisInfo {
    std::string title;
    bool deleted = false;
    double min = 0;
    double max = 0;
    bool hasMin = false;
    bool hasMax = false;
    double logBase = 0;  // set only from a value greater than 1
    double majorUnit = 0;
    double minorUnit = 0;
    double crossesAt = 0;
    bool hasCrossesAt = false;
    std::int64_t axisID = 0;
    std::string numFmt;     // formatCode of the axis's own c:numFmt, empty when none
    bool vertical = false;  // c:axPos "l" or "r"
};

// The on-value test of an element's `val` attribute (see above).
bool chartOnValue(pugi::xml_node el);

// The `val` attribute as a decimal integer with an optional sign; nothing when it does not
// parse or does not fit an int.
std::optional<int> chartIntValue(pugi::xml_node el);

// A real number: a decimal number with an optional sign and exponent, or the texts of
// not-a-number and infinity in any letter case ("NaN", "-INF", "Infinity"); surrounding white
// space is ignored. Nothing for any other text, and for decimals beyond the range of a double.
std::optional<double> parseChartReal(std::string_view text);

// Every piece of character data below the element, each trimmed, empty ones dropped, joined
// by single spaces. A title given as a cell reference shows its cached text: the reference
// formula (c:f) counts only when the title has no other text.
std::string extractChartTitle(pugi::xml_node title);

// The first piece of character data below the element that is not empty after trimming,
// trimmed; empty when there is none.
std::string extractFirstText(pugi::xml_node el);

// A series name (c:tx): the cached or literal name (the first non-empty c:v below it), else,
// without one, the first non-empty text (a reference formula, or rich text). Texts past the
// point limit are noted in `notes`.
std::string extractSeriesName(pugi::xml_node tx, correctionNotes* notes);

// c:catAx: the last title and the on-value test of the last c:delete.
struct catAxisInfo {
    std::string title;
    bool deleted = false;
};
catAxisInfo parseAxisInfo(pugi::xml_node axis);

// c:valAx: axis id, title, deletion, scaling, crossing value, units, number format and
// whether it stands at the left or right.
valAxisInfo parseValAxScaling(pugi::xml_node axis);
// c:scaling: c:max, c:min and c:logBase (only a base greater than 1) into `info`.
void parseAxScaling(pugi::xml_node scaling, valAxisInfo& info);

// c:legend: the `val` of the last c:legendPos (may be empty) and the on-value test of the last
// c:delete at any depth (a hidden legend entry counts as a hidden legend).
struct legendInfo {
    std::string pos;
    bool deleted = false;
};
legendInfo parseLegendInfo(pugi::xml_node legend);

// c:dLbls: turns on the flags whose c:showVal, c:showCatName, ... element at any depth has an
// on value.
void parseDLbls(pugi::xml_node dLbls, model::DataLabelOptions& flags);

// A chart-type element (c:barChart, c:lineChart, ...): its series, labels, bar direction,
// smoothing, overlap, gap width, grouping, line decorations and vary-colours flag into
// `chart`. Series past limits::kMaxChartSeries, and values past limits::kMaxChartPoints over
// the whole chart, are dropped, and noted in `notes` (noteChartPointsCut).
void parseChartTypeBody(pugi::xml_node chartType, model::ChartData& chart, correctionNotes* notes);

// Notes in `notes`, for the reader's -v lines, that points of a chart past
// limits::kMaxChartPoints were left out.
void noteChartPointsCut(correctionNotes* notes);

// c:ser into `series`; returns the series' category texts (c:cat or c:xVal) when they are more
// than `chart`, the chart read so far, holds (else none: the chart keeps its own). The series
// keeps the values that the chart's limits::kMaxChartPoints leaves, at most that many
// categories are returned, and points past them are noted in `notes`; nothing past them is
// allocated, so a point count alone costs no more than the chart keeps.
std::vector<std::string> parseChartSeries(pugi::xml_node ser, const model::ChartData& chart,
                                          model::ChartSeries& series, correctionNotes* notes);

// c:marker: the `val` of the last c:symbol with a non-empty one.
std::string parseSeriesMarker(pugi::xml_node marker);

// c:trendline: kind ("linear" unless c:trendlineType names one), order or period, colour.
model::ChartTrendline parseTrendline(pugi::xml_node trendline);

// c:errBars: direction ("y" unless named), amount type ("fixedVal" unless named), amount.
model::ChartErrBars parseErrBars(pugi::xml_node errBars);

// The points of a data reference (c:cat, c:xVal): the first point list below the element (a
// string or number cache or literal, or the first level of a multi-level cache), each c:pt
// placed at its idx within the list's c:ptCount, its c:v trimmed; places no point fills are
// empty texts. The list is as long as its c:ptCount, or as the last point given when that is
// further, at most `cap` (nothing past it is allocated). Without any c:pt: the texts of every c:v
// below the element, trimmed, empty ones dropped, in document order. Points past the cap are
// noted in `notes`. A list of no more than `longerThan` texts is returned empty, unallocated.
std::vector<std::string> parseChartRefStrings(pugi::xml_node el, correctionNotes* notes,
                                              std::size_t cap = limits::kMaxChartPoints,
                                              std::size_t longerThan = 0);

// The same read as reals (c:val, c:yVal): a place no point fills, and a point with an empty
// text, is NaN (a blank point); a text that is not a number gives 0, "NaN" gives NaN, "INF"
// an infinity.
std::vector<double> parseChartRefNumbers(pugi::xml_node el, correctionNotes* notes,
                                         std::size_t cap = limits::kMaxChartPoints);

// The colour of shape properties (c:spPr) as an explicit RGB value, upper-cased: that of its
// fill (a:solidFill, or the first stop of an a:gradFill) when it has one; without a fill (or
// with a:noFill), that of its outline's solid fill (a line series, a trendline). Empty when
// that colour is not an a:srgbClr: theme colours are not read here, and the colours of
// shadows, glows and other effects never count.
std::string parseFirstSolidFill(pugi::xml_node spPr);

}  // namespace tessaro::docx
