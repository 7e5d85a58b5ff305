/*
 * Finds the colour that a drawing element carries and reduces it to RRGGBB. scanColorRaw tries the
 * element itself and then its subtree, colorLeafValue deciding what counts as a leaf, and gathers
 * the modifiers below the leaf it settles on. ScanColor applies those modifiers, while
 * fullyTransparent keeps only the alpha flag. An empty optional means "no leaf, keep searching",
 * but an empty string is a found colour without a value and ends the search.
 */
#include "docx/drawing/colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

std::string_view withoutHash(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    return s;
}

// The scheme names that a text or background role stands for.
std::string_view schemeSlot(std::string_view name) {
    if (name == "tx1") return "dk1";
    if (name == "tx2") return "dk2";
    if (name == "bg1") return "lt1";
    if (name == "bg2") return "lt2";
    return name;
}

// The first colour leaf in document order below `el`, or an empty handle.
pugi::xml_node firstLeaf(pugi::xml_node el, const ThemeColors& theme, std::string& value) {
    // Each child is tested before its own subtree, which gives document order. A rejected leaf,
    // such as an srgbClr of the wrong length, is searched like any other element and then passed
    // over.
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        if (auto v = colorLeafValue(c, theme)) {
            value = std::move(*v);
            return c;
        }
        if (pugi::xml_node found = firstLeaf(c, theme, value)) return found;
    }
    return {};
}

// Walks in document order and overwrites, so the last element of a name wins at whatever depth.
// One whose val is missing or not a number still sets its slot, to 0.
void collectMods(pugi::xml_node el, colorMods& m) {
    for (pugi::xml_node c : el.children()) {
        if (c.type() != pugi::node_element) continue;
        std::string_view name = xml::localName(c);
        double* slot = name == "lumMod"   ? &m.lumMod
                       : name == "lumOff" ? &m.lumOff
                       : name == "satMod" ? &m.satMod
                       : name == "satOff" ? &m.satOff
                       : name == "tint"   ? &m.tint
                       : name == "shade"  ? &m.shade
                       : name == "alpha"  ? &m.alpha
                                          : nullptr;
        if (slot) *slot = parsePercentMod(xml::attrValue(c, "val"));
        collectMods(c, m);
    }
}

}  // namespace

// The returned view points into the static table's literals, so it stays valid after the call.
std::optional<std::string_view> prstColorRGB(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kPresets = {{
        {"red", "FF0000"},        {"green", "00FF00"},     {"blue", "0000FF"},
        {"yellow", "FFFF00"},     {"cyan", "00FFFF"},      {"magenta", "FF00FF"},
        {"black", "000000"},      {"white", "FFFFFF"},     {"gray", "808080"},
        {"grey", "808080"},       {"darkgray", "404040"},  {"darkgrey", "404040"},
        {"lightgray", "D3D3D3"},  {"lightgrey", "D3D3D3"}, {"orange", "FFA500"},
        {"purple", "800080"},     {"pink", "FFC0CB"},      {"brown", "A52A2A"},
    }};
    std::string lower = text::asciiLower(name);
    for (const auto& [n, rgb] : kPresets)
        if (n == lower) return rgb;
    return std::nullopt;
}

std::optional<std::string> colorLeafValue(pugi::xml_node el, const ThemeColors& theme) {
    std::string_view name = xml::localName(el);
    if (name == "srgbClr") {
        std::string_view v = withoutHash(xml::attrValue(el, "val"));
        // Only the length is checked, not that the characters are hexadecimal digits.
        if (v.size() != 6) return std::nullopt;
        return text::asciiUpper(v);
    }
    if (name == "schemeClr") {
        auto it = theme.find(std::string(schemeSlot(xml::attrValue(el, "val"))));
        // A missing slot, or one not six characters long, yields "" rather than nothing, so
        // firstLeaf stops here instead of taking a later colour.
        if (it == theme.end() || it->second.size() != 6) return std::string();
        return text::asciiUpper(it->second);
    }
    if (name == "sysClr") {
        std::string_view last = xml::attrValue(el, "lastClr");
        // The colour comes from lastClr alone; the system colour's name in val is not consulted,
        // and black stands in when lastClr is unusable.
        return last.size() == 6 ? text::asciiUpper(last) : std::string("000000");
    }
    // An unknown preset name falls through to the final return and so does not count as a leaf.
    if (name == "prstClr") {
        if (auto rgb = prstColorRGB(xml::attrValue(el, "val"))) return std::string(*rgb);
    }
    return std::nullopt;
}

colorMods readColorMods(pugi::xml_node leaf) {
    colorMods m;
    collectMods(leaf, m);
    return m;
}

double parsePercentMod(std::string_view text) {
    auto v = xml::parseFloat(text);
    // The result is not clamped: "110000" gives 1.1.
    return v ? *v / 100000 : 0;
}

rawColor scanColorRaw(pugi::xml_node el, const ThemeColors& theme) {
    rawColor out;
    pugi::xml_node leaf;
    if (auto v = colorLeafValue(el, theme)) {
        out.value = std::move(*v);
        leaf = el;
    } else {
        leaf = firstLeaf(el, theme, out.value);
    }
    // An empty handle means neither the element nor its subtree held a leaf; value stays "" and
    // found false.
    if (!leaf) return out;
    out.found = true;
    out.mods = readColorMods(leaf);
    // Only direct children of the leaf count here, unlike the modifiers, which are read at any
    // depth. With several alphas the last decides, and a val that cannot be read is not taken as
    // 0.
    for (pugi::xml_node c : leaf.children()) {
        if (c.type() == pugi::node_element && xml::is(c, "alpha"))
            out.transparent = xml::floatAttr(c, "val") == 0.0;
    }
    return out;
}

bool fullyTransparent(pugi::xml_node el, const ThemeColors& theme) {
    return scanColorRaw(el, theme).transparent;
}

std::string ScanColor(pugi::xml_node el, const ThemeColors& theme) {
    rawColor raw = scanColorRaw(el, theme);
    if (!raw.found) return {};
    // The value may still be "" here, for a scheme colour the theme could not resolve.
    return model::ApplyColorMods(raw.value, raw.mods);
}

}  // namespace tessaro::docx
