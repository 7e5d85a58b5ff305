// Titles, axes, legend and data-label flags of a classic chart part.
#include "docx/chart/chart_elements.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

using namespace tessaro::model;

namespace {

// Joins trimmed, non-empty pieces with single spaces.
void appendPiece(std::string& out, std::string_view piece) {
    // Trimming comes before the empty test, so a blank piece adds neither text nor a separator: "
    // Sales ", "\n", "2024" become "Sales 2024".
    piece = text::trimSpace(piece);
    if (piece.empty()) return;
    if (!out.empty()) out += ' ';
    out += piece;
}

}  // namespace

// Walks the subtree once and sorts its character data into two buffers, so the choice between
// displayed text and reference waits until everything has been seen. With c:f "Sheet1!$A$1" and
// c:v "Revenue" the result is "Revenue"; with the c:f alone it is the reference.
std::string extractChartTitle(pugi::xml_node title) {
    // A title taken from a cell carries the reference (c:f) before its cached text; the
    // reference is what a spreadsheet shows in its formula bar, not on the chart.
    struct Collector {
        std::string shown;
        std::string formula;
        // A depth rather than a flag: start and end must stay paired, so that text after a closed
        // c:f goes to `shown` again.
        int inFormula = 0;
        void start(pugi::xml_node n) {
            if (xml::localName(n) == "f") ++inFormula;
        }
        void end(pugi::xml_node n) {
            if (xml::localName(n) == "f") --inFormula;
        }
        void text(std::string_view piece) { appendPiece(inFormula > 0 ? formula : shown, piece); }
    } c;
    xml::walk(title, c);
    return std::string(text::trimSpace(c.shown.empty() ? c.formula : c.shown));
}

std::string extractFirstText(pugi::xml_node el) {
    struct Collector {
        std::string first;
        void start(pugi::xml_node) {}
        void end(pugi::xml_node) {}
        void text(std::string_view piece) {
            // The walk carries on after a hit, so this test is what keeps the first piece. A blank
            // piece trims to empty and leaves the place open for the next one.
            if (first.empty()) first = text::trimSpace(piece);
        }
    } c;
    xml::walk(el, c);
    return c.first;
}

catAxisInfo parseAxisInfo(pugi::xml_node axis) {
    catAxisInfo info;
    scanElements(axis, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        if (name == "title") {
            info.title = extractChartTitle(el);
            // True ends the scan of this element's content: the title's subtree has already been
            // read and must not be searched for axis settings.
            return true;
        }
        if (name == "delete") info.deleted = chartOnValue(el);
        return false;
    });
    return info;
}

void parseAxScaling(pugi::xml_node scaling, valAxisInfo& info) {
    scanElements(scaling, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        // Parsed on demand, so only the elements that carry a number pay for it.
        const auto value = [&] { return parseChartReal(xml::attrValue(el, "val")); };
        if (name == "max") {
            if (auto v = value()) {
                info.max = *v;
                // The flag tells an explicit bound of 0 from no bound, since both leave `max` at
                // 0. An unparsable value sets neither.
                info.hasMax = true;
            }
        } else if (name == "min") {
            if (auto v = value()) {
                info.min = *v;
                info.hasMin = true;
            }
        } else if (name == "logBase") {
            // Bases of 1 or less are ignored and leave the earlier value, so 0 keeps meaning that
            // no log base was set; NaN fails the comparison too.
            if (auto v = value(); v && *v > 1) info.logBase = *v;
        }
        return false;
    });
}

valAxisInfo parseValAxScaling(pugi::xml_node axis) {
    valAxisInfo info;
    scanElements(axis, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        const auto value = [&] { return parseChartReal(xml::attrValue(el, "val")); };
        if (name == "axId") {
            if (auto id = xml::intAttr(el, "val")) info.axisID = *id;
        } else if (name == "title") {
            info.title = extractChartTitle(el);
            return true;
        } else if (name == "delete") {
            info.deleted = chartOnValue(el);
        } else if (name == "scaling") {
            parseAxScaling(el, info);
            // The scaling subtree belongs to parseAxScaling, which has just filled the same
            // `info`; descending again would be repeated work.
            return true;
        } else if (name == "crossesAt") {
            if (auto v = value()) {
                info.crossesAt = *v;
                info.hasCrossesAt = true;
            }
        } else if (name == "majorUnit") {
            if (auto v = value()) info.majorUnit = *v;
        } else if (name == "minorUnit") {
            if (auto v = value()) info.minorUnit = *v;
        } else if (name == "numFmt" && el.parent() == axis) {
            // Only a direct child counts, so a number format nested deeper in the axis cannot
            // replace the axis's own.
            info.numFmt = xml::attrValue(el, "formatCode");
        } else if (name == "axPos" && el.parent() == axis) {
            const std::string_view pos = xml::attrValue(el, "val");
            // Assigned outright, so a later c:axPos of "b" or "t" turns an earlier "l" back to
            // false.
            info.vertical = pos == "l" || pos == "r";
        }
        return false;
    });
    return info;
}

legendInfo parseLegendInfo(pugi::xml_node legend) {
    legendInfo info;
    scanElements(legend, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        if (name == "legendPos")
            info.pos = xml::attrValue(el, "val");
        else if (name == "delete")
            info.deleted = chartOnValue(el);
        // Descending everywhere is what lets a c:delete inside a legend entry reach `info`; the
        // last one in document order decides.
        return false;
    });
    return info;
}

void parseDLbls(pugi::xml_node dLbls, DataLabelOptions& flags) {
    scanElements(dLbls, [&](pugi::xml_node el) {
        const std::string_view name = xml::localName(el);
        // Maps the element name to the field it controls; null marks an element that is no flag,
        // which is still searched for nested ones.
        bool* flag = name == "showVal"          ? &flags.ShowVal
                     : name == "showCatName"    ? &flags.ShowCatName
                     : name == "showSerName"    ? &flags.ShowSerName
                     : name == "showPercent"    ? &flags.ShowPercent
                     : name == "showLegendKey"  ? &flags.ShowLegendKey
                     : name == "showBubbleSize" ? &flags.ShowBubbleSize
                                                : nullptr;
        // An off value is skipped rather than stored, so 1 followed by 0 for the same flag leaves
        // it on, as does a flag already set by the caller.
        if (flag && chartOnValue(el)) *flag = true;
        return false;
    });
}

}  // namespace tessaro::docx
