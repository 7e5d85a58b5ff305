#include "docx/drawing/colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "platform/base/strings.h"
#include "platform/xml/xml.h"

namespace tessaro::docx {
namespace {

std::string_view withoutHash(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    return s;
}

bool isHex6(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (text::hexDigit(c) < 0) return false;
    return true;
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

double hueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

int toByte(double c) {
    double v = c * 255;
    if (!(v >= 0)) return 0;  // also NaN
    if (v > 255) return 255;
    return static_cast<int>(v + 0.5);
}

}  // namespace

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
        if (v.size() != 6) return std::nullopt;
        return text::asciiUpper(v);
    }
    if (name == "schemeClr") {
        auto it = theme.find(std::string(schemeSlot(xml::attrValue(el, "val"))));
        if (it == theme.end() || it->second.size() != 6) return std::string();
        return text::asciiUpper(it->second);
    }
    if (name == "sysClr") {
        std::string_view last = xml::attrValue(el, "lastClr");
        return last.size() == 6 ? text::asciiUpper(last) : std::string("000000");
    }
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
    if (!leaf) return out;
    out.found = true;
    out.mods = readColorMods(leaf);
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
    return ApplyColorMods(raw.value, raw.mods);
}

std::string ApplyColorMods(std::string_view color, const colorMods& m) {
    std::string_view hex = withoutHash(color);
    bool hslMods = m.lumMod != 0 || m.lumOff != 0 || m.satMod != 0 || m.satOff != 0;
    if (!hslMods && m.tint == 0 && m.shade == 0) return text::asciiUpper(hex);
    if (!isHex6(hex)) return std::string(hex);
    auto channel = [&](std::size_t i) {
        return (text::hexDigit(hex[i]) * 16 + text::hexDigit(hex[i + 1])) / 255.0;
    };
    double r = channel(0), g = channel(2), b = channel(4);
    if (m.tint > 0) {
        r += (1 - r) * m.tint;
        g += (1 - g) * m.tint;
        b += (1 - b) * m.tint;
    }
    if (m.shade > 0) {
        r *= 1 - m.shade;
        g *= 1 - m.shade;
        b *= 1 - m.shade;
    }
    if (hslMods) {
        hslColor hsl = rgb2hsl(r, g, b);
        if (m.lumMod > 0) hsl.l *= m.lumMod;
        if (m.lumOff > 0) hsl.l += m.lumOff;
        if (m.satMod > 0) hsl.s *= m.satMod;
        if (m.satOff > 0) hsl.s += m.satOff;
        hsl.l = std::clamp(hsl.l, 0.0, 1.0);
        hsl.s = std::clamp(hsl.s, 0.0, 1.0);
        rgbColor rgb = hsl2rgb(hsl.h, hsl.s, hsl.l);
        r = rgb.r;
        g = rgb.g;
        b = rgb.b;
    }
    return fmt::format("{:02X}{:02X}{:02X}", toByte(r), toByte(g), toByte(b));
}

hslColor rgb2hsl(double r, double g, double b) {
    double max = std::max({r, g, b});
    double min = std::min({r, g, b});
    hslColor out;
    out.l = (max + min) / 2;
    if (max == min) return out;
    double d = max - min;
    out.s = out.l > 0.5 ? d / (2 - max - min) : d / (max + min);
    if (max == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (max == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h /= 6;
    return out;
}

rgbColor hsl2rgb(double h, double s, double l) {
    if (s == 0) return {l, l, l};
    double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    double p = 2 * l - q;
    return {hueChannel(p, q, h + 1.0 / 3), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3)};
}

}  // namespace tessaro::docx
