// Attribute readings shared by the paragraph-property, style, section and numbering readers:
// 32-bit integers, the w:jc alignment and the w:spacing line rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "docx/package/part_scan.h"
#include "docx/parse_state.h"
#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {

// The attribute as a decimal integer that fits an int. A missing, empty or malformed value,
// and one outside the int range (no real document writes one), give nothing, so the caller
// keeps its field.
inline std::optional<int> int32Attr(pugi::xml_node n, std::string_view local) {
    return parseInt32(xml::attrValue(n, local));
}

// A colour text as the model keeps it: one leading "#" removed, ASCII letters upper-cased;
// nothing else is checked or translated (a colour name stays a name).
inline std::string hexColorText(std::string_view v) {
    if (v.starts_with('#')) v.remove_prefix(1);
    return text::asciiUpper(v);
}

// w:jc "val", compared exactly: center, right/end, both/distribute; anything else (left,
// start, a missing value) is Left, whatever the text direction.
inline model::Alignment alignmentFromJc(std::string_view val) {
    if (val == "center") return model::Alignment::Center;
    if (val == "right" || val == "end") return model::Alignment::Right;
    if (val == "both" || val == "distribute") return model::Alignment::Justify;
    return model::Alignment::Left;
}

// The line rule of a w:spacing element, or nothing when its "line" is missing or not an
// integer (then "lineRule" alone changes nothing). A missing, empty or unknown "lineRule" is
// auto, a multiple of single spacing (240 twips); exact and atLeast give a height in points.
inline std::optional<model::LineHeight> lineHeightOf(pugi::xml_node spacing) {
    std::optional<std::int64_t> line = xml::intAttr(spacing, "line");
    if (!line) return std::nullopt;
    model::LineHeight lh;
    lh.Rule = model::fromXml(xml::attrValue(spacing, "lineRule"), model::HeightRule::Auto);
    if (lh.Rule == model::HeightRule::Auto)
        lh.Mul = static_cast<double>(*line) / 240.0;
    else
        lh.Pt = static_cast<double>(*line) / 20.0;
    return lh;
}

// A twips attribute in points, or nothing when it is not an integer.
inline std::optional<double> twipsAttrPt(pugi::xml_node n, std::string_view local) {
    std::optional<std::int64_t> v = xml::intAttr(n, local);
    if (!v) return std::nullopt;
    return static_cast<double>(*v) / 20.0;
}

}  // namespace tessaro::docx
