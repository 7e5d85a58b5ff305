// DrawingML outlines (a:ln): colour, dash, custom dash stops, end marks, cap and compound
// kind. The width is read by the drawing reader itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "docx/drawing/colors.h"
#include "model/drawing.h"

namespace tessaro::docx {

// One a:ds of a custom dash: d and sp as written, thousandths of a percent of the line width.
struct CustomDashStop {
    std::int64_t DashThousandths = 0;
    std::int64_t SpaceThousandths = 0;
};

// What an a:ln says; every field empty when not given.
struct lineInfo {
    std::string color;  // the first a:solidFill inside that resolves
    std::string headType, headW, headLen;  // a:headEnd type, w, len as written
    std::string tailType, tailW, tailLen;
    std::string dash;  // a:prstDash val, or "custDash" for a non-empty a:custDash
    std::vector<CustomDashStop> customDash;
    std::string cap;       // "rnd", "sq", "flat" as written
    std::string compound;  // "sng", "dbl", "thickThin" ... as written
    // An a:noFill child, or a solid fill made fully transparent: the shape has no outline,
    // whatever its style says.
    bool noFill = false;
};

// Reads an a:ln. The elements it knows count at any depth below it; gradient and pattern
// fills, joins and extensions have no effect. An a:noFill child, or a solid fill child whose
// colour has an a:alpha of 0, sets noFill.
lineInfo parseLinePropsExt(pugi::xml_node ln, const ThemeColors& theme);

// The a:ds children of an a:custDash; d and sp are 0 when not integers.
std::vector<CustomDashStop> parseCustomDashStops(pugi::xml_node custDash);

// The end mark named by an a:headEnd or a:tailEnd's type, w and len; not given without a type.
model::LineEnd lineEnd(std::string_view type, std::string_view w, std::string_view len);

}  // namespace tessaro::docx
