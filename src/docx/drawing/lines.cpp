/*
 * Turns an outline element into a lineInfo of mostly raw attribute text, and end mark text into
 * model values. Attributes and the no-outline test look at the outline element itself and its
 * direct children, while a recursive walk gathers colour, dashes and end marks from any depth. The
 * walk fills one shared record in document order, so earlier elements affect what later ones may
 * set.
 */
#include "docx/drawing/lines.h"

#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

// The last attribute of `el` with this local name, or an empty handle.
pugi::xml_attribute lastAttr(pugi::xml_node el, std::string_view local) {
    pugi::xml_attribute found;
    for (pugi::xml_attribute a : el.attributes())
        if (xml::localName(a) == local) found = a;
    return found;
}

// A missing or empty attribute leaves the field alone, so a repeated element overrides only what
// it gives.
void setIfGiven(pugi::xml_node el, std::string_view name, std::string& field) {
    if (std::string_view v = xml::attrValue(el, name); !v.empty()) field = v;
}

void walkLine(pugi::xml_node el, const ThemeColors& theme, lineInfo& out) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        if (name == "solidFill") {
            // A fill whose colour does not resolve leaves this empty, so a later one can still
            // supply it.
            if (out.color.empty()) out.color = ScanColor(c, theme);
        } else if (name == "headEnd" || name == "tailEnd") {
            bool head = name == "headEnd";
            setIfGiven(c, "type", head ? out.headType : out.tailType);
            setIfGiven(c, "w", head ? out.headW : out.tailW);
            setIfGiven(c, "len", head ? out.headLen : out.tailLen);
        } else if (name == "prstDash") {
            setIfGiven(c, "val", out.dash);
        } else if (name == "custDash") {
            out.customDash = parseCustomDashStops(c);
            // A preset name read earlier stays, and one read later replaces "custDash"; the stops
            // are kept either way.
            if (out.dash.empty() && !out.customDash.empty()) out.dash = "custDash";
        } else {
            walkLine(c, theme, out);
        }
    }
}

}  // namespace

lineInfo parseLinePropsExt(pugi::xml_node ln, const ThemeColors& theme) {
    lineInfo out;
    if (auto a = lastAttr(ln, "cap")) out.cap = a.value();
    if (auto a = lastAttr(ln, "cmpd")) out.compound = a.value();
    const pugi::xml_node solid = xml::child(ln, "solidFill");
    // Independent of the colour: the walk below may still fill in color when noFill is set.
    out.noFill = xml::child(ln, "noFill") || (solid && fullyTransparent(solid, theme));
    walkLine(ln, theme, out);
    return out;
}

std::vector<CustomDashStop> parseCustomDashStops(pugi::xml_node custDash) {
    std::vector<CustomDashStop> out;
    for (pugi::xml_node c : custDash.children()) {
        if (c.type() != pugi::node_element || !xml::is(c, "ds")) continue;
        out.push_back({xml::intAttr(c, "d").value_or(0), xml::intAttr(c, "sp").value_or(0)});
    }
    return out;
}

model::LineEnd lineEnd(std::string_view type, std::string_view w, std::string_view len) {
    // Sizes without a type are discarded.
    if (type.empty()) return {};
    return {model::fromXml(type, model::LineEndType::Triangle),
            model::fromXmlGiven(w, model::LineEndSize::Med),
            model::fromXmlGiven(len, model::LineEndSize::Med)};
}

}  // namespace tessaro::docx
