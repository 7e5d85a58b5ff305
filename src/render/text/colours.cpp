#include "render/text/colours.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/base/strings.h"

namespace tessaro::render {
namespace {

std::uint8_t hexPair(char hi, char lo) {
    int h = text::hexDigit(hi);
    int l = text::hexDigit(lo);
    if (h < 0 || l < 0) return 0;
    return static_cast<std::uint8_t>(h * 16 + l);
}

// value * 255 + 0.5, truncated into a byte. Written so that NaN and out-of-range values can
// never reach the float-to-integer conversion.
std::uint8_t toChannel(double value) {
    double v = value * 255 + 0.5;
    if (!(v >= 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v);
}

double hueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

double clamp01(double v) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

constexpr std::array<std::pair<std::string_view, Rgb>, 16> kHighlights = {{
    {"black", {0, 0, 0}},
    {"blue", {0, 0, 255}},
    {"cyan", {0, 255, 255}},
    {"green", {0, 255, 0}},
    {"magenta", {255, 0, 255}},
    {"red", {255, 0, 0}},
    {"yellow", {255, 255, 0}},
    {"white", {255, 255, 255}},
    {"darkBlue", {0, 0, 128}},
    {"darkCyan", {0, 128, 128}},
    {"darkGreen", {0, 128, 0}},
    {"darkMagenta", {128, 0, 128}},
    {"darkRed", {128, 0, 0}},
    {"darkYellow", {128, 128, 0}},
    {"darkGray", {128, 128, 128}},
    {"lightGray", {192, 192, 192}},
}};

}  // namespace

Rgb parseHexColor(std::string_view text) {
    if (text.starts_with('#')) text.remove_prefix(1);
    if (text.size() != 6) return {};
    return {hexPair(text[0], text[1]), hexPair(text[2], text[3]), hexPair(text[4], text[5])};
}

Hsl rgbToHSL(Rgb c) {
    const double r = c.R / 255.0;
    const double g = c.G / 255.0;
    const double b = c.B / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    const double l = (max + min) / 2;
    if (max == min) return {0, 0, l};
    const double d = max - min;
    const double s = l > 0.5 ? d / (2 - max - min) : d / (max + min);
    double h;
    if (max == r) {
        h = (g - b) / d + (g < b ? 6 : 0);
    } else if (max == g) {
        h = (b - r) / d + 2;
    } else {
        h = (r - g) / d + 4;
    }
    return {h / 6, s, l};
}

Rgb hslToRGB(double h, double s, double l) {
    if (s == 0) {
        const std::uint8_t v = toChannel(l);
        return {v, v, v};
    }
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {toChannel(hueToChannel(p, q, h + 1.0 / 3)), toChannel(hueToChannel(p, q, h)),
            toChannel(hueToChannel(p, q, h - 1.0 / 3))};
}

std::string applyColorMods(std::string_view text, double lumMod, double lumOff) {
    if (lumMod == 0 && lumOff == 0) return std::string(text);
    Hsl hsl = rgbToHSL(parseHexColor(text));
    if (lumMod != 0 && lumMod != 1) hsl.L *= lumMod;
    if (lumOff > 0) {
        hsl.L += (1 - hsl.L) * lumOff;
    } else if (lumOff < 0) {
        hsl.L += lumOff * hsl.L;
    }
    const Rgb c = hslToRGB(hsl.H, clamp01(hsl.S), clamp01(hsl.L));
    return fmt::format("{:02X}{:02X}{:02X}", c.R, c.G, c.B);
}

std::optional<Rgb> highlightRGB(std::string_view name) {
    for (const auto& [n, c] : kHighlights) {
        if (n == name) return c;
    }
    return std::nullopt;
}

std::optional<Rgb> runBackgroundRGB(std::string_view highlight, std::string_view shading) {
    if (!highlight.empty()) {
        if (auto c = highlightRGB(highlight)) return c;
    }
    if (!shading.empty()) return parseHexColor(shading);
    return std::nullopt;
}

bool isDarkFill(Rgb fill) {
    // White stands out more than black: the contrast ratio of white against the fill,
    // (1 + 0.05) / (L + 0.05), beats black's, (L + 0.05) / 0.05, with L the fill's relative
    // luminance (sRGB channels made linear, WCAG weights). Dark blues, reds and purples and
    // greys darker than 767676 take white text; yellows, greens, light tints and mid greys keep
    // black.
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * linear(fill.R) + 0.7152 * linear(fill.G) + 0.0722 * linear(fill.B);
    return (l + 0.05) * (l + 0.05) < 1.05 * 0.05;
}

Rgb autoTextColor(std::optional<Rgb> backdrop) {
    if (backdrop && isDarkFill(*backdrop)) return {255, 255, 255};
    return {};
}

Rgb runTextColor(std::string_view color, std::string_view themeColor, double lumMod,
                 double lumOff, const ThemeColors& theme, std::optional<Rgb> backdrop) {
    if (!color.empty()) return parseHexColor(color);
    if (!themeColor.empty()) {
        auto it = theme.find(std::string(themeColor));
        if (it != theme.end()) return parseHexColor(applyColorMods(it->second, lumMod, lumOff));
    }
    return autoTextColor(backdrop);
}

}  // namespace tessaro::render
