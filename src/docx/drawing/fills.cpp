/*
 * Reads gradient and pattern fills into plain specs, looking only at direct children of the fill
 * element. The variants without a theme forward to the themed ones with a shared empty theme, so
 * both parse alike. Stops are appended to the caller's vector in document order, and a pattern is
 * also reduced to one average colour.
 */
#include "docx/drawing/fills.h"

#include <fmt/format.h>

#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

// Built on first use and kept for the life of the program, so the returned reference stays valid.
const ThemeColors& noTheme() {
    static const ThemeColors empty;
    return empty;
}

// The three channels of an RRGGBB colour, or false when it is not one.
bool hexChannels(std::string_view s, int (&rgb)[3]) {
    // A leading # is optional. On failure `rgb` may be partly written, so it must be used only
    // after a true result.
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6) return false;
    for (int i = 0; i < 3; ++i) {
        int hi = text::hexDigit(s[2 * i]), lo = text::hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        rgb[i] = hi * 16 + lo;
    }
    return true;
}

}  // namespace

// The last lin or path decides the kind; with neither, the kind keeps its default while stops are
// still collected.
gradientSpec parseGradFillTheme(pugi::xml_node gradFill, const ThemeColors& theme) {
    gradientSpec out;
    for (pugi::xml_node c : gradFill.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "lin") {
            out.kind = model::GradientKind::Linear;
            // An ang of 2700000 gives 45 degrees.
            if (auto ang = xml::floatAttr(c, "ang")) out.angle = *ang / 60000;
        } else if (name == "path") {
            out.kind = model::GradientKind::Radial;
        } else if (name == "gsLst") {
            parseGsLstTheme(c, out.stops, theme);
        }
    }
    return out;
}

gradientSpec parseGradFill(pugi::xml_node gradFill) {
    return parseGradFillTheme(gradFill, noTheme());
}

void parseGsLstTheme(pugi::xml_node gsLst, std::vector<model::GradientStop>& target,
                     const ThemeColors& theme) {
    for (pugi::xml_node gs : gsLst.children()) {
        if (gs.type() != pugi::node_element || !xml::is(gs, "gs")) continue;
        model::GradientStop stop;
        // A missing position counts as 0; 50000 gives 0.5.
        stop.Pos = xml::floatAttr(gs, "pos").value_or(0) / 100000;
        stop.Color = ScanColor(gs, theme);
        stop.Alpha = 1;
        target.push_back(std::move(stop));
    }
}

void parseGsLst(pugi::xml_node gsLst, std::vector<model::GradientStop>& target) {
    parseGsLstTheme(gsLst, target, noTheme());
}

patternSpec parsePattFillSpec(pugi::xml_node pattFill, const ThemeColors& theme) {
    patternSpec out;
    out.preset = xml::attrValue(pattFill, "prst");
    for (pugi::xml_node c : pattFill.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string* slot = xml::is(c, "fgClr") ? &out.fg : xml::is(c, "bgClr") ? &out.bg : nullptr;
        if (!slot) continue;
        // An empty result does not erase a colour already in the slot.
        if (std::string color = ScanColor(c, theme); !color.empty()) *slot = std::move(color);
    }
    if (!out.fg.empty() && !out.bg.empty())
        out.average = averageHexColor(out.fg, out.bg);
    else
        out.average = out.fg.empty() ? out.bg : out.fg;
    return out;
}

// Channels are averaged with integer division, rounding down: FF0000 and 0000FF give 7F007F. If
// either input is not a six-digit colour the result is empty.
std::string averageHexColor(std::string_view first, std::string_view second) {
    int a[3], b[3];
    if (!hexChannels(first, a) || !hexChannels(second, b)) return {};
    return fmt::format("{:02X}{:02X}{:02X}", (a[0] + b[0]) / 2, (a[1] + b[1]) / 2,
                       (a[2] + b[2]) / 2);
}

}  // namespace tessaro::docx
